/*
 * Checks the recorder's bounded ring of per-second samples, its running totals of income and
 * guests, and the chart figures worked out from them. A caller asks SampleDue() first and then
 * calls Record(), which stamps the totals so far into the sample; HotelReportFigures later takes
 * differences between samples to get amounts per minute. The last test runs the real hotel and
 * compares the recorder's books with the wallet.
 */
#include <gtest/gtest.h>

#include "economy/HotelRecorder.h"
#include "economy/HotelReportFigures.h"
#include "engine/core/World.h"
#include "tests/workers/WorkersHotelFixture.h"

namespace Bellhop::Testing {
namespace {

// Only time and money are filled in; income and guest counts are left for Record() to supply.
HotelSample At(double seconds, int money = 0) {
    HotelSample sample;
    sample.gameSeconds = seconds;
    sample.money = money;
    return sample;
}

// Money equals the sample's number, so a value read back tells which sample it is. With 25 more
// samples than fit, numbers 0 to 24 are dropped and index 0 holds 25.
TEST(HotelRecorderRingTest, KeepsTheLastHourOldestFirst) {
    HotelRecorder recorder;
    const std::size_t extra = 25;
    for (std::size_t s = 0; s < HotelRecorder::kSampleCapacity + extra; ++s)
        recorder.Record(At(static_cast<double>(s), static_cast<int>(s)));
    ASSERT_EQ(recorder.SampleCount(), HotelRecorder::kSampleCapacity)
        << "the ring is bounded: older samples make room for new ones";
    EXPECT_EQ(recorder.Sample(0).money, static_cast<int>(extra)) << "the oldest kept sample";
    EXPECT_EQ(recorder.Latest()->money,
              static_cast<int>(HotelRecorder::kSampleCapacity + extra - 1));

    // The span is measured back from the newest sample, not from the present time, and a sample
    // exactly 600 s old still counts.
    const std::vector<HotelSample> tenMinutes = recorder.Window(600.0);
    ASSERT_EQ(tenMinutes.size(), 601u) << "600 s back from the newest, both ends in";
    EXPECT_DOUBLE_EQ(tenMinutes.back().gameSeconds - tenMinutes.front().gameSeconds, 600.0);
    // A span longer than the recording returns all that is kept, and an empty recorder gives an
    // empty window.
    EXPECT_EQ(recorder.Window(1e9).size(), HotelRecorder::kSampleCapacity);
    EXPECT_TRUE(HotelRecorder{}.Window(600.0).empty());
}

// Due means that the whole second has changed since the last recorded sample, not that a full
// second has passed: 0.3 to 1.0 is only 0.7 s, yet a sample is due.
TEST(HotelRecorderRingTest, SamplesOncePerWholeGameSecond) {
    HotelRecorder recorder;
    EXPECT_TRUE(recorder.SampleDue(0.3)) << "the first call takes a sample";
    recorder.Record(At(0.3));
    EXPECT_FALSE(recorder.SampleDue(0.99));
    EXPECT_TRUE(recorder.SampleDue(1.0));
    recorder.Record(At(1.01));
    // Seconds 2 to 6 were skipped and are not filled in afterwards. One sample at 7.5 covers the
    // gap, and 7.9 is still in the same second.
    EXPECT_TRUE(recorder.SampleDue(7.5)) << "a long frame is due once";
    recorder.Record(At(7.5));
    EXPECT_FALSE(recorder.SampleDue(7.9));
}

TEST(HotelRecorderRingTest, SamplesCarryTheRunningTotals) {
    HotelRecorder recorder;
    recorder.AddIncome(IncomeSource::Reception, 35);
    recorder.CountServed();
    // A snapshot after the first payment of 35. Subtracting it at the end leaves only what came
    // later.
    const IncomeTotals before = recorder.Income();
    recorder.AddIncome(IncomeSource::Kitchen, 10);
    recorder.AddIncome(IncomeSource::Restroom, 15);
    recorder.AddIncome(IncomeSource::Reception, 35);
    recorder.CountServed();
    recorder.CountUnfed();
    // The sample passed in carries no income or guest counts, so those checked below come from the
    // recorder's own totals at this moment.
    recorder.Record(At(0.0));

    const HotelSample& sample = *recorder.Latest();
    EXPECT_EQ(sample.income[IncomeSource::Reception], 70);
    EXPECT_EQ(sample.income.Total(), 95);
    EXPECT_EQ(sample.guestsServed, 2);
    EXPECT_EQ(sample.guestsUnfed, 1);
    const IncomeTotals since = recorder.Income() - before;
    EXPECT_EQ(since[IncomeSource::Reception], 35);
    EXPECT_EQ(since[IncomeSource::Kitchen], 10);
    EXPECT_EQ(since[IncomeSource::Restroom], 15);
}

TEST(HotelReportFiguresTest, CountsWholeMinutesBackFromTheNewestSample) {
    HotelRecorder recorder;
    // A reception payment of 1 every second, a kitchen one of 10 every 30 s,
    // a guest served every 20 s, for 150 s.
    for (int s = 0; s < 150; ++s) {
        // Payments are added before Record(), so sample s already includes second s. Reception
        // therefore reads 30 at second 29, 90 at 89 and 150 at 149, which makes 60 for each
        // minute.
        recorder.AddIncome(IncomeSource::Reception, 1);
        if (s % 30 == 0)
            recorder.AddIncome(IncomeSource::Kitchen, 10);
        if (s % 20 == 0)
            recorder.CountServed();
        // Money equals the second, and roomsFree alternates 0 and 1, so the last values expected
        // below are 149 and 1.
        HotelSample sample = At(s, s);
        sample.roomsFree = s % 2;
        recorder.Record(sample);
    }
    const HotelReportFigures f = HotelReportFigures::From(recorder);
    const std::size_t reception = static_cast<std::size_t>(IncomeSource::Reception);
    const std::size_t kitchen = static_cast<std::size_t>(IncomeSource::Kitchen);
    EXPECT_EQ(f.incomePerMinute[reception], (std::vector<float>{60, 60}))
        << "(29, 89] and (89, 149]: the 30 s before them are no whole minute";
    // Kitchen payments fall at 0, 30, 60, 90 and 120. Seconds 30 and 60 belong to the first minute
    // counted, 90 and 120 to the second, and the one at 0 lies before both.
    EXPECT_EQ(f.incomePerMinute[kitchen], (std::vector<float>{20, 20}));
    // Guests at 40, 60 and 80, then at 100, 120 and 140.
    EXPECT_EQ(f.servedPerMinute, (std::vector<float>{3, 3}));
    EXPECT_EQ(f.money10.size(), 150u);
    // Seconds 0, 10 and so on to 140 give 15 points, and 149 is added so that the curve ends at
    // the present.
    EXPECT_EQ(f.money60.size(), 16u) << "every 10 s from the oldest, and the newest";
    EXPECT_EQ(f.money60.back(), 149.0f);
    EXPECT_EQ(f.roomsFree.back(), 1.0f);
    EXPECT_DOUBLE_EQ(f.longSpanSeconds, 149.0);

    HotelRecorder hour;
    // More samples than the ring holds, so the figures must also come out right after old samples
    // were overwritten.
    for (int s = 0; s < 4000; ++s)
        hour.Record(At(s, s));
    const HotelReportFigures full = HotelReportFigures::From(hour);
    EXPECT_EQ(full.money10.size(), 601u);
    // The newest sample is 3999, and 3999 - 600 = 3399.
    EXPECT_EQ(full.money10.front(), 3399.0f) << "10 minutes back from the newest";
    EXPECT_DOUBLE_EQ(full.shortSpanSeconds, 600.0);
    EXPECT_EQ(full.servedPerMinute.size(), 59u) << "the hour kept spans 59 whole minutes";
    EXPECT_TRUE(HotelReportFigures::From(HotelRecorder{}).money10.empty());
}

// The worker-run hotel with every source open: what the recorder counts per
// source is what the wallet received, in whole payments of each source.
class HotelRecorderHotelTest : public WorkersHotelTest {};

TEST_F(HotelRecorderHotelTest, CountsTheWalletsIncomePerSource) {
    Prepare(7, /*kitchen=*/true, /*restroom=*/true);
    store.SetInt(std::string(Quorvel::kPartKeyPrefix) + "1", 1);
    HireAll();
    Open();
    HotelRecorder& recorder = HotelRecorder::Current();
    // Starting values are read after Open(), and only differences are compared, so anything
    // counted earlier drops out.
    const IncomeTotals start = recorder.Income();
    const int servedAtStart = recorder.GuestsServed();
    const int moneyAtStart = Money();
    const std::size_t samplesAtStart = recorder.SampleCount();

    const float seconds = 180.0f;
    Frames(static_cast<int>(seconds / kFrame));

    const IncomeTotals earned = recorder.Income() - start;
    // This also requires that nothing is spent during the run, since a purchase would lower the
    // wallet but not the recorded income.
    EXPECT_EQ(earned.Total(), Money() - moneyAtStart)
        << "every coin the wallet got comes from one of the three sources";
    // An exact match, even though the run stops at an arbitrary frame: the payment and the served
    // count must move together.
    EXPECT_EQ(earned[IncomeSource::Reception],
              GuestComponent::kReceptionPayment * (recorder.GuestsServed() - servedAtStart))
        << "each served guest pays the reception once";
    EXPECT_GT(earned[IncomeSource::Reception], 0);
    EXPECT_GT(earned[IncomeSource::Kitchen], 0) << "the waiter feeds guests";
    EXPECT_GT(earned[IncomeSource::Restroom], 0);
    EXPECT_EQ(earned[IncomeSource::Kitchen] % GuestComponent::kKitchenPayment, 0);
    EXPECT_EQ(earned[IncomeSource::Restroom] % GuestComponent::kRestroomPayment, 0);

    const std::size_t taken = recorder.SampleCount() - samplesAtStart;
    // Both ends of the run can fall inside a second, hence the tolerance of one sample.
    EXPECT_NEAR(static_cast<double>(taken), seconds, 1.0) << "one sample per game second";
    const HotelSample& latest = *recorder.Latest();
    EXPECT_EQ(latest.money, Money());
    EXPECT_EQ(latest.roomsFree + latest.roomsOccupied + latest.roomsTrashed, 8)
        << "every bought room is in one state";
}

}  // namespace
}  // namespace Bellhop::Testing
