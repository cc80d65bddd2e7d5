#!/usr/bin/env bash
# What the window build plays, as the speakers would get it: SDL's disk audio
# driver writes the mixed samples to a file and sox measures them. The hotel is
# changed so that the avatar starts on the ingot pile with the hall's buy point
# just east of it, and the music is left out, so silence is silence. After the
# pile's clinks have died away the test holds D (east) through xdotool: the
# payment must sound, after silence. A second run that does not walk must stay
# silent over the same stretch, and a run that walks with the effects set to 0
# (--set audio.effects=0) must stay silent from start to end while it pays the
# same as the first.
#   check_disk_audio.sh BELLHOP SOURCE_DIR
set -u
readonly bytes_per_second=176400  # 44.1 kHz, two 16-bit channels

# peak FILE START LENGTH: the largest sample in that stretch (seconds), 0..1.
peak() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n trim "$2" "$3" stat 2>&1 |
    awk '/^Maximum amplitude/ {print $3}'
}
length() { awk -v b="$(stat -c %s "$1")" -v r="$bytes_per_second" 'BEGIN { printf "%.3f", b / r }'; }
holds() { awk "BEGIN { exit !($1) }"; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
fail() { echo "check_disk_audio: $*" >&2; exit 1; }

# Inside the X server: --play BELLHOP CONTENT DATA RAW PRESSFILE WALK [--set K=V]
if [ "${1:-}" = --play ]; then
  bin=$2 content=$3 data=$4 raw=$5 pressfile=$6 walk=$7
  shift 7
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw "$bin" --content "$content" --data-dir "$data" \
    --size 320x180 --screenshot "$data/shot.png" --frames 1000000 "$@" >"$data/run.log" 2>&1 &
  game=$!
  # The pile's clinks, then a second of silence after them; muted, as long as they take.
  heard=0 quiet=0
  for _ in $(seq 120); do
    if [ $# -gt 0 ]; then
      sleep 0.5
      [ -s "$raw" ] && holds "$(length "$raw") > 4" && break
      continue
    fi
    sleep 0.5
    [ -s "$raw" ] || continue
    at=$(length "$raw")
    holds "$at < 0.5" && continue
    p=$(peak "$raw" "$(minus "$at" 0.5)" 0.5)
    if holds "$p > 0.1"; then
      heard=1 quiet=0
    elif [ "$heard" = 1 ] && holds "$p < 0.02"; then
      quiet=$((quiet + 1))
    fi
    [ "$quiet" -ge 2 ] && break
  done
  length "$raw" >"$pressfile"
  if [ "$walk" = 1 ]; then
    window=$(xdotool search --sync --onlyvisible --name Bellhop | head -1)
    xdotool windowfocus "$window" 2>/dev/null
    xdotool keydown d
    sleep 5
    xdotool keyup d
  else
    sleep 5
  fi
  sleep 3
  kill "$game"
  wait "$game" 2>/dev/null
  exit 0
fi

bin=$1
src=$2
for tool in xvfb-run xdotool sox python3; do
  command -v "$tool" >/dev/null || { echo "check_disk_audio: skipped, $tool is missing"; exit 77; }
done
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT

cp -r "$src/content" "$scratch/content"
python3 - "$scratch/content" <<'EOF' || fail "cannot prepare the content"
import json, sys
root = sys.argv[1]
sounds = json.load(open(f"{root}/sounds.json"))
sounds["music"] = {}
json.dump(sounds, open(f"{root}/sounds.json", "w"))
scene = json.load(open(f"{root}/scenes/hotel.json"))
def place(node):
    if node.get("name") == "HallBuyPoint":
        node["position"] = [2.6, 0, 3.6]
    for child in node.get("children", []):
        place(child)
for obj in scene["objects"]:
    if obj["name"] == "Player":
        obj["position"] = [-0.5, 0, 3.6]
    place(obj)
json.dump(scene, open(f"{root}/scenes/hotel.json", "w"))
EOF

# The keys of a run's store, to tell that a run paid.
keys() {
  "$bin" save show --json --data-dir "$1" | python3 -c 'import json, sys; print(sorted(json.load(sys.stdin)["keys"]))'
}

for name in walk stay muted; do
  mkdir -m 700 "$scratch/$name"
  set --
  [ $name = muted ] && set -- --set audio.effects=0
  timeout 240 xvfb-run -a "$0" --play "$bin" "$scratch/content" "$scratch/$name" \
    "$scratch/$name.raw" "$scratch/$name.press" "$([ $name = stay ] && echo 0 || echo 1)" "$@"
  [ -s "$scratch/$name.raw" ] || fail "$name: the game wrote no audio: $(tail -n 3 "$scratch/$name/run.log")"
  press=$(cat "$scratch/$name.press")
  if [ $name = muted ]; then
    all=$(peak "$scratch/$name.raw" 0 "$(length "$scratch/$name.raw")")
    holds "$all < 0.02" || fail "muted: sound with the effects at 0 (peak $all)"
    [ "$(keys "$scratch/muted")" = "$(keys "$scratch/walk")" ] ||
      fail "muted: the run did not pay as the first did: $(keys "$scratch/muted") against $(keys "$scratch/walk")"
    continue
  fi
  before=$(peak "$scratch/$name.raw" 0 "$press")
  holds "$before > 0.1" || fail "$name: the ingots picked up at the pile made no sound (peak $before)"
  gap=$(peak "$scratch/$name.raw" "$(minus "$press" 0.8)" 0.8)
  holds "$gap < 0.02" || fail "$name: not silent before the walk at ${press}s (peak $gap)"
  eval "after_$name=$(peak "$scratch/$name.raw" "$press" 7)"
done
# Footsteps are quiet; the payment's clinks and the purchase are not.
holds "$after_walk > 0.25" || fail "the payment made no sound (peak $after_walk)"
holds "$after_stay < 0.02" || fail "sound without a payment (peak $after_stay)"
[ "$(keys "$scratch/walk")" != "$(keys "$scratch/stay")" ] ||
  fail "the walk changed no key of the store, so the muted run's payment cannot be told"
echo "check_disk_audio: the pile, silence, then the payment at peak $after_walk; without it $after_stay; with the effects at 0 silent throughout (peak $all)"
