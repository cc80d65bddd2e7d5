#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/replay/ReplayFixture.h"

namespace Bellhop::Testing {
namespace {

// Frames of a stick held still: how many, horizontal, vertical.
struct Hold {
    int frames;
    float horizontal;
    float vertical;
};

// A replay file of a player who holds the stick as `holds` says, at the
// headless frame time, from a fresh store.
std::string ScriptedReplay(std::uint32_t seed, const std::vector<Hold>& holds) {
    std::string text = R"({"bellhop_replay":1,"developer_mode":false,"scene":null,"seed":)" +
                       std::to_string(seed) + R"(,"store":{},"version":")" + BELLHOP_VERSION +
                       "\"}\n";
    int frames = 0;
    for (const Hold& hold : holds) {
        for (int i = 0; i < hold.frames; ++i, ++frames) {
            text += "[0.016666668," + nlohmann::json(hold.horizontal).dump() + "," +
                    nlohmann::json(hold.vertical).dump() + "]\n";
        }
    }
    return text + "{\"end\":" + std::to_string(frames) + "}\n";
}

// From the avatar's start: up, left onto the pile of ingots, right to the
// hall, whose purchase opens the first hotel part.
const std::vector<Hold> kToTheHall = {
    {30, 0.0f, 1.0f}, {24, -1.0f, 0.0f}, {30, 0.0f, 0.0f}, {60, 1.0f, 0.0f}, {60, 0.0f, 0.0f}};

class SessionReplay : public ::testing::Test {
protected:
    std::filesystem::path Script(const std::string& name, std::uint32_t seed,
                                 const std::vector<Hold>& holds) {
        const std::filesystem::path file = files / name;
        ScratchFolder::Write(file, ScriptedReplay(seed, holds));
        return file;
    }
    ScratchFolder files;
};

TEST_F(SessionReplay, AScriptedStickOpensTheHallTheSameWayEveryTime) {
    const std::filesystem::path replay = Script("hall.replay", 11, kToTheHall);
    ScratchFolder first;
    ScratchFolder second;
    Replay(replay, first.Path());
    Replay(replay, second.Path());
    const RunOutcome a = OutcomeOf(first.Path());
    const RunOutcome b = OutcomeOf(second.Path());
    EXPECT_EQ(a.store, b.store);
    EXPECT_EQ(a.analytics, b.analytics);
    const std::vector<std::string> events = EventNames(a.analytics);
    EXPECT_NE(std::find(events.begin(), events.end(), "tutorial_step1_hall_open"), events.end())
        << "the script missed the hall: " << a.analytics;
}

// A recording empties its file first: pointed at the store (or another file
// the game keeps), it would wipe the progress.
TEST(Recording, IntoTheGamesOwnFilesIsRefusedAndTheProgressKept) {
    for (const char* own : {"progress.db", "analytics.jsonl", "state/bellhop.log"}) {
        ScratchFolder data;
        const ProcessResult first =
            RunBellhopProcess({"--headless", "--frames", "3", "--data-dir", data.Path().string()});
        ASSERT_EQ(first.status, 0) << first.err;
        const RunOutcome before = OutcomeOf(data.Path());
        const ProcessResult refused =
            RunBellhopProcess({"--headless", "--frames", "3", "--data-dir", data.Path().string(),
                               "--record", (data / own).string()});
        EXPECT_EQ(refused.status, 2) << own;
        EXPECT_NE(refused.err.find("is the game's own"), std::string::npos) << refused.err;
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
        const RunOutcome after = OutcomeOf(data.Path());
        EXPECT_EQ(after.store, before.store) << own;
        EXPECT_EQ(after.analytics, before.analytics) << own;
    }
}

}  // namespace
}  // namespace Bellhop::Testing
