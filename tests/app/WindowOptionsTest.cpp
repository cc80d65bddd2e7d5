/*
 * Checks how the game ends when started for a window: refused command lines and content, a
 * screenshot without a display, a scene that cannot start, and the message box for players without
 * a terminal. Most cases fail before a window opens and so need no display; the two WindowRun
 * tests do open one and skip where that is impossible. The tables expand "{data}" and "{dir}" to
 * scratch folders, run the binary and compare status and stderr. The box is observed through its
 * echo switch, which prints what it would show.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/PlantedStore.h"

namespace Bellhop::Testing {
namespace {

// One command line, or one content folder, that a window run must refuse with status 2.
struct BadWindowUsage {
    const char* name;
    std::vector<std::string> args;
    // A part of the line on stderr that must name what is wrong. Paths in it start below the
    // scratch folder, whose own name changes from run to run.
    const char* mentions;
    // Written into a fresh folder that "{dir}" in `args` names.
    std::vector<std::pair<std::string, std::string>> files = {};
};

void PrintTo(const BadWindowUsage& row, std::ostream* out) {
    *out << row.name;
}

class WindowBadUsageTest : public ::testing::TestWithParam<BadWindowUsage> {};

// Checked before any window opens, so these run anywhere.
TEST_P(WindowBadUsageTest, ExitsWithTwoAndSaysWhatToFix) {
    ScratchFolder data;
    ScratchFolder dir;
    for (const auto& [relative, text] : GetParam().files) {
        std::filesystem::create_directories((dir / relative).parent_path());
        ScratchFolder::Write(dir / relative, text);
    }
    std::vector<std::string> args{"--data-dir", data.Path().string()};
    // Taken by value because the marks are replaced in place. The first "{data}" and the first
    // "{dir}" of an argument are expanded; "{data}/no/such/x.png" thus points into the run's own
    // data folder, where no such folder exists.
    for (std::string arg : GetParam().args) {
        if (const std::size_t at = arg.find("{data}"); at != std::string::npos)
            arg.replace(at, 6, data.Path().string());
        if (const std::size_t at = arg.find("{dir}"); at != std::string::npos)
            arg.replace(at, 5, dir.Path().string());
        args.push_back(arg);
    }
    ProcessResult result = RunBellhopProcess(args);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find(GetParam().mentions), std::string::npos) << result.err;
    // The first newline must also be the last character, so a second line or a missing newline
    // fails. Empty output is caught by the check above, which looks for the expected text.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    // A bad command line is refused before the data folder is touched; a bad
    // content folder is found once the game has opened its store.
    if (GetParam().files.empty()) {
        EXPECT_EQ(data.Entries(), std::vector<std::string>{}) << "a refused run created files";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBadUsageTest,
    ::testing::Values(
        BadWindowUsage{"SizeWithoutX", {"--size", "800"}, "WIDTHxHEIGHT"},
        BadWindowUsage{"SizeTooSmall", {"--size", "10x10"}, "from 64"},
        BadWindowUsage{"SizeNotNumbers", {"--size", "wide x tall"}, "--size"},
        BadWindowUsage{"SizeNegative", {"--size", "-800x600"}, "--size"},
        BadWindowUsage{"EmptyScreenshot", {"--screenshot", ""}, "PNG"},
        BadWindowUsage{"ScreenshotIntoAMissingFolder",
                       {"--screenshot", "{data}/no/such/x.png"},
                       "no/such\" does not exist"},
        BadWindowUsage{"ScreenshotNamesAMissingFolder",
                       {"--screenshot", "{data}/some/dir/"},
                       "not the folder"},
        BadWindowUsage{"ScreenshotNamesAFolder", {"--screenshot", "{data}"}, "not the folder"},
        BadWindowUsage{"ScreenshotHeadless",
                       {"--headless", "--frames", "5", "--screenshot", "a.png"},
                       "window"},
        BadWindowUsage{"StatsHeadless", {"--headless", "--frames", "5", "--stats"}, "window"},
        BadWindowUsage{"LayoutWithoutScreenshot",
                       {"--dump-layout", "{data}/l.json"},
                       "--dump-layout goes with --screenshot"},
        BadWindowUsage{"LayoutIntoAMissingFolder",
                       {"--screenshot", "{data}/shot.png", "--dump-layout", "{data}/no/l.json"},
                       "no\" does not exist"},
        BadWindowUsage{"StatsWithPrintPaths", {"--stats", "--print-paths"}, "--stats"},
        BadWindowUsage{
            "GameSceneWithoutBootstrap",
            {"--content", "{dir}/content"},
            "content/scenes/game.json: build index 1 needs an active Bootstrap",
            {{"content/build.json", R"({"scenes": ["scenes/start.json", "scenes/game.json"]})"},
             {"content/scenes/start.json",
              R"({"objects": [{"name": "Init", "components": [{"type": "Init"}]}]})"},
             {"content/scenes/game.json", R"({"objects": [{"name": "Hotel"}]})"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Without a display SDL falls back to rendering off screen; on the way the
// libraries it probes must not print their chatter as errors.
TEST(WindowRun, AScreenshotWithoutADisplayWritesNoErrorAndPrivateFiles) {
    ScratchFolder data;
    const std::filesystem::path shot = data / "shot.png";
    // Empty variables hide any display of the machine the test runs on, so the result does not
    // depend on where it is started.
    ProcessResult run = RunProcess(
        {BELLHOP_BINARY, "--data-dir", data.Path().string(), "--screenshot", shot.string(),
         "--frames", "3", "--size", "320x240"},
        {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "ASAN_OPTIONS=detect_leaks=0"});
    // Skips only for status 1 with a message about the window or OpenGL. Any other failure, a
    // crash among them, reaches the assertion below.
    if (run.status == 1 && (run.err.find("cannot open a window") != std::string::npos ||
                            run.err.find("OpenGL") != std::string::npos)) {
        GTEST_SKIP() << "no off-screen rendering here: " << run.err;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    for (const char* file : {"state/imgui.ini", "state/bellhop.log"}) {
        // symlink_status does not follow links, so the permissions are those of the entry itself.
        // A file that was not written has unknown permissions and fails too.
        EXPECT_EQ(std::filesystem::symlink_status(data / file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    }
}

// A window run ends like a headless one when its scene cannot start; this one
// needs a display (xvfb-run stands in for one).
TEST(WindowRun, ASceneThatCannotStartEndsTheRunWithTwo) {
    const char* display = std::getenv("DISPLAY");
    const bool hasDisplay = display && *display;
    // The shell returns 0 when it finds xvfb-run on the PATH.
    if (!hasDisplay && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no display: DISPLAY is unset and xvfb-run is missing";
    ScratchFolder data;
    ScratchFolder dir;
    // The scene is well formed and loads, but its Bootstrap finds no PlayerData at Start. The
    // error therefore comes later than the one for a malformed file.
    ScratchFolder::Write(
        dir / "nostart.json",
        R"({"objects": [{"name": "Game", "components": [{"type": "Bootstrap"}]}]})");
    std::vector<std::string> argv;
    // -a lets xvfb-run pick a free display number, so tests can run side by side. -s hands the
    // screen size and depth to the server.
    if (!hasDisplay)
        argv = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
    for (const std::string& a :
         {std::string(BELLHOP_BINARY), std::string("--data-dir"), data.Path().string(),
          std::string("--scene"), (dir / "nostart.json").string(), std::string("--frames"),
          std::string("20")}) {
        argv.push_back(a);
    }
    // The display library keeps memory until exit on purpose.
    ProcessResult run = RunProcess(argv, {"ASAN_OPTIONS=detect_leaks=0"});
    // Has to come before the status check, as a machine without a usable window also ends with a
    // nonzero status.
    if (run.status == 1 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no window could be opened here: " << run.err;
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("nostart.json: the scene cannot start: Start: no PlayerData to inject"),
              std::string::npos)
        << run.err;
}

// An error that stops the game at start, with or without the message box a
// player without a terminal needs. The box's switch is "echo": what it would
// show goes to stderr, so no run waits for a click. The broken content and
// the store are met before any window opens.
enum class DataFolder { Fresh, NewerStore, InUse };

// One failing start and whether a box must go with it. The environment decides if a box is
// possible; `folder` tells the test what state to put the data folder in.
struct StartupBox {
    const char* name;
    std::vector<std::string> args;  // "{data}" stands for the scratch folder
    std::vector<std::string> environment;
    DataFolder folder;
    // Whether the box is expected. When false, its text must not appear on stderr at all.
    bool box;
    const char* mentions;
};

void PrintTo(const StartupBox& row, std::ostream* out) {
    *out << row.name;
}

class StartupErrorBox : public ::testing::TestWithParam<StartupBox> {};

TEST_P(StartupErrorBox, ShowsTheSameLineAndTheLogOnlyWithoutATerminal) {
    const StartupBox& row = GetParam();
    ScratchFolder data;
    std::filesystem::create_directory(data / "content");
    // Written for every row but read only by those that pass --content "{data}/content". It lies
    // outside the run's data folder, which is the subfolder "run".
    ScratchFolder::Write(data / "content/build.json", "{\"scenes\": [");
    const std::filesystem::path folder = data / "run";
    std::filesystem::create_directory(folder);
    if (row.folder == DataFolder::NewerStore) {
        PlantedStore::Database(folder / "progress.db",
                               PlantedStore::OurStamp(3) + PlantedStore::kEntriesTable);
    }
    // Held as a running game holds it.
    const int lock = open((folder / "bellhop.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    // Every row leaves a lock file behind, but only this one holds the lock, so the file alone
    // must not count as a running game. flock belongs to this open file: another open of the same
    // path finds it taken, and O_CLOEXEC keeps the child from inheriting it. LOCK_NB makes a lock
    // that is already held fail at once instead of blocking the test.
    if (row.folder == DataFolder::InUse) {
        ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    }
    std::vector<std::string> args{"--data-dir", folder.string()};
    for (std::string arg : row.args) {
        if (const std::size_t at = arg.find("{data}"); at != std::string::npos)
            arg.replace(at, 6, data.Path().string());
        args.push_back(arg);
    }
    ProcessResult run = RunBellhopProcess(args, row.environment);
    // Closing gives up the lock, so it must wait until the game has ended.
    close(lock);
    EXPECT_EQ(run.status, 2) << run.err;
    // Has to stop the test, since the substr below counts on these 9 characters being there.
    ASSERT_TRUE(run.err.starts_with("bellhop: ")) << run.err;
    // Cuts out the text between the prefix and the first newline: in "bellhop: abc\n" the newline
    // is at 12, so 3 characters from 9 on give "abc". The box and the log are compared with this
    // same text.
    const std::string line = run.err.substr(9, run.err.find('\n') - 9);
    EXPECT_NE(line.find(row.mentions), std::string::npos) << run.err;
    const std::size_t box = run.err.find("bellhop: message box: Bellhop cannot start: ");
    if (!row.box) {
        EXPECT_EQ(box, std::string::npos) << run.err;
        return;
    }
    ASSERT_NE(box, std::string::npos) << run.err;
    // The search starts at the box, so the plain error line before it cannot satisfy the check.
    EXPECT_NE(run.err.find(line + " | The log: " + (folder / "state/bellhop.log").string(), box),
              std::string::npos)
        << "the box says the same line and where the log is: " << run.err;
    // A folder in use keeps its log to the game that holds it.
    if (row.folder != DataFolder::InUse) {
        // Checks the log file itself, because the box sends the player there. The text must be the
        // same as on stderr.
        EXPECT_NE(ScratchFolder::Read(folder / "state/bellhop.log").find("error: " + line),
                  std::string::npos)
            << "the log keeps the line the box showed";
    }
}

// Naming a display makes a box possible. No server has to answer at :99, because these errors come
// before a window opens and echo prints the box instead of showing it.
const std::vector<std::string> kNoTerminal{"DISPLAY=:99", "BELLHOP_MESSAGE_BOX=echo"};
const std::vector<std::string> kBrokenContent{"--content", "{data}/content"};

// The rows without a box each change one thing against BrokenContent: the mode (headless or
// screenshot), the display variables or the switch. Their error is the same malformed build list,
// so a missing box can only come from that one change.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupErrorBox,
    ::testing::Values(StartupBox{"BrokenContent", kBrokenContent, kNoTerminal, DataFolder::Fresh,
                                 true, "content/build.json: malformed JSON"},
                      StartupBox{"StoreFromANewerVersion",
                                 {},
                                 kNoTerminal,
                                 DataFolder::NewerStore,
                                 true,
                                 "this build reads version 1"},
                      StartupBox{"DataFolderInUse",
                                 {},
                                 kNoTerminal,
                                 DataFolder::InUse,
                                 true,
                                 "a game is running on the data folder"},
                      StartupBox{"HeadlessNeverShowsOne",
                                 {"--headless", "--frames", "3", "--content", "{data}/content"},
                                 kNoTerminal,
                                 DataFolder::Fresh,
                                 false,
                                 "malformed JSON"},
                      StartupBox{"ScreenshotNeverShowsOne",
                                 {"--screenshot", "{data}/shot.png", "--content", "{data}/content"},
                                 kNoTerminal,
                                 DataFolder::Fresh,
                                 false,
                                 "malformed JSON"},
                      StartupBox{"NoDisplayNoBox",
                                 kBrokenContent,
                                 {"DISPLAY=", "WAYLAND_DISPLAY=", "BELLHOP_MESSAGE_BOX=echo"},
                                 DataFolder::Fresh,
                                 false,
                                 "malformed JSON"},
                      StartupBox{"SwitchedOff",
                                 kBrokenContent,
                                 {"DISPLAY=:99", "BELLHOP_MESSAGE_BOX=off"},
                                 DataFolder::Fresh,
                                 false,
                                 "malformed JSON"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
