#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks what Debian checks:
# its name, version, architecture and computed dependencies, every file where
# it belongs, lintian without errors (its warnings are printed); then unpacks
# it into a scratch root and plays from there.
# Usage: check_package.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1
version=$2
id=$3
export BELLHOP_MESSAGE_BOX=off
unset BELLHOP_CONTENT
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP check_package: $tool is missing (Debian package dpkg-dev)"
    exit 77
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$scratch/out/bellhop_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$scratch/out")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = bellhop ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
for library in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libepoxy0; do
  grep -qE "(^|, )$library( |,|$)" <<<"$(field Depends)" ||
    fail "Depends lacks $library: $(field Depends)"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
expected=(./usr/games/bellhop ./usr/share/bellhop/build.json ./usr/share/bellhop/scenes/hotel.json
  "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml"
  ./usr/share/man/man6/bellhop.6.gz ./usr/share/doc/bellhop/copyright
  ./usr/share/doc/bellhop/changelog.gz)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
! grep -qE '^\./usr/(bin|local)/' <<<"$contents" || fail "a file outside the Debian layout"

dpkg-deb --extract "$deb" "$scratch/root"
grep -qxF "Exec=/usr/games/bellhop" "$scratch/root/usr/share/applications/$id.desktop" ||
  fail "the menu entry does not start /usr/games/bellhop"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
paths=$("$scratch/root/usr/games/bellhop" --print-paths --data-dir "$scratch/data")
grep -qxF "content: $scratch/root/usr/share/bellhop (beside the installed program)" <<<"$paths" ||
  fail "the unpacked program did not take its content: $paths"
"$scratch/root/usr/games/bellhop" --headless --frames 60 --data-dir "$scratch/data" >/dev/null ||
  fail "the unpacked program does not play"

if command -v lintian >/dev/null; then
  status=0
  lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
  # As root lintian says so first; that line is not about the package.
  grep -v 'running with root privileges' "$scratch/lintian.log" || true
  [ "$status" -eq 0 ] || fail "lintian reports an error"
else
  echo "SKIP lintian: not installed (Debian package lintian)"
fi
echo "check_package: passed ($(basename "$deb"))"
