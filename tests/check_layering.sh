#!/usr/bin/env bash
# Game code never includes a library header. (The engine cannot include a game
# header at all: its include root holds only engine/.)
# Usage: check_layering.sh ROOT GAME_FOLDER...
set -u
root="${1:-.}"
shift
cd "$root" || exit 2
libs='SDL|GL/|epoxy|imgui|box2d|Recast|Detour|DetourCrowd|sqlite3|nlohmann|glm/|CLI/|spdlog|stb_|benchmark/'
dirs=""
for d in "$@"; do [ -d "$d" ] && dirs="$dirs $d"; done
if [ -n "$dirs" ] && grep -rnE '#include\s*[<"]('"$libs"')' $dirs; then
  echo "layering: game code includes a library header (above)"
  exit 1
fi
exit 0
