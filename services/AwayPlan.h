#pragma once

#include <cstdint>

namespace Velmor {
class KeyValueStore;
}

namespace Bellhop {

// Earning while away: a launch runs the real hotel, headless and before the
// first frame, for the wall-clock time since the game last ran ("LastRun"),
// once the tutorial is completed and at least one worker is hired, so the
// workers have earned what they would have. Pure store logic; the app runs it.
struct AwayPlan {
    // The longest time away paid for, in game seconds.
    static constexpr std::int64_t kMaxSeconds = 2 * 60 * 60;

    // Seconds to run for a launch at `now` (Unix seconds): now − "LastRun",
    // capped at kMaxSeconds; 0 when `earnWhileAway` is off, the key is missing
    // or holds no time stamp,
    // the clock went back (a negative time away), the stored progress record
    // says the tutorial is not completed or cannot be read, or no worker is hired.
    static std::int64_t SecondsToRun(const Velmor::KeyValueStore& store, std::int64_t now,
                                     bool earnWhileAway);

    // Whether the store holds a hired worker: a worker's key (its ID) is
    // present with its price key (ID + "Price"), which it seeds at its first start.
    static bool AnyWorkerHired(const Velmor::KeyValueStore& store);

    // What "LastRun" holds while the run goes on at `now` with `remaining`
    // seconds still to run: the start of the time not yet paid for.
    static std::int64_t LastRunWhileRunning(std::int64_t now, std::int64_t remaining) {
        return now - remaining;
    }
};

}  // namespace Bellhop
