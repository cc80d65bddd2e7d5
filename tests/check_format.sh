#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format makes of it.
set -u
root="${1:-.}"
cd "$root" || exit 2
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format not found (scripts/install-deps installs it)"; exit 1
fi
status=0
while IFS= read -r f; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "format: $f differs from .clang-format"; status=1
  fi
done < <(git ls-files '*.cpp' '*.h')
if [ $status -ne 0 ]; then
  echo "format: fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i"
fi
exit $status
