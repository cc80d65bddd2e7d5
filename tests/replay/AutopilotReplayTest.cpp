/*
 * Plays the tutorial twice with the autopilot and the same arguments, recording the first run,
 * then replays the recording and compares all three outcomes. Stored values and analytics must
 * match between the runs, and the event list must end with the tutorial's completion.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/replay/ReplayFixture.h"

namespace Bellhop::Testing {
namespace {

// The autopilot's first session, recorded, and the same seed once more: the
// game repeats exactly, and the recording plays back to the same end without
// the autopilot.
TEST(AutopilotReplay, ARecordedTutorialRepeatsWithTheSeedAndReplaysToTheSameEnd) {
    if (!HasAutopilot())
        GTEST_SKIP() << "this build has no autopilot (--bot)";
    // A folder per run, so that no run starts from values another one saved.
    ScratchFolder recorded;
    ScratchFolder again;
    ScratchFolder replayed;
    ScratchFolder files;
    const std::filesystem::path replay = files / "tutorial.replay";
    const BotRun first = PlayWithAutopilot(recorded.Path(), "tutorial_completed", 9, "900",
                                           {"--record", replay.string()});
    // Stops here if the run failed, since its recording and saved data are what the rest compares
    // against.
    ASSERT_EQ(first.process.status, 0) << first.process.err;
    const BotRun second = PlayWithAutopilot(again.Path(), "tutorial_completed", 9, "900");
    ASSERT_EQ(second.process.status, 0) << second.process.err;
    Replay(replay, replayed.Path());

    const RunOutcome a = OutcomeOf(recorded.Path());
    const RunOutcome b = OutcomeOf(again.Path());
    const RunOutcome c = OutcomeOf(replayed.Path());
    EXPECT_EQ(b.store, a.store) << "the same seed played another game";
    EXPECT_EQ(b.analytics, a.analytics) << "the same seed played another game";
    EXPECT_EQ(c.store, a.store) << "the replay ended elsewhere";
    EXPECT_EQ(c.analytics, a.analytics) << "the replay ended elsewhere";
    const std::vector<std::string> events = EventNames(a.analytics);
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "tutorial_completed");
}

}  // namespace
}  // namespace Bellhop::Testing
