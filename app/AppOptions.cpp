/*
 * Turns the command line into a checked AppOptions, or into text to print with an exit code. CLI11
 * first collects the raw values, numbers and paths as plain text. A second pass then converts and
 * checks each option that was given, and a BadValue thrown there ends it as a usage error. Last
 * comes the choice of command, which refuses options that do not fit `save` or --print-paths. The
 * checks for output files only query the disk. Options is filled in the result only when every
 * step has passed.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include "engine/platform/InputRecording.h"
#include "engine/platform/SettingsFile.h"
#include "services/AnalyticsEvents.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace Bellhop {
namespace {

// Shared by CLI11's parse errors and the checks below, so a caller sees one code for bad usage
// whichever of them found it.
constexpr int kUsageError = 2;

// Carries the message of a failed check up to the catch in ParseAppOptions, which turns it into a
// usage error; it does not leave that function.
class BadValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whole decimal numbers only: no sign, no blanks, no trailing text.
std::uint64_t ParseWholeNumber(const std::string& option, const std::string& text,
                               std::uint64_t low, std::uint64_t high, const char* meaning) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // When the number does not fit 64 bits, from_chars reports an error and leaves value at 0. The
    // error test below is therefore needed even with a range check: --seed allows 0, so an
    // overflowing seed would otherwise pass as 0.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly || error != std::errc() || stop != end || value < low || value > high) {
        throw BadValue(option + " expects " + meaning + " from " + std::to_string(low) + " to " +
                       std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

// A frame's seconds: a plain decimal number (the fixed format takes no
// exponent, sign "+" or trailing text) greater than 0 and at most a replay's
// longest frame, which also leaves out NaN and infinity.
float ParseFrameSeconds(const std::string& option, const std::string& text) {
    const float high = Velmor::InputRecording::kMaxFrameSeconds;
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The test is !(value > 0) and not value <= 0 because every comparison with NaN is false.
    // "1e-2" fails on stop != end, since the fixed format stops reading at the "e".
    if (error != std::errc() || stop != end || !(value > 0.0f) || value > high) {
        // The limit of 1 is written out in this text, so it has to be kept in step with
        // kMaxFrameSeconds by hand.
        throw BadValue(option + " expects seconds greater than 0 and at most 1, e.g. 0.02, not \"" +
                       text + "\"");
    }
    return value;
}

// A file or folder option, which an empty value cannot name.
std::filesystem::path PathValue(const std::string& option, const std::string& text,
                                const char* meaning) {
    // An option given with an empty argument, as from an unset shell variable in quotes, can still
    // count as given, so it is refused here and not taken for a path.
    if (text.empty()) {
        throw BadValue(option + " expects " + meaning + ", not an empty value");
    }
    return std::filesystem::path(text);
}

// A file the run writes (the screenshot, the report, the recording) goes
// exactly where the player says: into a folder that exists, under a file
// name. The game creates no folders for it.
std::filesystem::path FileToWrite(const std::string& option, const std::string& text,
                                  const char* meaning, const char* example) {
    std::filesystem::path file = PathValue(option, text, meaning);
    // With an error_code the queries below return false on failure and do not throw. A folder that
    // cannot be examined thus ends as a usage error, not as a filesystem_error that the BadValue
    // handler would miss.
    std::error_code error;
    const std::filesystem::path name = file.filename();
    // "out/" has an empty file name, so a trailing slash is refused whether or not the folder
    // exists. "." and ".." are caught by name, and is_directory finds a plain name such as "shots"
    // that is already a folder.
    if (name.empty() || name == "." || name == ".." || std::filesystem::is_directory(file, error)) {
        throw BadValue(option + " expects " + meaning + ", not the folder \"" + text +
                       "\" (add a file name, e.g. " + (file / example).string() + ")");
    }
    // A bare "shot.png" has no parent path. It stands for the current folder, because an empty
    // path would fail the existence test.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (!std::filesystem::exists(folder, error)) {
        throw BadValue(option + ": the folder \"" + folder.string() +
                       "\" does not exist; create it first or choose another");
    }
    // Reached when the parent exists but is something else, as in "notes.txt/shot.png" where
    // notes.txt is an ordinary file.
    if (!std::filesystem::is_directory(folder, error)) {
        throw BadValue(option + ": \"" + folder.string() + "\" is not a folder");
    }
    return file;
}

// The names --until can wait for: "complete" and every design event the game sends.
bool KnownUntil(const std::string& name) {
    namespace Events = AnalyticsEvents;
    // A new design event has to be added here before --until accepts it. Events that end in a
    // number are left out and matched by their prefix below.
    static const std::string_view kNames[] = {
        AppOptions::kUntilComplete,
        Events::kFirstGameLaunch,
        Events::kTutorialStarted,
        Events::kTutorialStep1HallOpen,
        Events::kTutorialStep2RoomOpen,
        Events::kTutorialStep3GuestCollect,
        Events::kTutorialStep4GuestSettle,
        Events::kTutorialStep5TakeCleaner,
        Events::kTutorialStep6CleanRoom,
        Events::kTutorialStep7TurnoffCleaner,
        Events::kTutorialCompleted,
        Events::kUnlockZone1,
        Events::kUnlockZone2,
        Events::kUnlockZone3,
        Events::kBuyButler,
        Events::kBuyWaiter,
        Events::kBuyCleaner,
    };
    if (std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames))
        return true;
    const std::string_view prefix = Events::kUnlockRoomPrefix;
    if (!name.starts_with(prefix))
        return false;
    const std::string count = name.substr(prefix.size());
    // Accepts 1 to 9999 without leading zeros: "3" and "9999" pass, while "", "0", "03" and
    // "12345" do not. Only the form is checked, not whether the hotel can ever reach that number.
    return !count.empty() && count.size() <= 4 && count[0] != '0' &&
           count.find_first_not_of("0123456789") == std::string::npos;
}

// Trailing line breaks go first so that they do not become trailing blanks; each one left inside
// turns into a space, so "a\nb\n" gives "a b".
std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// Leaves Options empty, which tells the caller not to run. The message may quote the player's own
// text or CLI11's, either of which can hold line breaks, so it passes through OneLine to stay a
// single line.
ParsedCommandLine UsageError(const std::string& message) {
    ParsedCommandLine result;
    result.ExitCode = kUsageError;
    result.Error = "bellhop: " + OneLine(message) + " (see bellhop --help)\n";
    return result;
}

}  // namespace

// Returns a result both for parse errors and for failed checks. The order of the steps matters:
// later checks read fields of options that earlier ones filled, so moving a block can silently
// disable a check.
ParsedCommandLine ParseAppOptions(int argc, const char* const* argv) {
    CLI::App app{"Bellhop: run a small hotel. Without a command, plays the game.", "bellhop"};
    // Lets the main options follow a subcommand, as in `bellhop save show --data-dir DIR`.
    // Subcommands inherit this setting when they are created, so it has to be set before
    // add_subcommand is called.
    app.fallthrough();
    app.set_version_flag("--version", std::string("bellhop ") + BELLHOP_VERSION,
                         "Print the version and exit");

    // CLI11 keeps references to these variables and fills them in app.parse, so they must live at
    // least that long. Numbers are taken as text so that the strict parsers above decide what is
    // valid and word the message. Whether an option was given is asked of app.count, not read from
    // an empty string.
    std::string dataDir;
    std::string frames;
    std::string seed;
    std::string sceneFile;
    std::string contentDir;
    bool dumpState = false;
    std::string screenshot;
    std::string dumpLayout;
    std::string size;
    bool stats = false;
    bool printPaths = false;
    bool headless = false;
    bool dev = false;
    bool json = false;
    bool yes = false;
    bool bot = false;
    bool away = false;
    std::string until;
    std::string maxGameSeconds;
    std::string frameSeconds;
    std::string report;
    std::string record;
    std::string replay;
    std::string commitLog;
    std::vector<std::string> sets;
    app.add_option("--data-dir", dataDir,
                   "Keep everything the game writes under DIR (created when missing)")
        ->type_name("DIR");
    app.add_flag("--print-paths", printPaths,
                 "Print the folders the game uses (data, settings, log, content) and exit");
    app.add_flag("--headless", headless, "Run without a window at a fixed frame time");
    app.add_flag("--dev", dev,
                 "Developer shortcuts: Space and Left Shift open hotel parts for free");
    app.add_option("--frames", frames, "Stop after N frames")->type_name("N");
    app.add_option("--frame-seconds", frameSeconds,
                   "Headless: game seconds per frame (default 1/60; the time away runs 0.02, "
                   "one physics step a frame)")
        ->type_name("S");
    app.add_option("--seed", seed, "Seed for every gameplay roll, so a run repeats")
        ->type_name("N");
    app.add_option("--scene", sceneFile,
                   "Run this scene file instead of the build list's start-up scene")
        ->type_name("FILE");
    app.add_option("--content", contentDir,
                   "Read scenes and templates from DIR (default: $BELLHOP_CONTENT when set, "
                   "else the installed content, ../share/bellhop beside the program, else "
                   "content/ in the source tree the game was built from; --print-paths shows "
                   "which)")
        ->type_name("DIR");
    app.add_flag("--dump-state", dumpState,
                 "With --headless, print the game state as JSON after the summary line");
    app.add_option(
           "--screenshot", screenshot,
           "Render N frames (--frames, default 120) in a window, write the last one to FILE "
           "as PNG and exit")
        ->type_name("FILE");
    app.add_option("--dump-layout", dumpLayout,
                   "With --screenshot, also write where the last frame's world labels and HUD "
                   "panels went to FILE as JSON")
        ->type_name("FILE");
    app.add_option("--size", size, "The window's size in pixels, e.g. 1280x720")->type_name("WxH");
    app.add_flag(
        "--stats", stats,
        "Print the mean and 99th-percentile CPU time and the draw calls per frame at exit");

    app.add_option("--record", record,
                   "Write the session's input (stick, keys, frame times) to FILE, to replay it")
        ->type_name("FILE");
    app.add_option("--replay", replay,
                   "With --headless, play FILE (written by --record) again: its seed and input, "
                   "into a fresh data folder")
        ->type_name("FILE");
    app.add_flag("--away", away,
                 "With --headless or --screenshot, launch as a player's game does: run the hotel "
                 "for the time since the game last ran first (at most two game hours) and stamp "
                 "the time while it runs");
    app.add_flag("--bot", bot,
                 "The autopilot plays: headless to a goal, or in a window until you touch a "
                 "key, the mouse or a stick");
    app.add_option("--until", until,
                   "With --headless, stop (exit 0) when this analytics event is sent, or with "
                   "\"complete\" when everything that can be bought is owned")
        ->type_name("EVENT");
    app.add_option("--max-game-seconds", maxGameSeconds,
                   "With --headless, stop (exit 1) after S seconds of game time")
        ->type_name("S");
    app.add_option("--report", report,
                   "With --headless, write the run's report as JSON into FILE at the end")
        ->type_name("FILE");
    app.add_option("--commit-log", commitLog,
                   "With --headless, write a line per store commit with a digest of the store to "
                   "FILE (for crash tests)")
        ->type_name("FILE");
    // Bound to a vector, so repeated uses add up in command-line order, and the loop below applies
    // them in that order.
    app.add_option("--set", sets,
                   "Use this setting for this run only, e.g. --set audio.music=0 (repeatable; "
                   "the keys are listed below)")
        ->type_name("KEY=VALUE");
    {
        std::string footer =
            "Settings (kept in settings.json in the settings folder, see --print-paths; "
            "changed in the pause menu or for one run with --set KEY=VALUE):";
        // The list is built from the settings code's own table, so a key added there appears in
        // --help without a change here.
        for (const Velmor::SettingsFile::KeyInfo& key : Velmor::SettingsFile::Keys()) {
            // Pads the key to 20 columns: "audio.music" has 11 characters and gets 9 spaces. A key
            // of 20 or more gets one space; without that case the unsigned subtraction could wrap
            // to a huge count.
            footer += "\n  " + key.name +
                      std::string(key.name.size() < 20 ? 20 - key.name.size() : 1, ' ') + key.takes;
        }
        app.footer(footer);
    }

    CLI::App* save = app.add_subcommand("save", "Inspect or delete the saved progress");
    // A bare `bellhop save` becomes a parse error. The choice between show and reset at the end
    // relies on exactly one of them having been parsed.
    save->require_subcommand(1);
    CLI::App* show =
        save->add_subcommand("show", "Print every key of the store and the progress record");
    show->add_flag("--json", json, "Print one JSON object instead of text");
    CLI::App* reset = save->add_subcommand("reset", "Delete all saved progress");
    // The parse succeeds without this flag too; it is only passed on as options.Yes for whoever
    // carries out the command.
    reset->add_flag("--yes", yes, "Confirm the deletion");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version by throwing as well, with a success code. app.exit
        // then writes their text into the two streams, so it is returned to the caller and not
        // printed here.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            std::ostringstream out;
            std::ostringstream err;
            ParsedCommandLine result;
            result.ExitCode = app.exit(e, out, err);
            result.Output = out.str();
            result.Error = err.str();
            return result;
        }
        // CLI11's own exit code for the error is dropped in favour of kUsageError.
        return UsageError(e.what());
    }

    AppOptions options;
    // Each block runs only when its option was given, so an absent one keeps the default or
    // nullopt from AppOptions. The first failure ends the checks, so a command line with several
    // mistakes reports one at a time.
    try {
        if (app.count("--data-dir") > 0) {
            options.DataDir = PathValue("--data-dir", dataDir, "a folder");
        }
        if (app.count("--frames") > 0) {
            // The cast loses nothing, since the accepted range ends at kMaxFrames. Zero is refused
            // by the lower bound of 1.
            options.Frames = static_cast<std::int64_t>(ParseWholeNumber(
                "--frames", frames, 1, AppOptions::kMaxFrames, "a number of frames"));
        }
        if (app.count("--scene") > 0) {
            options.SceneFile = PathValue("--scene", sceneFile, "a scene file");
        }
        if (app.count("--content") > 0) {
            options.ContentDir = PathValue("--content", contentDir, "a folder");
        }
        if (dumpState && !headless) {
            throw BadValue("--dump-state goes with --headless");
        }
        if (app.count("--screenshot") > 0) {
            options.Screenshot =
                FileToWrite("--screenshot", screenshot, "a PNG file to write", "shot.png");
        }
        if (app.count("--dump-layout") > 0) {
            // Reads options.Screenshot, so the --screenshot block has to stay above this one.
            if (!options.Screenshot)
                throw BadValue("--dump-layout goes with --screenshot");
            options.DumpLayout =
                FileToWrite("--dump-layout", dumpLayout, "a JSON file to write", "layout.json");
        }
        if (app.count("--size") > 0) {
            // Splits at the first "x": "1280x720" gives "1280" and "720". A missing side leaves an
            // empty text and "1280x720x2" leaves "720x2" as the height; ParseWholeNumber refuses
            // both.
            std::size_t x = size.find_first_of("xX");
            if (x == std::string::npos) {
                throw BadValue("--size expects WIDTHxHEIGHT in pixels, e.g. 1280x720, not \"" +
                               size + "\"");
            }
            AppOptions::WindowSize window;
            window.Width = static_cast<int>(
                ParseWholeNumber("--size", size.substr(0, x), AppOptions::kMinWindowSide,
                                 AppOptions::kMaxWindowSide, "a width"));
            window.Height = static_cast<int>(
                ParseWholeNumber("--size", size.substr(x + 1), AppOptions::kMinWindowSide,
                                 AppOptions::kMaxWindowSide, "a height"));
            options.Size = window;
        }
        // Screenshot and Size must be filled by now. The flag stats is read from the local
        // variable, because options.Stats is set only after the checks.
        if (headless && (options.Screenshot || options.Size || stats)) {
            throw BadValue(
                "--screenshot, --size and --stats need the window; leave out --headless");
        }
        if (app.count("--until") > 0) {
            // A misspelled event would never be sent, and the run would go on without reaching its
            // goal, so the name is checked before anything starts.
            if (!KnownUntil(until)) {
                throw BadValue(
                    "--until expects \"complete\" or a design event the game sends "
                    "(e.g. tutorial_completed, unlock_room_3, unlock_zone_2), not \"" +
                    until + "\"");
            }
            options.Until = until;
        }
        if (app.count("--max-game-seconds") > 0) {
            options.MaxGameSeconds = static_cast<std::int64_t>(
                ParseWholeNumber("--max-game-seconds", maxGameSeconds, 1,
                                 AppOptions::kMaxGameSeconds, "a number of game seconds"));
        }
        if (app.count("--frame-seconds") > 0) {
            options.FrameSeconds = ParseFrameSeconds("--frame-seconds", frameSeconds);
            if (!headless)
                throw BadValue("--frame-seconds goes with --headless");
        }
        if (app.count("--report") > 0) {
            options.Report = FileToWrite("--report", report, "a JSON file to write", "report.json");
        }
        if (app.count("--commit-log") > 0) {
            options.CommitLog =
                FileToWrite("--commit-log", commitLog, "a file to write", "commits.log");
        }
        // These fields are optionals, so the test asks whether each was given, not what value it
        // holds.
        if (!headless &&
            (options.Until || options.MaxGameSeconds || options.Report || options.CommitLog)) {
            throw BadValue(
                "--until, --max-game-seconds, --report and --commit-log go with --headless");
        }
        if (app.count("--seed") > 0) {
            // Zero is a valid seed, distinct from no seed at all, which stays nullopt.
            options.Seed = static_cast<std::uint32_t>(
                ParseWholeNumber("--seed", seed, 0, UINT32_MAX, "a whole number"));
        }
        if (app.count("--record") > 0)
            options.Record =
                FileToWrite("--record", record, "a replay file to write", "run.replay");
        if (app.count("--replay") > 0) {
            // This file is read, not written, so FileToWrite's rules do not apply. Only an empty
            // name is refused here; a missing file is not noticed at this point.
            options.Replay = PathValue("--replay", replay, "a replay file");
            if (!headless)
                throw BadValue("--replay plays a replay headless; add --headless");
            if (options.Record)
                throw BadValue("--replay and --record do not go together");
            if (bot)
                throw BadValue("--replay plays the recorded input; leave out --bot");
            if (away)
                throw BadValue("--replay runs the time away its session ran; leave out --away");
            if (options.FrameSeconds)
                throw BadValue(
                    "--replay plays the recorded frame times; leave out --frame-seconds");
            // Seed and SceneFile were filled by the blocks above, while dev is the local flag
            // because options.Dev is not set yet. An explicit --seed 0 counts as given and is
            // refused too.
            if (options.Seed || options.SceneFile || dev) {
                throw BadValue(
                    "--replay takes the seed, the scene and --dev from the replay file; leave out "
                    "--seed, --scene and --dev");
            }
        }
        for (const std::string& set : sets) {
            // Splits at the first "=", so "a=b=c" gives the key "a" and the value "b=c". "=x" is
            // refused for its empty key, while "a=" passes an empty value on to SetValue to judge.
            const std::size_t equals = set.find('=');
            if (equals == std::string::npos || equals == 0) {
                throw BadValue("--set expects KEY=VALUE, e.g. audio.music=0.5, not \"" + set +
                               "\"");
            }
            std::string key = set.substr(0, equals);
            std::string value = set.substr(equals + 1);
            try {
                // Applied to SetSettings at once, so a SettingsError surfaces here and is reworded
                // as a usage error that names --set.
                Velmor::SettingsFile::SetValue(options.SetSettings, key, value);
            } catch (const Velmor::SettingsError& e) {
                throw BadValue(std::string("--set ") + e.what());
            }
            // Has to come after SetValue, since the moves take the contents of key and value. The
            // pairs are kept beside SetSettings because a window run applies them over its
            // settings file instead of the defaults.
            options.SettingOverrides.emplace_back(std::move(key), std::move(value));
        }
        // A headless run plays on the defaults, so its keys can be checked now; a
        // window's go over the settings file's, checked once it is read.
        if (headless) {
            // Runs after the last --set, not inside the loop, so that two overrides which swap two
            // movement keys are judged by the end state and not by the clash halfway.
            try {
                Velmor::SettingsFile::CheckMoveKeys(options.SetSettings);
            } catch (const Velmor::SettingsError& e) {
                throw BadValue(std::string("--set ") + e.what());
            }
        }
    } catch (const BadValue& e) {
        // The partly filled options are dropped here; the caller gets only the message and the
        // code.
        return UsageError(e.what());
    }
    // These copies must precede the tests below, which read options.Stats, options.Bot and
    // options.Away.
    options.Headless = headless;
    options.Dev = dev;
    options.Json = json;
    options.Yes = yes;
    options.DumpState = dumpState;
    options.Stats = stats;
    options.Bot = bot;
    options.Away = away;

    // A new option that only makes sense for a run belongs in this list, and in the messages
    // below. DumpState and DumpLayout need no entry, because the checks above tie them to
    // --headless and --screenshot. DataDir is left out on purpose: it chooses the folders that
    // `save` and --print-paths work on.
    const bool runOptionsBesidesContent =
        headless || options.Frames || options.FrameSeconds || options.Seed || options.SceneFile ||
        options.Screenshot || options.Size || options.Stats || options.Bot || options.Until ||
        options.MaxGameSeconds || options.Report || options.Record || options.Replay ||
        options.CommitLog || options.Away || !options.SettingOverrides.empty();
    const bool runOptions = runOptionsBesidesContent || options.ContentDir;
    // Tested before printPaths so that `save show --print-paths` is refused and not taken as a
    // request for the folders.
    if (save->parsed()) {
        if (runOptions || printPaths) {
            return UsageError(
                "--headless, --frames, --seed, --scene, --content, --screenshot, --size, --stats, "
                "--bot, --until, --max-game-seconds, --report, --record, --replay, --set and "
                "--print-paths "
                "do not go with `save`");
        }
        options.Command = show->parsed() ? AppCommand::SaveShow : AppCommand::SaveReset;
    } else if (printPaths) {
        // --content stays: the printed paths then show the folder it names.
        if (runOptionsBesidesContent) {
            return UsageError(
                "--print-paths prints the folders and exits; leave out --headless, --frames, "
                "--seed, --scene, --screenshot, --size, --stats, --bot, --until, "
                "--max-game-seconds, --report, --record, --replay and --set");
        }
        options.Command = AppCommand::PrintPaths;
    }
    // The one place where Options is set. With neither `save` nor --print-paths, Command still has
    // its default, Play.
    ParsedCommandLine result;
    result.Options = std::move(options);
    return result;
}

}  // namespace Bellhop
