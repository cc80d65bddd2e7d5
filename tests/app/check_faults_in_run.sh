#!/usr/bin/env bash
# Faults that hit the data folder while the autopilot plays the real game
# headless: the disk fills up (a small tmpfs as the data folder), the store's
# file is made read-only (chattr +i, which stops root too), and the data folder,
# where the analytics file lives, is removed. Each time the game must say so
# once, keep playing to its goal, hold the writes it could not commit and
# commit them once it can, and lose nothing it had committed: the store is
# read with the sqlite3 client while the fault lasts and after the run.
# A fault this machine cannot make (no tmpfs mount, no chattr) is skipped
# with a line saying so; exit 77 when none could be made.
#   check_faults_in_run.sh BELLHOP
set -u
readonly bellhop=$1
readonly goal=complete  # the whole game: long after the faults end, even on a loaded machine
readonly hold_seconds=3      # how long each fault lasts, in wall seconds
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

work=$(mktemp -d /tmp/bellhop-faults-XXXXXX)
mounted=
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  chattr -R -i "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check_faults_in_run: $*" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "skipped: no sqlite3 client"; exit 77; }

# start DATA: the game in the background; its output goes beside DATA.
start() {
  "$bellhop" --headless --bot --until "$goal" --max-game-seconds 3600 --seed 1 \
    --data-dir "$1" >"$1.out" 2>"$1.err" &
  game=$!
}

# wait_for WHAT COMMAND...: polls COMMAND for up to two minutes.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 1200); do
    "$@" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended before $what: $(cat "$data.err")"
    sleep 0.1
  done
  fail "no $what after two minutes"
}
sent() { grep -q "\"event\":\"$1\"" "$data/analytics.jsonl" 2>/dev/null; }
said() { grep -q "$1" "$data.err"; }
entries() { sqlite3 "$data/progress.db" 'SELECT key, quote(value) FROM entries ORDER BY key'; }

# finish NAME SAID...: the run reached its goal, said each SAID exactly once,
# and logged nothing else at warning level or above.
finish() {
  local name=$1
  shift
  wait "$game"
  local status=$?
  [ "$status" = 0 ] || fail "$name: the run did not reach $goal (exit $status): $(cat "$data.err")"
  local expected=0
  for line in "$@"; do
    [ "$(grep -c "$line" "$data.err")" = 1 ] || fail "$name: '$line' not said exactly once: $(cat "$data.err")"
    expected=$((expected + 1))
  done
  local loud
  loud=$(grep -cE '^(warning|error|critical):' "$data.err")
  [ "$loud" -le "$expected" ] || fail "$name: more said than the fault: $(cat "$data.err")"
}

# compare BEFORE NAME: every progress key of BEFORE is still there and no
# lower (money may be spent), the record decodes and the tutorial stays done.
compare() {
  "$bellhop" save show --json --data-dir "$data" >"$data.show" ||
    fail "$2: the store does not read: $(cat "$data.show")"
  python3 - "$1" "$data.show" "$2" <<'EOF' || exit 1
import json, re, sys
before = {}
for line in open(sys.argv[1]):
    key, _, value = line.rstrip("\n").partition("|")
    before[key] = value
shown = json.load(open(sys.argv[2]))
after, record, name = shown["keys"], shown.get("record"), sys.argv[3]
progress = re.compile(r"^(RoomsCount|Kitchen|Restroom|PART_\d+|\w+Worker|StackDone|FirstOpen|ROOM_\d+)$")
problems = []
for key, value in before.items():
    if not progress.match(key):
        continue
    if key not in after:
        problems.append(f"{key} lost")
    elif value.lstrip("-").isdigit() and int(after[key]) < int(value):
        problems.append(f"{key} went back from {value} to {after[key]}")
if not record or not record.get("TutorialIsCompleted"):
    problems.append(f"the record does not decode or lost the tutorial: {record}")
if after.get("RoomsCount", 0) < 7:
    problems.append(f"RoomsCount is {after.get('RoomsCount')} after {name}'s goal")
if problems:
    sys.exit(f"check_faults_in_run: {name}: " + "; ".join(problems))
EOF
}

# analytics FIRST: every line whole, seq running on from FIRST with no gap.
analytics() {
  python3 - "$data/analytics.jsonl" "$1" "$2" <<'EOF' || exit 1
import json, sys
seq = [json.loads(line)["seq"] for line in open(sys.argv[1])
       if json.loads(line)["event"] != "padding"]
first = seq[0] if sys.argv[2] == "any" else int(sys.argv[2])
if seq != list(range(first, first + len(seq))):
    sys.exit(f"check_faults_in_run: {sys.argv[3]}: analytics lost, doubled or reordered: {seq}")
EOF
}

made=0

# --- The disk fills up -------------------------------------------------------
data=$work/full
mkdir -p "$data"
if mount -t tmpfs -o size=4m,mode=0700 tmpfs "$data" 2>/dev/null; then
  mounted=$data
  start "$data"
  wait_for "tutorial_completed" sent tutorial_completed
  # Whole lines of another writer up to just short of a page, so the game's
  # next event needs a new page of the full disk.
  size=$(stat -c %s "$data/analytics.jsonl")
  python3 -c "
import sys
room = 4096 - $size % 4096 - 8
line = '{\"event\":\"padding\",\"t\":0,\"frame\":0,\"seq\":0,\"pad\":\"%s\"}\n'
while room > len(line % ''):
    fill = min(room - len(line % ''), 200)
    sys.stdout.write(line % ('x' * fill)); room -= len(line % ('x' * fill))
" >>"$data/analytics.jsonl"
  dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null
  # The game may have written an event since the padding above; fill what is
  # left of the analytics file's last page exactly, now that no page is free.
  python3 - "$data/analytics.jsonl" <<'EOF'
import os, sys
line = '{"event":"padding","t":0,"frame":0,"seq":0,"pad":"%s"}\n'
for _ in range(100):
    room = -os.path.getsize(sys.argv[1]) % 4096
    if room < len(line % ''):
        break
    with open(sys.argv[1], "a") as f:
        f.write(line % ('x' * min(room - len(line % ''), 200)))
EOF
  wait_for "message about the full disk" said "Cannot save to the progress store"
  # A failed commit can give pages back (the journal shrinks); take them too,
  # so the next analytics event finds the disk full as well.
  refill_and_said() {
    dd if=/dev/zero bs=4k 2>/dev/null >>"$data/filler"
    said "$1"
  }
  wait_for "analytics event held" refill_and_said "analytics: .*cannot write it"
  entries >"$work/full.before"
  sleep "$hold_seconds"
  entries >"$work/full.during"
  cmp -s "$work/full.before" "$work/full.during" ||
    fail "disk full: the store changed while the disk was full"
  rm "$data/filler"
  finish "disk full" "Cannot save to the progress store" "saves again" \
    "analytics: .*cannot write it" "analytics: .* is written again"
  compare "$work/full.before" "disk full"
  analytics 1 "disk full"
  echo "disk full: said once each for the store and the analytics, played on to $goal, nothing lost"
  umount "$data" && mounted=
  made=$((made + 1))
else
  echo "disk full: skipped, a tmpfs cannot be mounted here (needs root)"
fi

# --- The store is made read-only -------------------------------------------
data=$work/readonly
mkdir -p "$data"
start "$data"
wait_for "tutorial_completed" sent tutorial_completed
if chattr +i "$data/progress.db" 2>/dev/null; then
  wait_for "message about the read-only store" said "read-only"
  entries >"$work/readonly.before"
  sleep "$hold_seconds"
  entries >"$work/readonly.during"
  cmp -s "$work/readonly.before" "$work/readonly.during" ||
    fail "read-only: the store changed while it was read-only"
  chattr -i "$data/progress.db"
  finish "read-only" "read-only" "saves again"
  compare "$work/readonly.before" "read-only"
  analytics 1 "read-only"
  echo "read-only store: said once, played on to $goal, nothing lost"
  made=$((made + 1))
else
  kill "$game"
  wait "$game" 2>/dev/null
  echo "read-only store: skipped, chattr +i does not work on $data"
fi

# --- The data folder (with the analytics file) is removed -------------------
data=$work/removed/bellhop
mkdir -p "$data"
start "$data"
wait_for "tutorial_completed" sent tutorial_completed
entries >"$work/removed.before"
rm -rf "$data"
wait_for "message about the removed store" said "was removed while the game ran"
finish "folder removed" "progress store .* was removed" "analytics: .* was removed"
compare "$work/removed.before" "folder removed"
analytics any "folder removed"
[ "$(stat -c %a "$data")" = 700 ] || fail "folder removed: made again with mode $(stat -c %a "$data")"
echo "data folder removed: said once each for the store and the analytics, made again, nothing lost"
made=$((made + 1))

[ "$made" -gt 0 ] || exit 77
