#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ResourceSamples.h"
#include "autopilot/GuestTally.h"
#include "autopilot/Watchdog.h"
#include "engine/platform/AnalyticsEvent.h"

namespace Velmor {
class World;
}

namespace Bellhop {

// What a headless run waits for and what it reports: the --until event (or
// everything owned), --max-game-seconds, the stuck-agent watchdog (with the
// autopilot), and at the end the --report JSON:
//   game_seconds, wall_seconds, speed (game seconds per wall second), frames,
//   stop_reason ("until", "max_game_seconds", "frames", "stuck"), money,
//   events [{"event", "t"}...] of this launch in order,
//   guests {spawned, settled, fed, rested, paid, destroyed},
//   tutorial_completed_seconds, first_part_opened_seconds, complete_seconds
//   (game seconds, null when it did not happen in this run),
//   hotel (what is owned), doing (the autopilot's errand at the end), stuck,
//   resources (memory, live objects and money once a game minute: ResourceSamples),
//   economy (the hotel report's figures: EconomyReport).
// Build it before the first scene loads: it puts itself between the analytics
// client and the data folder's file, so it sees every event as it is sent.
class RunGoal {
public:
    enum class Stop { Until, MaxGameSeconds, Frames, Stuck };

    RunGoal(const AppOptions& options, Velmor::World& world);
    ~RunGoal();
    RunGoal(const RunGoal&) = delete;
    RunGoal& operator=(const RunGoal&) = delete;

    // After each frame: why the run stops now, or nullopt to go on.
    std::optional<Stop> AfterFrame();

    // The end: writes the report (when asked for), prints what went wrong on
    // `err` and returns the exit status: 0 when the goal was met (or there was
    // none), 1 otherwise, 2 when the report could not be written.
    int Finish(std::optional<Stop> stop, std::int64_t frames, double wallSeconds,
               const std::string& doing, std::ostream& err);

    const std::vector<Velmor::AnalyticsEvent>& Events() const;

private:
    class EventLog;

    bool Complete();

    const AppOptions& _options;
    Velmor::World& _world;
    EventLog* _log = nullptr;  // owned by the analytics client
    std::optional<Watchdog> _watchdog;
    GuestTally _tally;
    ResourceSamples _resources;
    std::optional<double> _completeAt;
    std::string _stuck;
    std::int64_t _frames = 0;
    std::size_t _eventsChecked = 0;
};

}  // namespace Bellhop
