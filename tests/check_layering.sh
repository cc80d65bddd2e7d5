#!/usr/bin/env bash
# Game code never includes a library header, nor the autopilot above it that
# plays the game (which keeps to engine and game headers too). The engine
# cannot include a game header at all: its include root holds only engine/.
# Usage: check_layering.sh ROOT GAME_FOLDER...
set -u
root="${1:-.}"
shift
cd "$root" || exit 2
libs='SDL|GL/|epoxy|imgui|box2d|Recast|Detour|DetourCrowd|sqlite3|nlohmann|glm/|CLI/|spdlog|stb_|benchmark/'
dirs=""
for d in "$@"; do [ -d "$d" ] && dirs="$dirs $d"; done
above=""
[ -d autopilot ] && above="autopilot"
if [ -n "$dirs$above" ] && grep -rnE '#include\s*[<"]('"$libs"')' $dirs $above; then
  echo "layering: game or autopilot code includes a library header (above)"
  exit 1
fi
if [ -n "$dirs" ] && grep -rnE '#include\s*[<"](\.\./)*autopilot/' $dirs; then
  echo "layering: game code includes the autopilot (above); the autopilot plays the game, never the other way"
  exit 1
fi
exit 0
