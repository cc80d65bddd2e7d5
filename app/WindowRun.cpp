/*
 * Plays the game in a window and returns the exit status. RunWindow builds the host, then the
 * window on the host's world, plays the time away, loads the first scene and goes round the frame
 * loop until the window closes or the frame limit is reached. A full pass handles events, lets the
 * autopilot act, advances the world, draws, presents and ends the frame, in that order. PrintStats
 * and WriteLayout turn what was drawn into figures, and the error types caught at the end go to
 * ReportStartupError.
 */
#include "app/WindowRun.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "app/AwayRun.h"
#include "app/GameHost.h"
#include "app/StartupError.h"
#include "autopilot/Autopilot.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsFile.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/window/GameWindow.h"

#include <nlohmann/json.hpp>

namespace Bellhop {
namespace {

// Exit statuses: 2 for content, settings, model, store and replay errors, 1 for a window or
// screenshot error, a recording that went wrong or progress left unsaved.
constexpr int kFailed = 1;
constexpr int kBadData = 2;
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
// A frame longer than this (a breakpoint, a dragged window) counts as this
// much game time, so the game does not leap.
constexpr float kMaxFrameSeconds = 0.1f;
// The first frames compile shaders and upload fonts; they would swamp the mean.
constexpr std::size_t kWarmUpFrames = 10;
constexpr std::chrono::milliseconds kMinimisedNap{16};
// The progress bar of the run for the time away is drawn this often, so
// waiting for the display slows the run little.
constexpr std::chrono::milliseconds kProgressEvery{50};

using Clock = std::chrono::steady_clock;

// cpuMilliseconds runs from the start of a pass to the end of Render, so time spent in Present is
// not in it.
struct FrameRecord {
    double cpuMilliseconds;
    Velmor::GameWindow::FrameStats stats;
};

void PrintStats(std::vector<FrameRecord> frames, const std::string& renderer, std::ostream& out) {
    // Short runs keep their warm-up: 21 frames leave 11, while 20 are all used.
    if (frames.size() > 2 * kWarmUpFrames)
        frames.erase(frames.begin(), frames.begin() + kWarmUpFrames);
    // A run that never drew has no records, and the means and percentiles below need at least one.
    if (frames.empty()) {
        out << "frames=0\n";
        return;
    }
    std::vector<double> cpu;
    double drawCalls = 0.0;
    double instances = 0.0;
    std::vector<double> own;
    double gather = 0.0, scene = 0.0, ui = 0.0, uiSubmit = 0.0, uiBackend = 0.0;
    int maxCalls = 0;
    for (const FrameRecord& f : frames) {
        cpu.push_back(f.cpuMilliseconds);
        drawCalls += f.stats.drawCalls;
        instances += static_cast<double>(f.stats.instances);
        maxCalls = std::max(maxCalls, f.stats.drawCalls);
        gather += f.stats.gatherMs;
        scene += f.stats.sceneSubmitMs;
        ui += f.stats.uiBuildMs;
        uiSubmit += f.stats.uiSubmitMs;
        uiBackend += f.stats.uiBackendMs;
        // What remains after the two submits and the UI backend; gathering and UI building stay
        // in. A frame of 8 ms with 2, 0.5 and 0.5 ms of those counts as 5 ms.
        own.push_back(f.cpuMilliseconds - f.stats.sceneSubmitMs - f.stats.uiSubmitMs -
                      f.stats.uiBackendMs);
    }
    const double n = static_cast<double>(frames.size());
    auto mean = [n](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / n;
    };
    // Nearest rank: the smallest value with at least `share` of the frames at or below it.
    auto percentile = [](std::vector<double> v, double share) {
        // `v` is a copy, so sorting does not disturb the caller's list. With 10 frames a share of
        // 0.5 gives rank 5, the fifth smallest, and 0.99 gives rank 10, the largest. The clamp
        // keeps the index inside the list.
        std::sort(v.begin(), v.end());
        std::size_t rank =
            static_cast<std::size_t>(std::ceil(share * static_cast<double>(v.size())));
        return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
    };
    auto p99 = [&](const std::vector<double>& v) { return percentile(v, 0.99); };
    auto median = [&](const std::vector<double>& v) { return percentile(v, 0.5); };
    char line[512];
    std::snprintf(
        line, sizeof line,
        "frames=%zu cpu_ms_mean=%.3f cpu_ms_median=%.3f cpu_ms_p99=%.3f engine_ms_mean=%.3f "
        "engine_ms_median=%.3f engine_ms_p99=%.3f "
        "draw_calls_mean=%.1f draw_calls_max=%d instances_mean=%.0f gather_ms_mean=%.3f "
        "ui_build_ms_mean=%.3f scene_submit_ms_mean=%.3f ui_submit_ms_mean=%.3f "
        "ui_backend_ms_mean=%.3f",
        frames.size(), mean(cpu), median(cpu), p99(cpu), mean(own), median(own), p99(own),
        drawCalls / n, maxCalls, instances / n, gather / n, ui / n, scene / n, uiSubmit / n,
        uiBackend / n);
    out << line << " renderer=\"" << renderer << "\"\n";
}

nlohmann::ordered_json RectJson(const Velmor::UIRect::Rect& r) {
    return nlohmann::ordered_json::array({r.min.x, r.min.y, r.max.x, r.max.y});
}

// Where the last frame's labels went, for checks that read the layout rather than pixels.
void WriteLayout(const Velmor::GameWindow& window, const std::filesystem::path& file) {
    using Json = nlohmann::ordered_json;
    Json doc = Json::object();
    doc["screen"] = Json::array({window.Width(), window.Height()});
    Json panels = Json::array();
    for (const Velmor::UIRect::Rect& r : window.LastPanels())
        panels.push_back(RectJson(r));
    doc["panels"] = std::move(panels);
    Json labels = Json::array();
    for (const Velmor::LabelLayout::Report& label : window.LastLabels()) {
        Json entry = Json::object();
        entry["path"] = label.path;
        entry["text"] = label.text;
        entry["drawn"] = label.drawn;
        entry["box"] = RectJson(label.box);
        entry["scale"] = label.scale;
        entry["priority"] = label.priority;
        labels.push_back(std::move(entry));
    }
    doc["labels"] = std::move(labels);
    std::ofstream out(file);
    out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    if (!out)
        throw Velmor::ScreenshotError("could not write " + file.string());
}

}  // namespace

int RunWindow(const AppOptions& options) {
    // The host and the window live inside the try, so both are destroyed before a handler reports
    // the error. `host` comes first because the window and the autopilot are built on its world
    // and have to go before it.
    try {
        GameHost host(options);
        Velmor::World& world = host.GetWorld();

        Velmor::GameWindow::Settings settings;
        settings.window.title = "Bellhop";
        if (options.Size) {
            settings.window.width = options.Size->Width;
            settings.window.height = options.Size->Height;
        }
        settings.stateFolder = options.Paths.StateFolder;
        settings.modelsFolder =
            Velmor::ModelLibrary::FolderIn(host.Scenes().Library().Root().Folder());
        settings.followFocus = !options.Screenshot;
        // A capture is a picture: it opens a sound device only when one is
        // named (SDL_AUDIODRIVER, e.g. "disk" to record what plays), so a
        // machine without a sound card logs nothing for it.
        settings.sound = !options.Screenshot || std::getenv("SDL_AUDIODRIVER") != nullptr;
        // Attract mode: the autopilot plays until the player touches anything.
        settings.driveJoystick = !options.Bot;
        Velmor::GameWindow window(world, settings);
        std::optional<Autopilot> bot;
        if (options.Bot)
            bot.emplace(world);

        // The time away runs before the first frame, the window showing how far it is.
        auto lastDrawn = Clock::now() - kProgressEvery;
        // lastDrawn starts one interval back, so the first call draws at once. Later calls within
        // 50 ms of a drawing are dropped, except one with a share of 1, which leaves the bar full.
        const std::optional<AwayEarnings> away = host.RunAway([&](double share) {
            if (Clock::now() - lastDrawn < kProgressEvery && share < 1.0)
                return;
            lastDrawn = Clock::now();
            window.ShowProgress("While you were away...", static_cast<float>(share));
        });
        if (away) {
            spdlog::info("{}", AwayLogLine(*away));
            window.ShowNotice(DescribeAway(*away));
        }
        host.LoadFirstScene();
        // --frames wins when given; otherwise a capture has its own default and normal play gets
        // 0, which means no limit.
        const std::int64_t frameLimit =
            options.Frames.value_or(options.Screenshot ? AppOptions::kScreenshotFrames : 0);
        std::vector<FrameRecord> records;
        // Read after the time away and the scene load, so neither counts towards the first frame's
        // delta.
        auto last = Clock::now();
        for (std::int64_t frame = 1;; ++frame) {
            // The frame before has been committed; a scene it loaded may not have started.
            host.CheckSceneStarted();
            const auto start = Clock::now();
            if (!window.PumpEvents())
                break;
            // Done before the autopilot's turn below, so it makes no move in the pass where the
            // player takes over. It is not made again in this run.
            if (bot && window.PlayerTouched()) {
                bot->Release();
                bot.reset();
                window.SetDriveJoystick(true);
                spdlog::info("the player took the stick from the autopilot");
            }
            float delta = std::chrono::duration<float>(start - last).count();
            last = start;
            // A capture ignores the clock: 60 steps are one second of game time on a slow machine
            // and a fast one alike.
            if (options.Screenshot)
                delta = kFixedFrameSeconds;
            delta = std::clamp(delta, 0.0f, kMaxFrameSeconds);

            // Read once per pass, so the autopilot, the world step, the drawing delta and EndFrame
            // agree on whether the game is paused.
            const bool running = !window.Paused();
            if (running && bot)
                bot->Tick();
            if (running)
                host.Frame(delta);
            // Such a pass skips drawing, the frame record and the settings check, but a world step
            // made above still gets its EndFrame. A capture goes on drawing while minimised.
            if (window.Minimised() && !options.Screenshot) {
                // Nothing shows and the swap may not wait for the display: do not spin.
                if (running)
                    world.EndFrame();
                std::this_thread::sleep_for(kMinimisedNap);
                continue;
            }
            Velmor::GameWindow::FrameStats stats =
                window.Render(running ? world.GetTime().DeltaTime() : 0.0f);
            const std::chrono::duration<double, std::milli> cpu = Clock::now() - start;
            records.push_back({cpu.count(), stats});

            // The test is >= because a minimised pass also counts but never gets this far: the
            // limit may already be behind when a frame is drawn again.
            const bool lastFrame = frameLimit > 0 && frame >= frameLimit;
            // Taken between Render and Present, as the contents of a back buffer are not defined
            // after a swap.
            if (lastFrame && options.Screenshot)
                window.Capture().WritePng(*options.Screenshot);
            if (lastFrame && options.DumpLayout)
                WriteLayout(window, *options.DumpLayout);
            window.Present();
            host.SaveSettingsIfChanged();
            if (running)
                world.EndFrame();
            if (lastFrame)
                break;
        }
        // The check in the loop comes at the start of the next pass, so the last frame needs one
        // here.
        host.CheckSceneStarted();
        if (options.Stats)
            PrintStats(std::move(records), window.RendererName(), std::cout);
        // A text from FinishRecording is printed as a complaint and makes the status 1. The
        // statistics are printed before it, so they come out either way.
        if (const std::string recording = host.FinishRecording(); !recording.empty()) {
            std::cerr << "bellhop: " << recording << '\n';
            return kFailed;
        }
        return host.ProgressUnsaved() ? kFailed : 0;
    } catch (const Velmor::ContentError& e) {
        ReportStartupError(options, e.what(), std::cerr);
        return kBadData;
    } catch (const Velmor::SettingsError& e) {
        // A --set key clashing with the settings file's movement keys.
        ReportStartupError(options, std::string("--set ") + e.what(), std::cerr);
        return kBadData;
    } catch (const Velmor::ModelFileError& e) {
        ReportStartupError(options, e.what(), std::cerr);
        return kBadData;
    } catch (const Velmor::StorageError& e) {
        ReportStartupError(options, e.what(), std::cerr);
        return kBadData;
    } catch (const ReplayError& e) {
        ReportStartupError(options, e.what(), std::cerr);
        return kBadData;
    } catch (const Velmor::WindowError& e) {
        ReportStartupError(options, e.what(), std::cerr);
        return kFailed;
    } catch (const Velmor::ScreenshotError& e) {
        ReportStartupError(options, e.what(), std::cerr);
        return kFailed;
    }
}

}  // namespace Bellhop
