#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/ScratchFolder.h"

// The whole game played headless by the autopilot, as `bellhop --bot` plays
// it, from a fresh data folder. These run for minutes under the sanitizers,
// so they carry the ctest label "e2e".
namespace {

using Bellhop::Testing::ProcessResult;
using Json = nlohmann::json;

constexpr const char* kMaxGameSeconds = "3600";

struct BotRun {
    ProcessResult process;
    Json report;
};

BotRun PlayUntil(const ScratchFolder& data, const std::string& until, const std::string& seed) {
    const std::string report = (data / "report.json").string();
    BotRun run;
    run.process = Bellhop::Testing::RunBellhopProcess(
        {"--headless", "--bot", "--until", until, "--max-game-seconds", kMaxGameSeconds, "--seed",
         seed, "--report", report, "--data-dir", data.Path().string()});
    std::ifstream file(report);
    if (file)
        run.report = Json::parse(file, nullptr, false);
    return run;
}

std::vector<std::string> EventNames(const Json& report) {
    std::vector<std::string> names;
    if (report.contains("events")) {
        for (const Json& event : report["events"])
            names.push_back(event["event"].get<std::string>());
    }
    return names;
}

std::vector<std::string> LoggedNames(const ScratchFolder& data) {
    std::vector<std::string> names;
    std::ifstream file(data / "analytics.jsonl");
    for (std::string line; std::getline(file, line);)
        names.push_back(Json::parse(line)["event"].get<std::string>());
    return names;
}

Json SaveShow(const ScratchFolder& data) {
    ProcessResult shown = Bellhop::Testing::RunBellhopProcess(
        {"save", "show", "--json", "--data-dir", data.Path().string()});
    return Json::parse(shown.out, nullptr, false);
}

// What the run logged as errors or the sanitizers reported: a play-through
// runs clean only when this is empty (an error caught by the frame loop would
// not change the exit status).
std::vector<std::string> Complaints(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("error:") || line.starts_with("critical:") ||
            line.find("runtime error:") != std::string::npos ||
            line.find("Sanitizer") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Describe(const BotRun& run) {
    return "exit " + std::to_string(run.process.status) + "\n" + run.process.err +
           (run.report.is_object() ? run.report.dump(1) : std::string("(no report)"));
}

// The first session as the catalogue gives it, and the store it leaves.
TEST(EndToEnd, TheAutopilotCompletesTheTutorialWithTheFirstSessionsEvents) {
    ScratchFolder data;
    BotRun run = PlayUntil(data, "tutorial_completed", "1");
    ASSERT_EQ(run.process.status, 0) << Describe(run);
    EXPECT_EQ(run.report["stop_reason"], "until");

    const std::vector<std::string> firstSession{
        "first_game_launch",           "tutorial_started",
        "tutorial_step1_hall_open",    "unlock_zone_1",
        "tutorial_step2_room_open",    "tutorial_step3_guest_collect",
        "tutorial_step4_guest_settle", "tutorial_step5_take_cleaner",
        "tutorial_step6_clean_room",   "tutorial_step7_turnoff_cleaner",
        "tutorial_completed"};
    EXPECT_EQ(EventNames(run.report), firstSession);
    EXPECT_EQ(LoggedNames(data), firstSession) << "analytics.jsonl holds what the report lists";
    EXPECT_EQ(run.report["tutorial_completed_seconds"], run.report["game_seconds"]);

    Json saved = SaveShow(data);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["record"]["TutorialIsCompleted"], true) << saved.dump(1);
    EXPECT_EQ(saved["record"]["HasEntered"], true);
    EXPECT_EQ(saved["record"]["RoomsOpenedCount"], 0);
    EXPECT_EQ(saved["keys"]["StackDone"], 1) << "the ingots have paid for ROOM_1";
    EXPECT_EQ(saved["keys"]["FirstOpen"], 1) << "the hall is bought";
    EXPECT_EQ(saved["keys"]["ROOM_1"], "ROOM_1");
    EXPECT_EQ(saved["keys"]["RoomTrashed"], 1);
    EXPECT_EQ(saved["keys"]["RoomsCount"], 0);
}

// Everything for sale bought, the rooms' events in order with the two zones
// where the third and the seventh room open them. In the suite's build this is
// the play-through under AddressSanitizer and UndefinedBehaviorSanitizer: it
// must run clean.
TEST(EndToEnd, TheAutopilotBuysEverythingFromAFreshFolder) {
    ScratchFolder data;
    BotRun run = PlayUntil(data, "complete", "0");
    ASSERT_EQ(run.process.status, 0) << Describe(run);
    EXPECT_EQ(Complaints(run.process.err), std::vector<std::string>{}) << run.process.err;
    EXPECT_EQ(run.report["stop_reason"], "until");
    EXPECT_EQ(run.report["complete_seconds"], run.report["game_seconds"]);

    std::vector<std::string> rooms;
    for (const std::string& name : EventNames(run.report)) {
        if (name.starts_with("unlock_room_") || name == "unlock_zone_2" || name == "unlock_zone_3")
            rooms.push_back(name);
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= 12; ++n) {
        expected.push_back("unlock_room_" + std::to_string(n));
        if (n == 3)
            expected.push_back("unlock_zone_2");
        if (n == 7)
            expected.push_back("unlock_zone_3");
    }
    EXPECT_EQ(rooms, expected);

    Json saved = SaveShow(data);
    ASSERT_TRUE(saved.is_object());
    for (int n = 1; n <= 13; ++n) {
        const std::string room = "ROOM_" + std::to_string(n);
        EXPECT_EQ(saved["keys"][room], room) << room << " is not owned";
    }
    EXPECT_EQ(saved["keys"]["Kitchen"], 1);
    EXPECT_EQ(saved["keys"]["Restroom"], 1);
    EXPECT_EQ(saved["keys"]["PART_0"], 1);
    EXPECT_EQ(saved["keys"]["PART_1"], 1);
    EXPECT_EQ(saved["record"]["RoomsOpenedCount"], 12);
    EXPECT_EQ(saved["record"]["KitchenUnlocked"], true);
    EXPECT_EQ(saved["record"]["RestroomUnlocked"], true);
    // Every worker the scene places is hired: its ID is a key (the hotel
    // summary counts them from the scene).
    const std::string hotel = run.report["hotel"].get<std::string>();
    EXPECT_NE(hotel.find("rooms 13/13, parts 2/2, kitchen, restroom"), std::string::npos) << hotel;
    const auto workers = hotel.substr(hotel.find("workers ") + 8);
    EXPECT_EQ(workers.substr(0, workers.find('/')), workers.substr(workers.find('/') + 1)) << hotel;
    if (workers.substr(0, workers.find('/')) != "0") {
        for (const char* hire : {"buy_butler", "buy_waiter", "buy_cleaner"}) {
            const std::vector<std::string> names = EventNames(run.report);
            EXPECT_EQ(std::count(names.begin(), names.end(), hire), 1) << hire;
        }
    }
    const Json& guests = run.report["guests"];
    EXPECT_GT(guests["paid"].get<int>(), 100) << guests.dump();
    EXPECT_GT(guests["fed"].get<int>(), 0) << "the autopilot feeds hungry guests";
    EXPECT_GT(guests["rested"].get<int>(), 0) << guests.dump();
    EXPECT_LE(guests["settled"].get<int>(), guests["spawned"].get<int>()) << guests.dump();

    // The hotel report's figures: every payment counted under its source.
    const Json& economy = run.report["economy"];
    ASSERT_TRUE(economy.is_object()) << "the report carries the economy figures";
    const Json& income = economy["income"];
    EXPECT_EQ(income["total"].get<int>(), income["reception"].get<int>() +
                                              income["kitchen"].get<int>() +
                                              income["restroom"].get<int>());
    EXPECT_EQ(income["reception"].get<int>(), 35 * economy["guests_served"].get<int>())
        << "each served guest pays 35 at the reception";
    EXPECT_GE(economy["guests_served"].get<int>(), guests["paid"].get<int>())
        << "the tally looks every tenth of a second and may miss a payment, never invent one";
    EXPECT_GT(income["kitchen"].get<int>(), 0);
    EXPECT_GT(income["restroom"].get<int>(), 0);
    const double seconds = run.report["game_seconds"].get<double>();
    EXPECT_NEAR(economy["samples"].get<double>(), std::min(seconds, 3600.0), 2.0)
        << "one sample per game second, an hour kept";
    EXPECT_FALSE(economy["bottleneck"]["sentence"].get<std::string>().empty());
}

// No guest or worker gets stuck on the way, whatever the rolls: the
// watchdog would stop the run (exit 1) naming it.
class EndToEndSeeds : public ::testing::TestWithParam<const char*> {};

TEST_P(EndToEndSeeds, ReachesCompleteWithNobodyStuck) {
    ScratchFolder data;
    BotRun run = PlayUntil(data, "complete", GetParam());
    EXPECT_EQ(run.process.status, 0) << Describe(run);
    EXPECT_EQ(run.report["stop_reason"], "until") << Describe(run);
    EXPECT_FALSE(run.report.contains("stuck")) << Describe(run);
    EXPECT_EQ(Complaints(run.process.err), std::vector<std::string>{}) << run.process.err;
}

INSTANTIATE_TEST_SUITE_P(Seeds, EndToEndSeeds, ::testing::Values("1", "2", "3"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             return std::string("Seed") + row.param;
                         });

}  // namespace
