/*
 * Tests the wallet alone: the balance under the "Money" key, the UI signal for each change, and
 * the gate that keeps purchases closed until "StackDone" is 1. WithdrawMoney() checks only the
 * balance, whereas Purchase() also asks the gate; the ingot payments depend on that difference.
 * The fixture counts signals, so the tests can tell a refused change from an accepted one even
 * when the balance looks the same.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/PlayerWalletComponent.h"
#include "engine/core/Signal.h"
#include "framework/signals/UpdateUISignal.h"
#include "tests/engine/core/CoreFixture.h"

namespace Bellhop::Testing {
namespace {

class PlayerWalletTest : public Velmor::Testing::CoreTest {
protected:
    void SetUp() override {
        // Registered before any wallet exists, so a signal sent while one starts up would be
        // counted too.
        Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().AddListener([this] { ++signals; });
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }
    // The balance is stored before the component is created, as it would be on a relaunch.
    PlayerWalletComponent& Wallet(int balance) {
        store.SetInt("Money", balance);
        return Wallet();
    }
    PlayerWalletComponent& Wallet() {
        auto& wallet = scene().CreateObject("Wallet").AddComponent<PlayerWalletComponent>();
        // One frame lets the component start and read the store before a test uses it.
        Frames(1);
        return wallet;
    }

    int signals = 0;
};

TEST_F(PlayerWalletTest, FirstLaunchStoresAndShowsZero) {
    PlayerWalletComponent& wallet = Wallet();
    EXPECT_TRUE(store.HasKey("Money"));
    EXPECT_EQ(wallet.GetCurrentMoney(), 0);
    // Writing the initial zero is not a payment and must not be announced as one.
    EXPECT_EQ(signals, 0);
}

TEST_F(PlayerWalletTest, RelaunchKeepsTheBalance) {
    EXPECT_EQ(Wallet(125).GetCurrentMoney(), 125);
}

TEST_F(PlayerWalletTest, WithdrawingTheWholeBalanceLeavesZeroWithOneSignal) {
    PlayerWalletComponent& wallet = Wallet(40);
    wallet.WithdrawMoney(40);
    EXPECT_EQ(wallet.GetCurrentMoney(), 0);
    EXPECT_EQ(signals, 1);
}

TEST_F(PlayerWalletTest, WithdrawingMoreThanTheBalanceChangesAndDispatchesNothing) {
    PlayerWalletComponent& wallet = Wallet(40);
    // All or nothing: the balance is not drained to 0 when the amount is one too many.
    wallet.WithdrawMoney(41);
    EXPECT_EQ(wallet.GetCurrentMoney(), 40);
    EXPECT_EQ(signals, 0);
}

TEST_F(PlayerWalletTest, AddMoneyStoresAndSignalsEachPayment) {
    PlayerWalletComponent& wallet = Wallet(5);
    wallet.AddMoney(35);
    wallet.AddMoney(1);
    EXPECT_EQ(store.GetInt("Money"), 41);
    // One signal for each call; two payments are not merged into one.
    EXPECT_EQ(signals, 2);
}

TEST_F(PlayerWalletTest, BalanceNearTheLimitSaturatesInsteadOfWrapping) {
    PlayerWalletComponent& wallet = Wallet(2147483600);
    // The sum would pass the largest int by 53, so it stops at 2147483647.
    wallet.AddMoney(100);
    EXPECT_EQ(wallet.GetCurrentMoney(), 2147483647);
}

struct WithdrawRow {
    const char* name;
    int balance;
    int amount;
};

void PrintTo(const WithdrawRow& row, std::ostream* out) {
    *out << row.name;
}

class CanWithdrawTest : public PlayerWalletTest,
                        public ::testing::WithParamInterface<WithdrawRow> {};

TEST_P(CanWithdrawTest, AgreesWithWhatWithdrawMoneyDoes) {
    PlayerWalletComponent& wallet = Wallet(GetParam().balance);
    const bool can = wallet.CanWithdraw(GetParam().amount);
    wallet.WithdrawMoney(GetParam().amount);
    // A changed balance is the proof of a withdrawal. Amount 0 is allowed but changes nothing, so
    // it needs its own exception.
    EXPECT_EQ(can, wallet.GetCurrentMoney() != GetParam().balance || GetParam().amount == 0);
    // The "Nothing" row shows that withdrawing 0 still sends one signal, while a refusal sends
    // none.
    EXPECT_EQ(signals, can ? 1 : 0);
    EXPECT_GE(wallet.GetCurrentMoney(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CanWithdrawTest,
    ::testing::Values(WithdrawRow{"Exact", 40, 40}, WithdrawRow{"OneShort", 40, 41},
                      WithdrawRow{"Part", 40, 1}, WithdrawRow{"Nothing", 40, 0},
                      WithdrawRow{"EmptyWallet", 0, 1}, WithdrawRow{"Huge", 10, 2147483647}),
    [](const auto& row) { return std::string(row.param.name); });

struct PurchaseRow {
    const char* name;
    int stackDone;  // kMissing: no key
    bool open;
};

void PrintTo(const PurchaseRow& row, std::ostream* out) {
    *out << row.name;
}

// Stands for an absent key, so no row may use it as a real "StackDone" value.
constexpr int kMissing = 99;

class WalletPurchaseTest : public PlayerWalletTest,
                           public ::testing::WithParamInterface<PurchaseRow> {};

TEST_P(WalletPurchaseTest, PurchasesWaitForTheIngotPhaseToEnd) {
    if (GetParam().stackDone != kMissing)
        store.SetInt("StackDone", GetParam().stackDone);
    PlayerWalletComponent& wallet = Wallet(60);
    EXPECT_EQ(wallet.PurchasesOpen(), GetParam().open);
    // 60 is the whole balance, so money is never the reason for a refusal here.
    EXPECT_EQ(wallet.CanPurchase(60), GetParam().open);
    EXPECT_EQ(wallet.Purchase(60), GetParam().open);
    EXPECT_EQ(wallet.GetCurrentMoney(), GetParam().open ? 0 : 60);
    // With the gate open the first purchase has left 0, so money refuses this one; with it closed,
    // the phase still does.
    EXPECT_FALSE(wallet.Purchase(1)) << "an open purchase still needs the money";
    // The ingots themselves keep paying one unit at a time.
    if (!GetParam().open) {
        // WithdrawMoney() does not ask the gate: 60 - 1 = 59 even while purchases are closed.
        wallet.WithdrawMoney(1);
        EXPECT_EQ(wallet.GetCurrentMoney(), 59);
    }
}

// A missing key counts as closed, like -1 and 0; only 1 opens purchases.
INSTANTIATE_TEST_SUITE_P(IngotPhase, WalletPurchaseTest,
                         ::testing::Values(PurchaseRow{"PileUntouched", -1, false},
                                           PurchaseRow{"IngotsCarried", 0, false},
                                           PurchaseRow{"KeyMissing", kMissing, false},
                                           PurchaseRow{"FirstRoomBought", 1, true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
