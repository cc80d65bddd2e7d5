/*
 * Launches the game program as a separate process and checks what a launch pays for the time since
 * the last one. The tests plant a SQLite store in a scratch folder, run the binary headless with a
 * fixed seed, and judge the outcome by exit status, the "while you were away" log line or the
 * stored money and time stamp. The wall clock keeps running meanwhile, so several time checks
 * accept a range of seconds instead of one exact value.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <string>

#include "engine/storage/SqliteKeyValueStore.h"
#include "framework/StoreKeys.h"
#include "services/AwayPlan.h"
#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/ScratchFolder.h"
#include "tests/replay/ReplayFixture.h"
#include "tests/support/PastTutorialStore.h"

namespace Bellhop::Testing {
namespace {

constexpr int kStartMoney = 500;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A hotel of four rooms with the kitchen, the restroom and the three workers,
// last run `secondsAgo` before now (none: never stamped); `change` edits it.
void PlantHotel(const std::filesystem::path& data, std::optional<std::int64_t> secondsAgo,
                const std::function<void(Velmor::KeyValueStore&)>& change = {}) {
    auto store = Velmor::SqliteKeyValueStore::Open(data / "progress.db");
    PastTutorialStore{.rooms = 3, .parts = 1, .kitchen = true, .restroom = true}.WriteTo(*store);
    store->SetInt(Quorvel::kMoneyKey, kStartMoney);
    store->SetInt(Quorvel::kStackMaximumKey, 3);
    for (const char* worker : {"HostWorker", "WaiterWorker", "CleanerWorker"}) {
        // AwayPlan counts a worker as hired only when both keys exist; the price's value plays no
        // part.
        store->SetInt(worker, 1);
        store->SetInt(std::string(worker) + Quorvel::kWorkerPriceSuffix, 0);
    }
    // Without a value the key stays missing. A negative value puts the stamp in the future, which
    // is how ClockWentBack is planted.
    if (secondsAgo)
        store->SetInt(Quorvel::kLastRunKey, static_cast<int>(Now() - *secondsAgo));
    // Runs after the planting, so an edit can override or delete what was written above.
    if (change)
        change(*store);
    store->Commit(true);
}

// Opens the file anew on each call, so it reads what the game process left there.
int Stored(const std::filesystem::path& data, const char* key) {
    return Velmor::SqliteKeyValueStore::OpenExisting(data / "progress.db")->GetInt(key);
}

// What the log line of a run for the time away says.
struct AwayLine {
    bool found = false;
    std::int64_t frames = 0;
    std::int64_t money = 0;
    std::int64_t reception = 0;
    std::int64_t kitchen = 0;
    std::int64_t restroom = 0;
};
AwayLine ReadAwayLine(const std::string& log) {
    // Groups 1 to 5 are frames, money, reception, kitchen and restroom, the order of AwayLine's
    // number fields. The game seconds and wall seconds are matched but not captured.
    static const std::regex line(
        R"(while you were away: \d+ game seconds \((\d+) frames\) in [\d.]+ wall seconds, )"
        R"(money ([+-][\d,]+) \(reception ([+-][\d,]+), kitchen ([+-][\d,]+), )"
        R"(restroom ([+-][\d,]+)\))");
    std::smatch match;
    // Without the line, `found` is false and the amounts are 0.
    if (!std::regex_search(log, match, line))
        return {};
    // std::stoll accepts a sign but stops at a comma, so the commas go first: "+1,234" becomes
    // 1234.
    const auto amount = [&](int group) {
        std::string text = match[group];
        std::erase(text, ',');
        return std::stoll(text);
    };
    return {true, amount(1), amount(2), amount(3), amount(4), amount(5)};
}

ProcessResult Launch(const std::filesystem::path& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--away",     "--seed",
                                  "5",          "--data-dir", data.string()};
    // The one-frame limit is only a default for an empty list; a caller with its own arguments has
    // to pass --frames itself.
    if (extra.empty())
        extra = {"--frames", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunBellhopProcess(args);
}

// The time away runs one physics step (0.02 s) a frame.
constexpr std::int64_t kAwayFramesPerSecond = 50;

// Pays one hotel for its time away, plays an identical one for as many frames, and expects the
// same money in both stores.
TEST(AwayRun, PaysWhatTheSameHotelEarnsRunHeadlessForTheSameTime) {
    constexpr std::int64_t kAway = 90;
    ScratchFolder away;
    ScratchFolder played;
    // Read before planting, so the seconds from here to the end of the relaunch cover any delay
    // before the game reads the stamp.
    const std::int64_t planted = Now();
    PlantHotel(away.Path(), kAway);
    PlantHotel(played.Path(), std::nullopt);
    const std::int64_t launched = Now();

    const ProcessResult relaunch = Launch(away.Path());
    const std::int64_t relaunchEnded = Now();
    ASSERT_EQ(relaunch.status, 0) << relaunch.err;
    const AwayLine line = ReadAwayLine(relaunch.err);
    // Stops here if there is no line, since the figures below would all be 0.
    ASSERT_TRUE(line.found) << relaunch.err;
    // The clock may tick between planting and the game reading the stamp.
    EXPECT_GE(line.frames, kAway * kAwayFramesPerSecond);
    // With 90 s away and 2 s from planting to the end, the limit is (90 + 2 + 1) * 50 = 4650
    // frames; the lower bound is 4500.
    EXPECT_LE(line.frames, (kAway + relaunchEnded - planted + 1) * kAwayFramesPerSecond);
    EXPECT_GT(line.money, 0) << "three workers earned nothing in " << kAway << " s";
    EXPECT_GT(line.reception, 0) << relaunch.err;
    EXPECT_EQ(line.reception + line.kitchen + line.restroom, line.money)
        << "nobody buys anything while away, so the sources add up to the money: " << relaunch.err;

    // Uses the frame count the relaunch reported, not 90 * 50, so a clock tick before that launch
    // cannot make the two runs differ in length.
    const ProcessResult headless =
        RunBellhopProcess({"--headless", "--seed", "5", "--data-dir", played.Path().string(),
                           "--frames", std::to_string(line.frames), "--frame-seconds", "0.02"});
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_FALSE(ReadAwayLine(headless.err).found) << "a store never stamped has no time away";
    EXPECT_EQ(Stored(away.Path(), Quorvel::kMoneyKey), Stored(played.Path(), Quorvel::kMoneyKey));
    EXPECT_EQ(Stored(away.Path(), Quorvel::kMoneyKey), kStartMoney + line.money);
    // The planted stamp lay about 90 s before the launch, so this holds only if the relaunch wrote
    // a new one.
    EXPECT_GE(Stored(away.Path(), Quorvel::kLastRunKey), launched)
        << "the relaunch stamps when it ran";

    // Only the seconds since the relaunch ended are away now (the headless run
    // between takes a while on a loaded machine), not the 90 s again.
    const std::int64_t sinceRelaunch = Now() - relaunchEnded;
    const ProcessResult again = Launch(away.Path());
    ASSERT_EQ(again.status, 0) << again.err;
    // If 10 s have passed, up to 600 frames are accepted, far fewer than the first run's 4500. A
    // log without the line reads as 0 frames and passes too.
    EXPECT_LE(ReadAwayLine(again.err).frames, (sinceRelaunch + 2) * kAwayFramesPerSecond)
        << "the time away is paid once";
}

TEST(AwayRun, ARunKilledHalfWayLeavesOnlyTheRestToPay) {
    ScratchFolder data;
    // Three hours are one more than the cap: 10800 - 7200 = 3600 s go unpaid, which is the 3600 in
    // the script and in the check on the stamp.
    PlantHotel(data.Path(), 3 * 3600);
    // Read back from the store because PlantHotel takes its own clock reading.
    const int planted = Stored(data.Path(), Quorvel::kLastRunKey);
    // Killed once the run has paid a few game seconds (the store's stamp moved
    // past the hour beyond the cap), long before the two game hours end.
    const char* kKillOncePaid = R"(
        "$1" --headless --away --frames 1 --seed 5 --data-dir "$2" & game=$!
        paid=$(($3 + 3600 + 5))
        for i in $(seq 1200); do
            stamp=$(sqlite3 -cmd ".timeout 2000" "$2/progress.db" \
                    "SELECT value FROM entries WHERE key = 'LastRun'" 2>/dev/null)
            [ -n "$stamp" ] && [ "$stamp" -ge "$paid" ] && break
            kill -0 $game 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL $game
        wait $game)";
    // The word after the script becomes $0, so the binary is $1, the data folder $2 and the
    // planted stamp $3. The script polls up to 1200 times with 0.05 s pauses, so a stamp that
    // never moves cannot hang the test.
    const ProcessResult killed = RunProcess({"sh", "-c", kKillOncePaid, "sh", BELLHOP_BINARY,
                                             data.Path().string(), std::to_string(planted)});
    // `wait` comes last, so its status is the script's: non-zero for a killed game, 0 for one that
    // had already ended normally.
    ASSERT_NE(killed.status, 0) << "the run finished before the kill: " << killed.err;
    auto store = Velmor::SqliteKeyValueStore::OpenExisting(data / "progress.db");
    const int paidUpTo = store->GetInt(Quorvel::kLastRunKey);
    EXPECT_GT(paidUpTo, planted + 3600)
        << "the time past the cap is never paid, and some of the rest was";
    // Not strictly greater, since the few seconds paid before the kill may not have earned
    // anything yet.
    EXPECT_GE(store->GetInt(Quorvel::kMoneyKey), kStartMoney);
    // Asks the plan directly what the next launch would owe. A stamp at planted + 3605 read at
    // planted + 10802 leaves 7197 s, just under the cap. The result would be 0 if the progress
    // record or the worker keys had not survived the kill.
    const std::int64_t rest = AwayPlan::SecondsToRun(*store, Now(), true);
    EXPECT_GT(rest, 0);
    EXPECT_LT(rest, AwayPlan::kMaxSeconds) << "what was paid before the kill is not paid again";
}

// One launch that owes nothing: how long ago the hotel last ran, and the edit that rules out
// payment.
struct QuietRow {
    const char* name;
    std::optional<std::int64_t> secondsAgo;
    std::function<void(Velmor::KeyValueStore&)> change;
    std::vector<std::string> extra = {};
};

// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const QuietRow& row, std::ostream* out) {
    *out << row.name;
}

class QuietLaunch : public ::testing::TestWithParam<QuietRow> {};

TEST_P(QuietLaunch, RunsNothingAndSaysNothing) {
    ScratchFolder data;
    PlantHotel(data.Path(), GetParam().secondsAgo, GetParam().change);
    // Launch drops its own frame limit once it is given arguments, so the limit is repeated here.
    std::vector<std::string> extra{"--frames", "1"};
    extra.insert(extra.end(), GetParam().extra.begin(), GetParam().extra.end());
    const ProcessResult run = Launch(data.Path(), extra);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("while you were away"), std::string::npos) << run.err;
    EXPECT_EQ(Stored(data.Path(), Quorvel::kMoneyKey), kStartMoney);
    // Five seconds of slack for the time between the stamp and this check; the rows planted 600 s
    // back fail it if their stamp is left unchanged.
    EXPECT_GE(Stored(data.Path(), Quorvel::kLastRunKey), Now() - 5) << "every run stamps the time";
    // Matters for ClockWentBack, whose planted stamp lies an hour ahead and would exceed this
    // bound if it were kept.
    EXPECT_LE(Stored(data.Path(), Quorvel::kLastRunKey), Now());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QuietLaunch,
    ::testing::Values(
        QuietRow{"ClockWentBack", -3600, {}},
        QuietRow{"BeforeTheTutorialIsCompleted", 600,
                 [](Velmor::KeyValueStore& store) {
                     PastTutorialStore{.rooms = 3, .tutorialDone = false}.WriteTo(store);
                 }},
        QuietRow{"WithoutAWorker", 600,
                 [](Velmor::KeyValueStore& store) {
                     // Removes the IDs but not the price keys, so AnyWorkerHired meets the suffix
                     // and still has to reject each one for lack of its ID.
                     for (const char* worker : {"HostWorker", "WaiterWorker", "CleanerWorker"})
                         store.DeleteKey(worker);
                 }}),
    [](const auto& row) { return std::string(row.param.name); });

// Leaves out --away on a hotel that would otherwise be owed 600 s, and expects both stamp and
// money untouched.
TEST(AwayRun, AHeadlessRunLeavesTheClockAloneUnlessAsked) {
    ScratchFolder data;
    PlantHotel(data.Path(), 600);
    const int planted = Stored(data.Path(), Quorvel::kLastRunKey);
    const ProcessResult run = RunBellhopProcess(
        {"--headless", "--frames", "1", "--seed", "5", "--data-dir", data.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(ReadAwayLine(run.err).found) << "a headless run repeats exactly: " << run.err;
    EXPECT_EQ(Stored(data.Path(), Quorvel::kLastRunKey), planted);
    EXPECT_EQ(Stored(data.Path(), Quorvel::kMoneyKey), kStartMoney);
}

// Records a session that begins with time away, then replays it into a folder where no hotel was
// planted.
TEST(AwayRun, AReplayRunsTheTimeAwayAgain) {
    ScratchFolder session;
    ScratchFolder replayed;
    ScratchFolder files;
    PlantHotel(session.Path(), 40);
    const std::filesystem::path replay = files / "away.replay";
    const ProcessResult recorded =
        Launch(session.Path(), {"--frames", "30", "--record", replay.string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_TRUE(ReadAwayLine(recorded.err).found) << recorded.err;
    const std::string text = ScratchFolder::Read(replay);
    // The recording's first line is a JSON header, so only the text up to the first line break is
    // parsed.
    const nlohmann::json header = nlohmann::json::parse(text.substr(0, text.find('\n')));
    EXPECT_EQ(header["away"]["frames"], ReadAwayLine(recorded.err).frames) << header;

    Replay(replay, replayed.Path());
    EXPECT_EQ(OutcomeOf(replayed.Path()).store, OutcomeOf(session.Path()).store)
        << "the replay ends with the session's money and time stamps";
    // Rules out two stores that agree merely because neither earned anything.
    EXPECT_GT(Stored(replayed.Path(), Quorvel::kMoneyKey), kStartMoney);
}

}  // namespace
}  // namespace Bellhop::Testing
