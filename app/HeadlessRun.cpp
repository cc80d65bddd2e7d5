/*
 * Runs the game without a window in a plain loop and turns the outcome into an exit code. GameHost
 * supplies the World and the time away is played first; then each pass ticks the bot, runs a
 * frame, commits it and asks the RunGoal whether to stop. The summary goes to `out` and complaints
 * go to `err`. Errors of content, storage or replay thrown on the way end the run with kBadData.
 */
#include "app/HeadlessRun.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/AwayRun.h"
#include "app/CommitLog.h"
#include "app/GameHost.h"
#include "app/RunGoal.h"
#include "app/StartupError.h"
#include "app/StateDump.h"
#include "autopilot/Autopilot.h"
#include "engine/content/ContentError.h"
#include "engine/core/FrameTimings.h"
#include "engine/core/World.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace Bellhop {
namespace {

constexpr int kFailed = 1;
constexpr int kBadData = 2;

std::string Summary(std::int64_t frames, const Velmor::World& world, double wallSeconds) {
    // The buffer is used for one piece at a time and the pieces are joined in a string, so the
    // number of phases does not affect its size.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "frames=%lld game_seconds=%.3f wall_seconds=%.6f",
                  static_cast<long long>(frames), world.GetTime().GameTime(), wallSeconds);
    std::string line = buffer;
    const Velmor::FrameTimings& timings = world.Timings();
    for (std::size_t i = 0; i < Velmor::FrameTimings::kPhaseCount; ++i) {
        const auto phase = static_cast<Velmor::FramePhase>(i);
        std::snprintf(buffer, sizeof buffer, " %s_us=%.2f", Velmor::FrameTimings::Name(phase),
                      timings.MeanMicroseconds(phase));
        line += buffer;
    }
    return line;
}

}  // namespace

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // A replay brings its own length, so it needs neither limit. This is tested before GameHost
    // opens any file.
    if (!options.Frames && !options.MaxGameSeconds && !options.Replay) {
        err << "bellhop: --headless needs --frames N or --max-game-seconds S, how long to run "
               "(see bellhop --help)\n";
        return kBadData;
    }
    try {
        GameHost host(options);
        Velmor::World& world = host.GetWorld();
        RunGoal goal(options, world);
        std::optional<Autopilot> bot;
        if (options.Bot)
            bot.emplace(world);
        if (const std::optional<AwayEarnings> away = host.RunAway())
            spdlog::info("{}", AwayLogLine(*away));
        // Opened on the store the first frame starts from.
        std::optional<CommitLog> commits;
        if (options.CommitLog)
            commits.emplace(*options.CommitLog, world.Store());
        host.LoadFirstScene();
        // Timings and clock start after loading, so the means and wall_seconds cover the frames
        // alone.
        world.ResetTimings();
        const auto start = std::chrono::steady_clock::now();
        std::int64_t frames = 0;
        std::optional<RunGoal::Stop> stop;
        const float frameSeconds = options.FrameSeconds.value_or(kHeadlessFrameSeconds);
        // `stop` stays empty when the replay runs out first, and goal.Finish is told so.
        while (!stop && !host.ReplayFinished()) {
            if (bot)
                bot->Tick();
            host.Frame(frameSeconds);
            ++frames;
            // EndFrame does the commit, so the pending flag is sampled on both sides of it: true
            // before and false after means the writes went through.
            if (commits)
                commits->BeforeCommit(frames, host.ProgressUnsaved());
            world.EndFrame();
            if (commits)
                commits->AfterCommit(frames, host.ProgressUnsaved());
            host.CheckSceneStarted();
            stop = goal.AfterFrame();
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        const std::string recording = host.FinishRecording();
        out << Summary(frames, world, wall.count()) << '\n';
        if (options.DumpState)
            out << StateDump(world) << '\n';
        out.flush();
        const int status =
            goal.Finish(stop, frames, wall.count(), bot ? bot->Doing() : std::string(), err);
        if (!recording.empty())
            err << "bellhop: " << recording << '\n';
        // The goal's own status wins. Only a run it accepts can still return 1, for unsaved
        // progress or an incomplete recording.
        if (status != 0)
            return status;
        return host.ProgressUnsaved() || !recording.empty() ? kFailed : 0;
    } catch (const Velmor::ContentError& e) {
        ReportStartupError(options, e.what(), err);
    } catch (const Velmor::StorageError& e) {
        ReportStartupError(options, e.what(), err);
    } catch (const ReplayError& e) {
        ReportStartupError(options, e.what(), err);
    }
    return kBadData;
}

}  // namespace Bellhop
