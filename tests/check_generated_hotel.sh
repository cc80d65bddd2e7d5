#!/usr/bin/env bash
# The hotel scene and its templates are the generator's output, never edited by
# hand: regenerate them into a scratch folder and compare with what is committed.
set -u
root="${1:-.}"
out="$(mktemp -d)" || exit 2
trap 'rm -rf "$out"' EXIT
fix="regenerate with: python3 content/tools/gen_hotel.py (from the source folder), then commit the JSON"
if ! python3 -B "$root/content/tools/gen_hotel.py" "$out"; then
  echo "generated-hotel: content/tools/gen_hotel.py failed (above)"; exit 1
fi
status=0
while IFS= read -r file; do
  if ! cmp -s "$out/$file" "$root/content/$file"; then
    echo "generated-hotel: content/$file differs from what the generator writes:"
    diff -u "$root/content/$file" "$out/$file" | head -n 20
    status=1
  fi
done < <(cd "$out" && find . -type f -printf '%P\n' | sort)
[ "$status" -eq 0 ] || echo "generated-hotel: $fix"
exit "$status"
