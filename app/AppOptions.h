#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/DataPaths.h"
#include "engine/platform/Settings.h"

namespace Bellhop {

enum class AppCommand {
    Play,        // run the game (window, or headless)
    PrintPaths,  // --print-paths
    SaveShow,    // save show [--json]
    SaveReset,   // save reset --yes
};

// What the command line asked for, checked.
struct AppOptions {
    static constexpr std::int64_t kMaxFrames = 1'000'000'000;

    AppCommand Command = AppCommand::Play;
    std::optional<std::filesystem::path> DataDir;
    bool Headless = false;
    // Frames to run before stopping; nullopt runs until the goal or the window closes.
    std::optional<std::int64_t> Frames;
    // Headless: game seconds per frame; nullopt: kHeadlessFrameSeconds.
    std::optional<float> FrameSeconds;
    std::optional<std::uint32_t> Seed;
    // A scene file to run instead of the build list's start-up scene.
    std::optional<std::filesystem::path> SceneFile;
    // The content folder; nullopt: the search of ContentSearch.h.
    std::optional<std::filesystem::path> ContentDir;
    // Headless: print the game state as JSON after the summary line.
    bool DumpState = false;
    // --dev: developer shortcuts (keys that open hotel parts for free).
    bool Dev = false;
    // Window: write a PNG of the last frame and exit (after Frames, default
    // kScreenshotFrames, at a fixed frame time).
    std::optional<std::filesystem::path> Screenshot;
    static constexpr std::int64_t kScreenshotFrames = 120;
    // With Screenshot: the last frame's world labels and HUD panels as JSON.
    std::optional<std::filesystem::path> DumpLayout;
    // Window: the window's size in pixels (--size WxH).
    struct WindowSize {
        int Width = 1280;
        int Height = 720;
    };
    static constexpr int kMinWindowSide = 64;
    static constexpr int kMaxWindowSide = 16384;
    std::optional<WindowSize> Size;
    // Window: print CPU time and draw calls per frame at exit.
    bool Stats = false;
    // --bot: the autopilot holds the joystick (in a window until the player
    // touches a key, the mouse or a stick).
    bool Bot = false;
    // --away: a headless run or a capture launches as a player's game does,
    // with the wall clock: it first runs the time since the game last ran
    // (AwayPlan) and stamps "LastRun" while it runs. Without it they leave the
    // clock alone, so they repeat exactly; a window game always uses it.
    bool Away = false;
    // Headless: stop with exit 0 when this design event is sent, or, for
    // kUntilComplete, when everything that can be bought is owned.
    std::optional<std::string> Until;
    static constexpr const char* kUntilComplete = "complete";
    // Headless: stop with exit 1 after this much game time (seconds).
    std::optional<std::int64_t> MaxGameSeconds;
    static constexpr std::int64_t kMaxGameSeconds = 10'000'000;
    // Headless: write the run's report (JSON) here at the end.
    std::optional<std::filesystem::path> Report;
    // --record FILE: write the session's input, frame by frame, to a replay file
    // (Velmor::InputRecording), window or headless.
    std::optional<std::filesystem::path> Record;
    // --replay FILE (headless only): play a replay file's input back; its seed,
    // scene and developer mode replace the command line's, and --frames, when
    // given, plays only the first N frames.
    std::optional<std::filesystem::path> Replay;
    // --commit-log FILE (headless only): a line per store commit with a digest
    // of the store (app/CommitLog.h), for the tests that kill the game.
    std::optional<std::filesystem::path> CommitLog;
    // --set KEY=VALUE, in order: settings for this run only, over the settings
    // file's (window) or the defaults (headless). Each value is checked here;
    // `SetSettings` is the defaults with the overrides applied (for a headless
    // run, its movement keys checked for clashes too).
    std::vector<std::pair<std::string, std::string>> SettingOverrides;
    Velmor::Settings SetSettings;
    bool Json = false;
    bool Yes = false;
    // Filled by main once the folders are chosen (from DataDir or the environment).
    Velmor::DataPaths Paths;
};

// The outcome of parsing: options to run with, or text to print and an exit code
// (0 after --help and --version, 2 for bad usage with a one-line message).
struct ParsedCommandLine {
    std::optional<AppOptions> Options;
    int ExitCode = 0;
    std::string Output;
    std::string Error;
};

ParsedCommandLine ParseAppOptions(int argc, const char* const* argv);

}  // namespace Bellhop
