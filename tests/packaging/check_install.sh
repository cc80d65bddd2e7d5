#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere and
# plays 600 headless frames with the installed program from another folder,
# without BELLHOP_CONTENT: it must read the content installed beside it. Then
# validates the menu entry and the metainfo where the validators exist.
# Usage: check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export BELLHOP_MESSAGE_BOX=off
unset BELLHOP_CONTENT

fail() { echo "check_install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/installed" >/dev/null
mv "$scratch/installed" "$scratch/moved"
prefix=$scratch/moved

expected=(bin/bellhop share/bellhop/build.json share/bellhop/scenes/hotel.json
  share/bellhop/models/characters.json "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml" share/man/man6/bellhop.6.gz)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "the install lacks $file"
done
[ ! -e "$prefix/share/bellhop/tools" ] || fail "the hotel generator was installed as content"

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
paths=$("$prefix/bin/bellhop" --print-paths --data-dir "$scratch/data")
grep -qxF "content: $prefix/share/bellhop (beside the installed program)" <<<"$paths" ||
  fail "the installed program did not take the content beside it: $paths"
summary=$("$prefix/bin/bellhop" --headless --frames 600 --seed 1 --data-dir "$scratch/data") ||
  fail "600 headless frames from the installed program failed"
grep -q '^frames=600 ' <<<"$summary" || fail "unexpected summary: $summary"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
else
  echo "SKIP desktop-file-validate: not installed (Debian package desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  # --no-net: the screenshots' addresses are checked for form, not fetched.
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
else
  echo "SKIP appstreamcli validate: not installed (Debian package appstream)"
fi
echo "check_install: passed"
