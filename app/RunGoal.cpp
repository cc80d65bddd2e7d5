/*
 * Watches a headless run frame by frame, decides when it stops and turns the outcome into an exit
 * status and a JSON report. The constructor puts EventLog in front of the analytics file, so
 * events pile up in memory while the game runs. AfterFrame samples, tallies and tests the stop
 * reasons, and Finish reads what was gathered. Call AfterFrame once per frame, since its intervals
 * are counted in calls, and Finish after the last one.
 */
#include "app/RunGoal.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "app/EconomyReport.h"
#include "autopilot/HotelProgress.h"
#include "economy/PlayerWalletComponent.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/FileAnalyticsSink.h"
#include "engine/platform/Platform.h"
#include "services/AnalyticsEvents.h"

namespace Bellhop {
namespace {

constexpr int kFailed = 1;
constexpr int kBadData = 2;
// Reading what is owned walks every component; once a second of game time is enough.
constexpr std::int64_t kCompleteCheckFrames = 60;
// The guests' counts and the watchdog look every tenth of a second: what they
// watch lasts longer, and a scene-wide search every frame would slow the run.
constexpr std::int64_t kWatchFrames = 6;

using Json = nlohmann::ordered_json;

const char* StopName(RunGoal::Stop stop) {
    switch (stop) {
        case RunGoal::Stop::Until:
            return "until";
        case RunGoal::Stop::MaxGameSeconds:
            return "max_game_seconds";
        case RunGoal::Stop::Frames:
            return "frames";
        case RunGoal::Stop::Stuck:
            return "stuck";
    }
    return "";
}

}  // namespace

// Hands every event on to the data folder's file and keeps this launch's.
class RunGoal::EventLog final : public Velmor::AnalyticsSink {
public:
    explicit EventLog(std::unique_ptr<Velmor::AnalyticsSink> file) : _file(std::move(file)) {}
    void Append(const Velmor::AnalyticsEvent& event) override {
        // Kept before it is passed on, so this launch's list has the event even if the file's
        // Append throws.
        _events.push_back(event);
        _file->Append(event);
    }
    void Flush() override { _file->Flush(); }
    const std::vector<Velmor::AnalyticsEvent>& Events() const { return _events; }

private:
    std::unique_ptr<Velmor::AnalyticsSink> _file;
    std::vector<Velmor::AnalyticsEvent> _events;
};

RunGoal::RunGoal(const AppOptions& options, Velmor::World& world)
    : _options(options), _world(world), _tally(world) {
    auto log = std::make_unique<EventLog>(std::make_unique<Velmor::FileAnalyticsSink>(
        Velmor::FileAnalyticsSink::FileIn(options.Paths.DataFolder)));
    // The pointer is taken before the move empties `log`. The client then owns the object, so
    // Events() works only while this sink stays alive there.
    _log = log.get();
    world.GetPlatform().GetAnalytics().SetSink(std::move(log));
    // Without the autopilot _watchdog stays empty, so such a run cannot stop as Stuck.
    if (options.Bot)
        _watchdog.emplace(world);
}

RunGoal::~RunGoal() = default;

const std::vector<Velmor::AnalyticsEvent>& RunGoal::Events() const {
    return _log->Events();
}

// Remembers the first time everything was seen to be owned and reads the hotel no more after that.
// The read happens on frames 60, 120 and so on, so a hotel completed on frame 61 is noted with the
// time of frame 120.
bool RunGoal::Complete() {
    if (!_completeAt && _frames % kCompleteCheckFrames == 0 &&
        HotelProgress::Read(_world).Complete()) {
        _completeAt = _world.GetTime().GameTime();
    }
    return _completeAt.has_value();
}

// The order settles ties: a goal reached on the same frame as a limit returns Until, and the run
// counts as a success. Being stuck also comes before the time and frame limits.
std::optional<RunGoal::Stop> RunGoal::AfterFrame() {
    ++_frames;
    _resources.After(_world);
    const bool look = _frames % kWatchFrames == 0;
    if (look)
        _tally.After();
    // In a run with neither the autopilot nor this goal the check is skipped, and complete_seconds
    // stays null in the report.
    const bool watchCompletion = _options.Bot || _options.Until == AppOptions::kUntilComplete;
    const bool complete = watchCompletion && Complete();
    if (_options.Until) {
        if (*_options.Until == AppOptions::kUntilComplete) {
            if (complete)
                return Stop::Until;
        } else {
            const std::vector<Velmor::AnalyticsEvent>& events = Events();
            // _eventsChecked carries over between frames, so each event is compared once: with 3
            // checked and 5 in the log, only indexes 3 and 4 are looked at.
            for (; _eventsChecked < events.size(); ++_eventsChecked) {
                if (events[_eventsChecked].name == *_options.Until)
                    return Stop::Until;
            }
        }
    }
    if (_watchdog && look) {
        if (std::optional<std::string> stuck = _watchdog->After()) {
            _stuck = *stuck;
            return Stop::Stuck;
        }
    }
    if (_options.MaxGameSeconds &&
        _world.GetTime().GameTime() >= static_cast<double>(*_options.MaxGameSeconds)) {
        return Stop::MaxGameSeconds;
    }
    if (_options.Frames && _frames >= *_options.Frames)
        return Stop::Frames;
    return std::nullopt;
}

// Prints at most one reason why the goal was missed, with being stuck put before an unmet --until.
// A run that ends at a time or frame limit without an --until still gives 0.
int RunGoal::Finish(std::optional<Stop> stop, std::int64_t frames, double wallSeconds,
                    const std::string& doing, std::ostream& err) {
    _world.GetPlatform().GetAnalytics().Flush();
    const double gameSeconds = _world.GetTime().GameTime();
    const HotelProgress hotel = HotelProgress::Read(_world);
    int status = 0;
    if (stop == Stop::Stuck) {
        err << "bellhop: stuck after " << gameSeconds << " game seconds: " << _stuck << '\n';
        status = kFailed;
    } else if (_options.Until && stop != Stop::Until) {
        err << "bellhop: --until " << *_options.Until << " was not reached in "
            << (stop == Stop::MaxGameSeconds ? std::to_string(*_options.MaxGameSeconds) +
                                                   " game seconds (--max-game-seconds)"
                                             : std::to_string(frames) + " frames (--frames)")
            << "; the hotel has " << hotel.Summary()
            << (_options.Bot ? "; the autopilot was to " + doing : std::string()) << '\n';
        status = kFailed;
    }
    if (!_options.Report)
        return status;

    Json report = Json::object();
    report["game_seconds"] = gameSeconds;
    report["wall_seconds"] = wallSeconds;
    // 600 game seconds played in 20 wall seconds give 30; a wall time of zero gives 0 instead of a
    // division by zero.
    report["speed"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    report["frames"] = frames;
    report["stop_reason"] = stop ? StopName(*stop) : "frames";
    const auto* wallet = _world.GetScene().Find<PlayerWalletComponent>();
    report["money"] = wallet ? wallet->GetCurrentMoney() : 0;
    Json events = Json::array();
    std::optional<double> tutorialAt, firstPartAt;
    for (const Velmor::AnalyticsEvent& event : Events()) {
        events.push_back({{"event", event.name}, {"t", event.gameSeconds}});
        // Only the first event of each name sets its time; later ones leave it alone.
        if (!tutorialAt && event.name == AnalyticsEvents::kTutorialCompleted)
            tutorialAt = event.gameSeconds;
        if (!firstPartAt && event.name == AnalyticsEvents::kUnlockZone2)
            firstPartAt = event.gameSeconds;
    }
    report["events"] = std::move(events);
    const GuestTally::Counts& guests = _tally.Totals();
    report["guests"] = {{"spawned", guests.spawned}, {"settled", guests.settled},
                        {"fed", guests.fed},         {"rested", guests.rested},
                        {"paid", guests.paid},       {"destroyed", guests.destroyed}};
    auto seconds = [](const std::optional<double>& t) { return t ? Json(*t) : Json(nullptr); };
    report["tutorial_completed_seconds"] = seconds(tutorialAt);
    report["first_part_opened_seconds"] = seconds(firstPartAt);
    report["complete_seconds"] = seconds(_completeAt);
    report["hotel"] = hotel.Summary();
    if (_options.Bot)
        report["doing"] = doing;
    if (!_stuck.empty())
        report["stuck"] = _stuck;
    report["resources"] = _resources.ToJson();
    // The hotel report's figures, as the report screen shows them.
    report["economy"] = EconomyReport(_world);

    std::ofstream file(*_options.Report, std::ios::trunc);
    file << report.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    // Closing flushes what is still buffered, so the test below also catches a write that fails at
    // the very end. The 2 then replaces the status found above.
    file.close();
    if (!file) {
        err << "bellhop: cannot write the report to " << _options.Report->string() << '\n';
        return kBadData;
    }
    return status;
}

}  // namespace Bellhop
