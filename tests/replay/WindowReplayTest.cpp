#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/replay/ReplayFixture.h"
#include "tests/support/WindowTools.h"

namespace Bellhop::Testing {
namespace {

// A player at the keyboard of a window on a virtual display: up to the pile of
// ingots, left onto it, then right to the hall; the game is ended as a window
// manager would (SDL takes SIGTERM as a quit).
constexpr const char* kPlayer = R"(
game=$1; data=$2; replay=$3
"$game" --data-dir "$data" --record "$replay" --size 320x240 &
pid=$!
win=$(timeout 60 xdotool search --sync --onlyvisible --name Bellhop | head -n 1)
if [ -z "$win" ]; then kill -KILL $pid; echo "no window" >&2; exit 3; fi
xdotool windowfocus --sync "$win"
sleep 1
xdotool keydown w; sleep 0.5; xdotool keyup w
xdotool keydown a; sleep 0.4; xdotool keyup a
sleep 0.5
xdotool keydown d; sleep 1.0; xdotool keyup d
sleep 1
kill -TERM $pid
wait $pid
)";

// The autopilot's attract mode in a window, for a few hundred frames.
constexpr const char* kAttractMode = R"(
exec "$1" --data-dir "$2" --record "$3" --size 320x240 --bot --frames 400
)";

// Runs `script` (sh, with the game, the data folder and the replay file as $1
// $2 $3) on a virtual display. False when no window could be opened here.
bool PlayInAWindow(const char* script, const std::filesystem::path& data,
                   const std::filesystem::path& replay) {
    // The display library keeps memory until exit on purpose.
    const ProcessResult played =
        RunProcess({"xvfb-run", "-a", "-s", "-screen 0 640x480x24", "sh", "-c", script, "sh",
                    BELLHOP_BINARY, data.string(), replay.string()},
                   {"ASAN_OPTIONS=detect_leaks=0"});
    if (played.status == 1 && played.err.find("cannot open a window") != std::string::npos)
        return false;
    EXPECT_EQ(played.status, 0) << played.err;
    return true;
}

// The frame times of a window run are the display's and the machine's; played
// back headless with those times and the recorded keys, the game must end in
// the very same place.
TEST(WindowReplay, APlayersWindowSessionReplaysHeadlessToTheSameStoreAndAnalytics) {
    if (const std::string why = MissingWindowTools(); !why.empty())
        GTEST_SKIP() << why;
    ScratchFolder window;
    ScratchFolder headless;
    ScratchFolder files;
    const std::filesystem::path replay = files / "window.replay";
    if (!PlayInAWindow(kPlayer, window.Path(), replay))
        GTEST_SKIP() << "no window could be opened here";
    ASSERT_FALSE(HasFailure());

    const std::string recorded = ScratchFolder::Read(replay);
    EXPECT_NE(recorded.find("\"W\":true"), std::string::npos)
        << "the key presses never reached the window";
    EXPECT_NE(recorded.find(",0,1]"), std::string::npos) << "the stick never pointed up";

    const nlohmann::json state = Replay(replay, headless.Path());
    const RunOutcome inWindow = OutcomeOf(window.Path());
    const RunOutcome replayed = OutcomeOf(headless.Path());
    EXPECT_EQ(replayed.store, inWindow.store);
    EXPECT_EQ(replayed.analytics, inWindow.analytics);
    EXPECT_FALSE(inWindow.analytics.empty());
    const std::vector<float> player = PositionIn(state, "Player");
    EXPECT_GT(std::hypot(player[0] - 1.5f, player[1] - 0.5f), 1.0f)
        << "the avatar never left its start, so the replay proved little";
}

TEST(WindowReplay, TheAutopilotsAttractModeReplaysHeadlessToTheSameStoreAndAnalytics) {
    if (const std::string why = MissingWindowTools(); !why.empty())
        GTEST_SKIP() << why;
    ScratchFolder window;
    ScratchFolder headless;
    ScratchFolder files;
    const std::filesystem::path replay = files / "attract.replay";
    if (!PlayInAWindow(kAttractMode, window.Path(), replay))
        GTEST_SKIP() << "no window could be opened here";
    ASSERT_FALSE(HasFailure());
    Replay(replay, headless.Path());
    const RunOutcome inWindow = OutcomeOf(window.Path());
    const RunOutcome replayed = OutcomeOf(headless.Path());
    EXPECT_EQ(replayed.store, inWindow.store);
    EXPECT_EQ(replayed.analytics, inWindow.analytics);
    const std::vector<std::string> events = EventNames(inWindow.analytics);
    EXPECT_NE(std::find(events.begin(), events.end(), "tutorial_started"), events.end())
        << "the autopilot did not start the tutorial: " << inWindow.analytics;
    // Where the avatar stands after 400 frames depends on the machine's frame
    // times (it may be back near its start), so the proof that the autopilot
    // drove it is the recorded stick.
    std::istringstream lines(ScratchFolder::Read(replay));
    bool steered = false;
    for (std::string line; std::getline(lines, line) && !steered;) {
        if (line.empty() || line[0] != '[')
            continue;
        const nlohmann::json frame = nlohmann::json::parse(line);
        steered = frame[1].get<float>() != 0.0f || frame[2].get<float>() != 0.0f;
    }
    EXPECT_TRUE(steered) << "the autopilot never moved the stick";
}

}  // namespace
}  // namespace Bellhop::Testing
