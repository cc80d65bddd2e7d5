#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/replay/ReplayFixture.h"

// The whole game played by the autopilot: minutes each under the sanitizers,
// so these carry the ctest label "e2e" (scripts/test runs them).
namespace Bellhop::Testing {
namespace {

constexpr const char* kMaxGameSeconds = "3600";

// What a player owns: every key but those the frames of any run move (the
// carry count starts at 0, money comes and goes while workers play on).
nlohmann::json Owned(const nlohmann::json& saved) {
    nlohmann::json owned = saved["keys"];
    for (const char* key : {"StackCount", "Money", "RoomTrashed"})
        owned.erase(key);
    for (auto it = owned.begin(); it != owned.end();) {
        // What is left to pay for a worker moves while one is being paid.
        if (it.key().ends_with("Price"))
            it = owned.erase(it);
        else
            ++it;
    }
    return {{"keys", owned}, {"record", saved["record"]}};
}

// Two complete games with one seed end alike; the recorded one replays
// headless to the same end; and a relaunch over its folder opens with
// everything owned still owned, which the autopilot sees at once.
TEST(EndToEndReplay, TheWholeGameRepeatsReplaysAndSurvivesARelaunch) {
    if (!HasAutopilot())
        GTEST_SKIP() << "this build has no autopilot (--bot)";
    ScratchFolder recorded;
    ScratchFolder again;
    ScratchFolder replayed;
    ScratchFolder files;
    const std::filesystem::path replay = files / "game.replay";
    const BotRun first = PlayWithAutopilot(recorded.Path(), "complete", 4, kMaxGameSeconds,
                                           {"--record", replay.string()});
    ASSERT_EQ(first.process.status, 0) << first.process.err << first.report.dump();
    const BotRun second = PlayWithAutopilot(again.Path(), "complete", 4, kMaxGameSeconds);
    ASSERT_EQ(second.process.status, 0) << second.process.err;
    Replay(replay, replayed.Path());

    const RunOutcome a = OutcomeOf(recorded.Path());
    EXPECT_EQ(OutcomeOf(again.Path()).store, a.store) << "the same seed played another game";
    EXPECT_EQ(OutcomeOf(again.Path()).analytics, a.analytics);
    EXPECT_EQ(OutcomeOf(replayed.Path()).store, a.store) << "the replay ended elsewhere";
    EXPECT_EQ(OutcomeOf(replayed.Path()).analytics, a.analytics);

    const BotRun relaunch = PlayWithAutopilot(recorded.Path(), "complete", 4, "30");
    ASSERT_EQ(relaunch.process.status, 0)
        << "the relaunched hotel is not complete: " << relaunch.process.err
        << relaunch.report.dump();
    EXPECT_EQ(relaunch.report["hotel"], first.report["hotel"]);
    const nlohmann::json after = nlohmann::json::parse(OutcomeOf(recorded.Path()).store);
    EXPECT_EQ(Owned(after), Owned(nlohmann::json::parse(a.store)));
}

}  // namespace
}  // namespace Bellhop::Testing
