/*
 * Checks how many seconds of absence the hotel is run for at launch. Each row fills an empty
 * in-memory store, and the test asks AwayPlan for the seconds at a fixed current time, so no real
 * clock is involved. Most rows start from a hotel that qualifies, with its tutorial done and a
 * host hired, and then change one thing. The result is the time since the last run, limited to
 * 7200, or 0 when a condition fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "engine/storage/MemoryKeyValueStore.h"
#include "framework/StoreKeys.h"
#include "services/AwayPlan.h"
#include "tests/support/PastTutorialStore.h"

namespace Bellhop::Testing {
namespace {

// Small enough for a 32-bit int, even with the 600 added by one row, so the cast in HotelWithHost
// keeps its value.
constexpr std::int64_t kNow = 1'766'620'800;

// A hotel past its tutorial with the host hired, last run at `lastRun`.
void HotelWithHost(Velmor::KeyValueStore& store, std::int64_t lastRun) {
    PastTutorialStore{.rooms = 3, .parts = 1, .kitchen = true, .restroom = true}.WriteTo(store);
    store.SetInt("HostWorker", 1);
    store.SetInt("HostWorkerPrice", 0);
    store.SetInt(Quorvel::kLastRunKey, static_cast<int>(lastRun));
}

// `store` is a function because each test fills a fresh store of its own; `seconds` is the
// expected answer.
struct AwayRow {
    const char* name;
    std::function<void(Velmor::KeyValueStore&)> store;
    bool earnWhileAway;
    std::int64_t seconds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of AwayRow.
// Failures then show the row's name.
void PrintTo(const AwayRow& row, std::ostream* out) {
    *out << row.name;
}

class AwayPlanRows : public ::testing::TestWithParam<AwayRow> {};

TEST_P(AwayPlanRows, RunsTheTimeAwayOnlyWhenTheHotelRunsItself) {
    Velmor::MemoryKeyValueStore store;
    GetParam().store(store);
    EXPECT_EQ(AwayPlan::SecondsToRun(store, kNow, GetParam().earnWhileAway), GetParam().seconds);
}

// The cap is tried from both sides: 30 * 3600 = 108000 seconds are cut to 7200, while exactly 7200
// pass unchanged. A last run in the future gives 0, not a negative time.
INSTANTIATE_TEST_SUITE_P(
    Rows, AwayPlanRows,
    ::testing::Values(
        AwayRow{"AnHourAway", [](auto& s) { HotelWithHost(s, kNow - 3600); }, true, 3600},
        AwayRow{"ASecondAway", [](auto& s) { HotelWithHost(s, kNow - 1); }, true, 1},
        AwayRow{"CappedAtTwoGameHours", [](auto& s) { HotelWithHost(s, kNow - 30 * 3600); }, true,
                7200},
        AwayRow{"JustAtTheCap", [](auto& s) { HotelWithHost(s, kNow - 7200); }, true, 7200},
        AwayRow{"ClockWentBack", [](auto& s) { HotelWithHost(s, kNow + 600); }, true, 0},
        AwayRow{"SameSecond", [](auto& s) { HotelWithHost(s, kNow); }, true, 0},
        AwayRow{"SettingOff", [](auto& s) { HotelWithHost(s, kNow - 3600); }, false, 0},
        AwayRow{"NeverRanBefore",
                [](auto& s) {
                    // This hotel would earn 3600, as in AnHourAway, so the 0 can come only from
                    // the missing key. The zero rows below work the same way.
                    HotelWithHost(s, kNow - 3600);
                    s.DeleteKey(Quorvel::kLastRunKey);
                },
                true, 0},
        AwayRow{"LastRunNotATimeStamp",
                [](auto& s) {
                    HotelWithHost(s, kNow - 3600);
                    s.SetString(Quorvel::kLastRunKey, "yesterday");
                },
                true, 0},
        AwayRow{"TutorialNotCompleted",
                [](auto& s) {
                    HotelWithHost(s, kNow - 3600);
                    // Written over the finished tutorial that HotelWithHost stored; the order
                    // matters, as the later write has to win.
                    PastTutorialStore{.rooms = 3, .tutorialDone = false}.WriteTo(s);
                },
                true, 0},
        AwayRow{"ProgressRecordUnreadable",
                [](auto& s) {
                    HotelWithHost(s, kNow - 3600);
                    s.SetString(Quorvel::kSaveKey, "not base64 at all");
                },
                true, 0},
        AwayRow{"NoWorkerHired",
                [](auto& s) {
                    HotelWithHost(s, kNow - 3600);
                    // The price stays at 0, which shows that a price of 0 alone does not count as
                    // a hired worker.
                    s.DeleteKey("HostWorker");
                },
                true, 0},
        AwayRow{"AWorkerHalfPaidIsNotHired",
                [](auto& s) {
                    HotelWithHost(s, kNow - 3600);
                    s.DeleteKey("HostWorker");
                    s.SetInt("HostWorkerPrice", 120);
                },
                true, 0},
        AwayRow{"TheCleanerAloneIsEnough",
                [](auto& s) {
                    // The host is taken out again, so the cleaner is the only worker left to
                    // qualify the hotel.
                    HotelWithHost(s, kNow - 60);
                    s.DeleteKey("HostWorker");
                    s.SetInt("CleanerWorker", 1);
                    s.SetInt("CleanerWorkerPrice", 0);
                },
                true, 60}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
