#!/usr/bin/env bash
# The engine never includes a game header; game code never includes a library header.
set -u
root="${1:-.}"
cd "$root" || exit 2
status=0
game_dirs="framework player guests economy cleaning workers ui services"
if grep -rnE '#include\s*[<"]('"${game_dirs// /|}"')/' engine/ 2>/dev/null; then
  echo "layering: engine/ includes a game header (above)"; status=1
fi
libs='SDL|GL/|epoxy|imgui|box2d|Recast|Detour|DetourCrowd|sqlite3|nlohmann|glm/|CLI/|spdlog|stb_|benchmark/'
dirs=""
for d in $game_dirs; do [ -d "$d" ] && dirs="$dirs $d"; done
if [ -n "$dirs" ] && grep -rnE '#include\s*[<"]('"$libs"')' $dirs; then
  echo "layering: game code includes a library header (above)"; status=1
fi
exit $status
