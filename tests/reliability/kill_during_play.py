#!/usr/bin/env python3
"""Kills the game with SIGKILL while the autopilot plays it, over one data folder.

Usage: kill_during_play.py BELLHOP SOURCE_DIR [--kills N] [--seed N]

Each launch plays headless (--bot --until complete) with --commit-log and is
killed at a random moment: mostly while it plays, some while it starts. After
every kill, before the relaunch:
  - the sqlite3 client opens the store: integrity "ok", our application id and
    version, WAL journal; the game kept nothing aside as damaged, and opened
    the very state the sqlite3 client read after the kill before;
  - the store is exactly one committed frame's state: the digest of what the
    sqlite3 client reads equals the last commit the killed launch logged, or
    the one it was making when it died;
  - `bellhop save show --json` reads the same keys, and the record decodes
    and agrees with the keys (no half of a purchase);
  - progress never goes backwards except by spending: owned rooms, hotel parts,
    hired workers, the kitchen, the restroom, the finished ingot phase and the
    record's flags are never lost, its counts never fall, and once purchases
    are open, money plus what was paid for never falls;
  - every line of analytics.jsonl is whole JSON;
  - no launch logged an error or a sanitizer report.
After the kills, one last launch plays to "complete" and its store is checked
the same way. Prints the kills survived and the progress reached; exits 1 on
the first broken check, naming it.
"""

import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

APPLICATION_ID = 0x42484F50
SCHEMA_VERSION = 1
WORKERS = {"HostWorker": "HOST_PRICE", "WaiterWorker": "WAITER_PRICE", "CleanerWorker": "CLEANER_PRICE"}
# The record's flags and counts that only ever grow.
RECORD_FLAGS = ("TutorialIsCompleted", "HasEntered", "KitchenUnlocked", "RestroomUnlocked")
RECORD_COUNTS = ("RoomsOpenedCount",)  # GuestCollectedCount is what the bellhop carries now
STACK_FINISHED = 1
# A whole game is about 85 000 frames; launches of up to this many frames let
# the kills fall all over it.
MAX_FRAMES_PER_LAUNCH = 5000
# One kill in this many falls while the game starts (store opening, scene loading).
STARTUP_KILL_SHARE = 5
GAME_SECONDS_LIMIT = "7200"
# A launch that makes no progress for this long hangs.
LAUNCH_WALL_SECONDS = 300


class Broken(Exception):
    pass


def fnv1a(fields):
    digest = 0xCBF29CE484222325
    for field in fields:
        for byte in field + b"\0":
            digest ^= byte
            digest = (digest * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return f"{digest:016x}"


def sqlite(store, sql, json_mode=False):
    args = ["sqlite3", "-batch", "-bail"] + (["-json"] if json_mode else []) + [str(store), sql]
    run = subprocess.run(args, capture_output=True, text=True)
    if run.returncode != 0:
        raise Broken(f"the sqlite3 client cannot read {store}: {run.stderr.strip()}")
    return run.stdout


def read_store(store):
    """The store as the sqlite3 client sees it: {key: int or str} and its digest."""
    checks = sqlite(store, "PRAGMA integrity_check; PRAGMA application_id; PRAGMA user_version; "
                           "PRAGMA journal_mode;").split()
    if checks != ["ok", str(APPLICATION_ID), str(SCHEMA_VERSION), "wal"]:
        raise Broken(f"the sqlite3 client finds the store unsound: {checks}")
    text = sqlite(store, "SELECT key, typeof(value) AS type, hex(value) AS hex FROM entries", True)
    rows = json.loads(text) if text.strip() else []
    values, fields = {}, []
    for row in sorted(rows, key=lambda r: r["key"].encode()):
        raw = bytes.fromhex(row["hex"])
        if row["type"] == "integer" and -2**31 <= int(raw) < 2**31:
            values[row["key"]] = int(raw)
            fields += [row["key"].encode(), b"i", raw]
        elif row["type"] in ("text", "blob"):
            values[row["key"]] = raw.decode("utf-8", "replace")
            fields += [row["key"].encode(), b"s", raw]
        else:
            raise Broken(f"the store holds a value the game cannot read: {row}")
    return values, fnv1a(fields)


def committed_states(log):
    """The digests the store may hold after a kill, from one launch's commit log:
    the last committed state and any commit in flight after it; None when the
    launch died before it logged the store it opened."""
    if not log.exists():
        return None, None
    lines = log.read_text().splitlines()
    accepted, frame, pending, opened = None, 0, [], None
    for line in lines:
        parts = line.split()
        if len(parts) == 3 and parts[1] == "opened":
            accepted, pending, opened = parts[2], [], parts[2]
        elif len(parts) == 3 and parts[1] == "pending":
            pending.append(parts[2])
        elif len(parts) == 2 and parts[1] == "committed" and pending:
            accepted, pending, frame = pending[-1], [], int(parts[0])
        else:
            raise Broken(f"{log}: a line that is not whole: {line!r}")
    if accepted is None:
        return None, None
    last_frame = int(lines[-1].split()[0]) if lines else 0
    return {accepted, *pending}, {"committed_frame": frame, "last_frame": last_frame,
                                  "in_flight": bool(pending), "opened": opened}


def prices(source):
    sys.path.insert(0, str(source / "content" / "tools"))
    import hotel_prices  # the one source of what everything costs
    return hotel_prices


def owned(keys):
    return {k for k in keys if k.startswith("ROOM_") or k.startswith("PART_") or
            k in ("Kitchen", "Restroom") or k in WORKERS}


def paid_for(keys, price_list):
    """What the money bought so far (ROOM_1 and the hall are paid with the ingots)."""
    total = sum(price_list.PRICES[k] for k in keys if k.startswith("ROOM_") and k != "ROOM_1")
    total += price_list.KITCHEN_PRICE if "Kitchen" in keys else 0
    total += price_list.RESTROOM_PRICE if "Restroom" in keys else 0
    for worker, name in WORKERS.items():
        price = getattr(price_list, name)
        if worker in keys:
            total += price
        elif worker + "Price" in keys:
            total += price - max(keys[worker + "Price"], 0)
    return total


def save_show(bellhop, data):
    run = subprocess.run([bellhop, "save", "show", "--json", "--data-dir", str(data)],
                         capture_output=True, text=True)
    if run.returncode != 0 or run.stderr.strip():
        raise Broken(f"`save show` exit {run.returncode}: {run.stderr.strip()}")
    return json.loads(run.stdout)


def check_analytics(data):
    log = data / "analytics.jsonl"
    names = []
    if log.exists():
        for number, line in enumerate(log.read_text().splitlines(), 1):
            try:
                names.append(json.loads(line)["event"])
            except (ValueError, KeyError):
                raise Broken(f"analytics.jsonl line {number} is not a whole event: {line!r}")
    return names


def check_whole_purchases(keys, record):
    """A purchase writes its key, the record and the money in one frame: a store
    holding half of one was cut between frames."""
    rooms = sum(1 for k in keys if k.startswith("ROOM_") and k != "ROOM_1")
    halves = []
    if "RoomsCount" in keys and keys["RoomsCount"] != record["RoomsOpenedCount"]:
        halves.append(f"RoomsCount {keys['RoomsCount']}, record {record['RoomsOpenedCount']}")
    if rooms != record["RoomsOpenedCount"]:
        halves.append(f"{rooms} rooms bought, record {record['RoomsOpenedCount']}")
    for name in ("Kitchen", "Restroom"):
        if (name in keys) != record[name + "Unlocked"]:
            halves.append(f"{name} key {name in keys}, record {record[name + 'Unlocked']}")
    for worker in WORKERS:
        if worker in keys and keys.get(worker + "Price", 0) > 0:
            halves.append(f"{worker} hired with {keys[worker + 'Price']} left to pay")
    if record["TutorialIsCompleted"] and keys.get("StackDone") != STACK_FINISHED:
        halves.append("the tutorial completed before the ingots paid")
    if halves:
        raise Broken("the store holds half a purchase: " + "; ".join(halves))


class Observation:
    def __init__(self, keys, record, digest):
        self.keys, self.record, self.digest = keys, record, digest


def observe(bellhop, data, price_list, before, accepted, where):
    """Checks the store after a launch ended; returns what it holds."""
    store = data / "progress.db"
    kept = sorted(p.name for p in data.glob("*damaged*")) if data.exists() else []
    if kept:
        raise Broken(f"the game found something damaged and kept it aside: {kept}")
    if where and before is not None and where["opened"] != before.digest:
        raise Broken(f"the launch opened another store (digest {where['opened']}) than the "
                     f"sqlite3 client read before it ({before.digest})")
    if not store.exists():
        if before is not None or accepted is not None:
            raise Broken("the store is gone")
        return None
    keys, digest = read_store(store)
    if accepted is None:
        # Killed before it logged the store it opened: nothing may have changed.
        if before is not None and digest != before.digest:
            raise Broken("a launch killed before its first frame changed the store")
    elif digest not in accepted:
        raise Broken(f"the store (digest {digest}) is no committed frame's state; "
                     f"the launch's last commits were {sorted(accepted)}")
    shown = save_show(bellhop, data)
    if shown["keys"] != keys:
        raise Broken(f"the game reads other keys than the sqlite3 client:\n{shown['keys']}\n{keys}")
    record = shown["record"]
    check_whole_purchases(keys, record)
    now = Observation(keys, record, digest)
    if before is None:
        return now
    lost = owned(before.keys) - owned(keys)
    if lost:
        raise Broken(f"progress lost: {sorted(lost)}")
    if before.keys.get("StackDone") == STACK_FINISHED and keys.get("StackDone") != STACK_FINISHED:
        raise Broken("the finished ingot phase was lost")
    for flag in RECORD_FLAGS:
        if before.record[flag] and not record[flag]:
            raise Broken(f"the record lost {flag}")
    for count in RECORD_COUNTS:
        if record[count] < before.record[count]:
            raise Broken(f"the record's {count} fell from {before.record[count]} to {record[count]}")
    if before.keys.get("StackDone") == STACK_FINISHED:
        wealth_before = before.keys.get("Money", 0) + paid_for(before.keys, price_list)
        wealth = keys.get("Money", 0) + paid_for(keys, price_list)
        if wealth < wealth_before:
            raise Broken(f"money fell by more than was spent: money plus purchases "
                         f"{wealth_before} -> {wealth}")
    return now


def progress(keys):
    rooms = sum(1 for k in keys if k.startswith("ROOM_"))
    parts = sum(1 for k in keys if k.startswith("PART_"))
    workers = sum(1 for k in WORKERS if k in keys)
    extras = [name.lower() for name in ("Kitchen", "Restroom") if name in keys]
    return (f"rooms {rooms}/13, parts {parts}/2, workers {workers}/3"
            f"{', ' + ', '.join(extras) if extras else ''}, money {keys.get('Money', 0)}")


def last_frame(log):
    try:
        with open(log, "rb") as file:
            file.seek(0, os.SEEK_END)
            size = file.tell()
            file.seek(max(0, size - 200))
            tail = file.read().splitlines()
        return int(tail[-1].split()[0]) if tail else -1
    except (OSError, ValueError, IndexError):
        return -1


def launch(bellhop, data, log, seed, report=None):
    """Starts one launch; its stderr goes to the file beside its commit log."""
    args = [bellhop, "--headless", "--bot", "--until", "complete", "--max-game-seconds",
            GAME_SECONDS_LIMIT, "--seed", str(seed), "--data-dir", str(data), "--commit-log", str(log)]
    if report:
        args += ["--report", str(report)]
    with open(log.with_suffix(".err"), "w") as err:
        return subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=err)


def check_launch_log(log):
    """A launch, killed or not, logs no error and no sanitizer report."""
    text = log.with_suffix(".err").read_text(errors="replace")
    bad = [line for line in text.splitlines()
           if line.startswith(("error:", "critical:")) or "runtime error:" in line
           or "Sanitizer" in line]
    if bad:
        raise Broken("the launch logged:\n" + "\n".join(bad[:10]))
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bellhop")
    parser.add_argument("source", type=Path)
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--seed", type=int, default=int(os.environ.get("BELLHOP_KILL_SEED", "1")))
    options = parser.parse_args()
    price_list = prices(options.source)
    rng = random.Random(options.seed)
    print(f"kill_during_play: {options.kills} kills, random seed {options.seed} "
          "(BELLHOP_KILL_SEED sets it)", flush=True)

    with tempfile.TemporaryDirectory(prefix="bellhop-kill-") as scratch:
        scratch = Path(scratch)
        data = scratch / "data"
        before = None
        kills = launches = 0
        startup = 1.0  # seconds from spawn to the first frame, measured as we go
        try:
            while kills < options.kills:
                launches += 1
                log = scratch / f"commits-{launches}.log"
                game = launch(options.bellhop, data, log, launches)
                spawned = time.monotonic()
                in_startup = rng.randrange(STARTUP_KILL_SHARE) == 0
                if in_startup:
                    deadline = spawned + rng.uniform(0.0, startup)
                    while time.monotonic() < deadline and game.poll() is None:
                        time.sleep(0.002)
                else:
                    target = rng.randrange(MAX_FRAMES_PER_LAUNCH)
                    first_frame_at = None
                    while game.poll() is None and (frame := last_frame(log)) < target:
                        if time.monotonic() - spawned > LAUNCH_WALL_SECONDS:
                            game.kill()
                            raise Broken(f"launch {launches} made no frame {target} in "
                                         f"{LAUNCH_WALL_SECONDS} s (at frame {frame})")
                        if first_frame_at is None and frame >= 1:
                            first_frame_at = time.monotonic()
                            startup = 0.5 * startup + 0.5 * (first_frame_at - spawned)
                        time.sleep(0.002)
                    # Anywhere inside the frame after it, not at its edge.
                    time.sleep(rng.uniform(0.0, 0.02))
                if game.poll() is None:
                    game.send_signal(signal.SIGKILL)
                    game.wait()
                    kills += 1
                    what = "killed"
                else:
                    if game.returncode != 0:
                        raise Broken(f"launch {launches} ended with exit {game.returncode}:\n"
                                     f"{log.with_suffix('.err').read_text(errors='replace')}")
                    what = "ended by itself"
                check_launch_log(log)
                accepted, where = committed_states(log)
                now = observe(options.bellhop, data, price_list, before, accepted, where)
                names = check_analytics(data)
                if where is None:
                    moment = "before its first frame"
                else:
                    moment = (f"at frame {where['last_frame']}, store = frame "
                              f"{where['committed_frame']}"
                              f"{' (a commit was in flight)' if where['in_flight'] else ''}")
                print(f"launch {launches}: {what} {moment}; "
                      f"{progress(now.keys) if now else 'no store yet'}; "
                      f"{len(names)} events logged", flush=True)
                before = now or before
                if what == "ended by itself":
                    break

            launches += 1
            report = scratch / "report.json"
            log = scratch / f"commits-{launches}.log"
            game = launch(options.bellhop, data, log, launches, report)
            game.wait()
            if game.returncode != 0:
                raise Broken(f"the last launch did not complete the game (exit {game.returncode}):"
                             f"\n{log.with_suffix('.err').read_text(errors='replace')}")
            check_launch_log(log)
            accepted, where = committed_states(log)
            final = observe(options.bellhop, data, price_list, before, accepted, where)
            names = check_analytics(data)
            summary = json.loads(report.read_text())
        except Broken as fault:
            print(f"kill_during_play: FAILED after {kills} kills, launch {launches}: {fault}")
            print(f"(random seed {options.seed}; the data folder is kept in {scratch}-kept)")
            os.rename(scratch, f"{scratch}-kept")
            os.makedirs(scratch)
            return 1

    once = [n for n in names if n != "first_game_launch"]
    repeated = sorted({n for n in once if once.count(n) > 1})
    print(f"kill_during_play: {kills} kills survived over {launches} launches; progress reached: "
          f"{progress(final.keys)}; the last launch completed the game after "
          f"{summary['game_seconds']:.0f} game seconds ({summary['hotel']}); "
          f"{len(names)} events logged, {names.count('first_game_launch')} first_game_launch, "
          f"sent again after a kill: {', '.join(repeated) or 'none'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
