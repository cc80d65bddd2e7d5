/*
 * Checks how a worker is paid for while the avatar stands in its zone, and how the screen's
 * purchase differs from that. A visit sends money items one after another; each takes its share
 * from the wallet and lowers the stored remaining price when it lands, and the worker is hired
 * when that price reaches zero. The screen's purchase takes the full price at once and leaves the
 * remaining price alone. Each test fills the wallet, builds the hotel, adds its workers and only
 * then launches.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "framework/Bootstrap.h"
#include "framework/signals/CloseWorkerScreenSignal.h"
#include "framework/signals/UnlockWorkerSignal.h"
#include "tests/workers/HiringFixture.h"

namespace Bellhop::Testing {
namespace {

constexpr Velmor::Vector3 kHostAt{10, 0, 0};

// One visit that stays until the run has sent everything.
struct PaymentRow {
    const char* name;
    int remainingBefore;
    int walletBefore;
    std::vector<int> shares;  // one per item, in order
    int remainingAfter;
    int walletAfter;
    // Otherwise the count of landed items at the moment of the hire: 10 when ten shares of 10 pay
    // off 100, 11 when a remainder item follows the ten.
    int unlockedOnArrival;           // 0: not hired by this visit
    std::vector<std::string> hints;  // shown over the price during the visit
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PaymentRow. A failing row then prints its name instead of its raw bytes.
void PrintTo(const PaymentRow& row, std::ostream* out) {
    *out << row.name;
}

class HiringPaymentTest : public HiringTest, public ::testing::WithParamInterface<PaymentRow> {};

TEST_P(HiringPaymentTest, OneVisitPaysTheWorkedExample) {
    const PaymentRow& row = GetParam();
    AfterTheTutorial(row.walletBefore);
    // Earlier visits left this much to pay of the full 300.
    store.SetInt(std::string("HostWorker") + Quorvel::kWorkerPriceSuffix, row.remainingBefore);
    BuildHiringHotel();
    HiringProbeWorker& host = Worker("HostWorker", 300, kHostAt);
    // The stored price has to be written before this, since the label is compared with it before
    // any visit is made.
    LaunchHiring();
    ASSERT_EQ(host.priceText->GetText(), std::to_string(row.remainingBefore))
        << "the label shows the stored remaining price, not the full one";

    const int launches = StayCounting(host, kFullRunSeconds);

    EXPECT_EQ(launches, static_cast<int>(row.shares.size())) << "money items sent";
    EXPECT_EQ(Shares(row.walletBefore), row.shares);
    EXPECT_EQ(Remaining(host), row.remainingAfter);
    EXPECT_EQ(host.priceText->GetText(), std::to_string(row.remainingAfter));
    EXPECT_EQ(Money(), row.walletAfter);
    EXPECT_EQ(InFlight(), 0) << "every item is destroyed on arrival";
    // The hint names the remaining price minus the wallet: 100 - 55 gives "Need 45". Rows whose
    // wallet covers the price expect no hint.
    EXPECT_EQ(hintsSeen, row.hints) << "what the wallet cannot cover is shown once, as it starts";
    if (row.unlockedOnArrival > 0) {
        EXPECT_TRUE(Hired(host));
        EXPECT_EQ(host.unlocks, 1);
        EXPECT_EQ(host.unlockedAtWithdrawal, row.unlockedOnArrival);
        EXPECT_EQ(Pulses(), 1u) << "one haptic pulse on the hire";
    } else {
        EXPECT_FALSE(Hired(host));
        EXPECT_EQ(host.unlocks, 0);
        EXPECT_EQ(Pulses(), 0u);
    }
    EXPECT_EQ(workers->IsPaying(), row.walletBefore >= 1 && row.unlockedOnArrival == 0)
        << "a run waits until the avatar leaves (the hire disables the zone, which is a leave); "
           "an empty wallet starts none";
    // Ends the runs that still wait because the wallet ran dry before the price was paid. In the
    // other rows no run is left by now.
    Leave();
    EXPECT_FALSE(workers->IsPaying());
}

const std::vector<int> kTens(10, 10);

// The smaller of remaining price and wallet is split into ten equal whole shares, and what the
// division leaves goes out as one more item. 45 gives ten shares of 4 and a last one of 5; 55
// gives ten of 5 and another 5; 100 divides evenly and needs no extra item. An amount below ten
// has a zero share, so 7 goes out as a single item.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, HiringPaymentTest,
    ::testing::Values(
        PaymentRow{"Remaining100Wallet300", 100, 300, kTens, 0, 200, 10, {}},
        PaymentRow{"Remaining100Wallet55",
                   100,
                   55,
                   {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
                   45,
                   0,
                   0,
                   {"Need 45"}},
        PaymentRow{
            "Remaining45Wallet100", 45, 100, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5}, 0, 55, 11, {}},
        PaymentRow{"Remaining45Wallet60", 45, 60, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5}, 0, 15, 11, {}},
        PaymentRow{"Remaining100Wallet7", 100, 7, {7}, 93, 0, 0, {"Need 93"}},
        PaymentRow{"Remaining5Wallet300", 5, 300, {5}, 0, 295, 1, {}},
        PaymentRow{"Remaining100Wallet0", 100, 0, {}, 100, 0, 0, {"Need 100"}}),
    [](const ::testing::TestParamInfo<PaymentRow>& row) { return std::string(row.param.name); });

TEST_F(HiringTest, LeavingStopsTheFlowAndTheNextVisitPaysWhatIsLeft) {
    AfterTheTutorial(300);
    BuildHiringHotel();
    // A pointer, not a reference, because the relaunch below needs it to point at a newly built
    // worker.
    HiringProbeWorker* host = &Worker("HostWorker", 100, kHostAt);
    LaunchHiring();

    Enter(*host);
    RunUntilWithdrawn(2);
    // Two shares have landed, but the next item may not have started yet. Leaving between two
    // items would let only 20 be paid instead of the 30 checked below.
    while (InFlight() == 0)
        Steps(1);
    Leave();
    Settle();
    EXPECT_EQ(Withdrawn(), 3) << "the item in flight when the avatar left still pays";
    EXPECT_EQ(Remaining(*host), 70);
    EXPECT_EQ(host->priceText->GetText(), "70");
    EXPECT_EQ(Money(), 270);
    EXPECT_FALSE(Hired(*host));

    RelaunchHiring();
    host = &Worker("HostWorker", 100, kHostAt);
    LaunchHiring();
    EXPECT_EQ(host->priceText->GetText(), "70") << "a restart shows the stored remaining price";
    // 70 splits into ten shares of 7, so no remainder item follows and the wallet goes from 270 to
    // 200.
    EXPECT_EQ(StayCounting(*host, kFullRunSeconds), 10);
    EXPECT_EQ(Shares(270), std::vector<int>(10, 7));
    EXPECT_TRUE(Hired(*host));
    EXPECT_EQ(Money(), 200);

    // The avatar has to step out first, so that the next stay is a new entry into the zone.
    Leave();
    EXPECT_EQ(StayCounting(*host, 1.0f), 0) << "a hired worker's zone starts nothing";
}

// Entering again while an item flies starts a run from the price stored before
// that item lands; capping each share at what is still stored keeps the
// total at the price.
TEST_F(HiringTest, ReentryWhileAnItemFliesNeverOverpays) {
    AfterTheTutorial(300);
    BuildHiringHotel();
    // Shares of 9 and a last one of 5: the second run's tenth share is more
    // than what is left when it lands.
    HiringProbeWorker& host = Worker("HostWorker", 95, kHostAt);
    LaunchHiring();

    Enter(host);
    // The first item goes out on entry, which leaves no gap between the two entries in which it
    // could land.
    ASSERT_EQ(InFlight(), 1);
    Leave();
    Enter(host);
    ASSERT_EQ(Withdrawn(), 0) << "the first item must still be flying for this case";
    Settle();

    // The first run's item takes 9 of the 95, and nine shares of the second run bring the rest
    // down to 5. The tenth share of 9 is then cut to 5, and 300 - 95 leaves 205.
    EXPECT_EQ(Remaining(host), 0);
    EXPECT_EQ(Money(), 205) << "paid exactly the price";
    EXPECT_EQ(host.unlocks, 1);
    EXPECT_EQ(Pulses(), 1u);
}

// Zones may overlap: the zone entered last takes the flow, and leaving the
// other one leaves that flow going.
TEST_F(HiringTest, OverlappingZonesPayOneWorkerAtATime) {
    AfterTheTutorial(1000);
    BuildHiringHotel();
    // With a width of 4 along x, the host's zone spans 8 to 12 and the waiter's 11 to 15. So 11.5
    // lies in both, and 14 lies in the waiter's alone.
    HiringProbeWorker& host = Worker("HostWorker", 100, {10, 0, 0}, {4, 2, 2});
    HiringProbeWorker& waiter = Worker("WaiterWorker", 100, {13, 0, 0}, {4, 2, 2});
    LaunchHiring();

    Enter(host);
    RunUntilWithdrawn(2);
    avatar->GetTransform().SetPosition({11.5f, 0, 0});  // in both zones
    Steps(1);
    // Gives the waiter's run time to get going, so that leaving the host's zone happens in the
    // middle of the other flow.
    RunSeconds(0.5f);
    avatar->GetTransform().SetPosition({14, 0, 0});  // out of the host's zone
    Settle();

    EXPECT_EQ(Remaining(host), 80) << "the host's run stopped when the waiter's zone was entered";
    EXPECT_TRUE(Hired(waiter)) << "leaving the host's zone must not stop the waiter's run";
    EXPECT_EQ(Money(), 1000 - 20 - 100);
}

// Another purchase takes the money mid-run: the shares the wallet cannot
// cover are skipped and the remaining price stays where it was.
TEST_F(HiringTest, ASharePastTheWalletPaysNothing) {
    AfterTheTutorial(300);
    BuildHiringHotel();
    HiringProbeWorker& host = Worker("HostWorker", 100, kHostAt);
    LaunchHiring();

    Enter(host);
    RunUntilWithdrawn(3);
    // Three shares of 10 left 270, so this leaves 5. That is less than the next share, and a share
    // is not cut down to what the wallet still holds.
    wallet->WithdrawMoney(265);
    Settle();

    EXPECT_EQ(Money(), 5);
    EXPECT_EQ(Remaining(host), 70);
    EXPECT_EQ(host.priceText->GetText(), "70");
    EXPECT_FALSE(Hired(host));
    EXPECT_EQ(Pulses(), 0u);
}

// The ingots are credited to the wallet while they pay: that money must
// never hire a worker.
TEST_F(HiringTest, NoMoneyFliesDuringTheIngotPhase) {
    AfterTheTutorial(300);
    BuildHiringHotel();
    HiringProbeWorker& host = Worker("HostWorker", 100, kHostAt);
    LaunchHiring();
    // Has to be stored before the avatar enters, or the visit would start a run as usual.
    store.SetInt(Quorvel::kStackDoneKey, Quorvel::kStackCarried);

    EXPECT_EQ(StayCounting(host, kFullRunSeconds), 0);
    EXPECT_TRUE(hintsSeen.empty()) << "no wallet refusal while the ingots pay";
    EXPECT_EQ(Money(), 300);
    EXPECT_EQ(Remaining(host), 100);
    EXPECT_FALSE(Hired(host));

    // 300 covers the price of 100, so money cannot be the reason for the refusal here.
    workers->SetCurrentWorker(&host);
    Velmor::SignalBus::Get<Quorvel::UnlockWorkerSignal>().Dispatch();
    EXPECT_FALSE(Hired(host)) << "the screen's purchase is closed too";
    EXPECT_EQ(Money(), 300);
}

TEST_F(HiringTest, TheScreenPurchaseNeedsTheFullPriceAndSellsOnce) {
    AfterTheTutorial(299);
    // 299 covers these 120 but not the full 300, which tells the two ways of paying apart.
    store.SetInt(std::string("HostWorker") + Quorvel::kWorkerPriceSuffix, 120);
    BuildHiringHotel();
    HiringProbeWorker& host = Worker("HostWorker", 300, kHostAt);
    LaunchHiring();
    auto& unlock = Velmor::SignalBus::Get<Quorvel::UnlockWorkerSignal>();

    unlock.Dispatch();
    EXPECT_EQ(Money(), 299) << "no worker on offer: nothing";

    workers->SetCurrentWorker(&host);
    unlock.Dispatch();
    EXPECT_FALSE(Hired(host)) << "299 does not buy a worker of 300, whatever is left to pay";
    EXPECT_EQ(Money(), 299);
    EXPECT_EQ(Pulses(), 0u);

    // 299 + 201 makes 500, and the full price leaves 200. The refused worker is still the current
    // one, so the signal is enough to try again.
    wallet->AddMoney(201);
    unlock.Dispatch();
    EXPECT_TRUE(Hired(host));
    EXPECT_EQ(Money(), 200);
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(Remaining(host), 120) << "the screen's purchase leaves the remaining price alone";

    unlock.Dispatch();
    EXPECT_EQ(Money(), 200) << "a hired worker is not sold again";
    EXPECT_EQ(host.unlocks, 1);

    Velmor::SignalBus::Get<Quorvel::CloseWorkerScreenSignal>().Dispatch();
    Steps(1);
    EXPECT_EQ(Quorvel::Bootstrap::GetCurrentGamestateID(), Quorvel::GameStateID::Game);
}

}  // namespace
}  // namespace Bellhop::Testing
