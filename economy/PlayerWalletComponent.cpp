/*
 * Keeps the balance in the key-value store and holds no copy of it, so a read reflects the latest
 * write. Changes go through AddMoney and WithdrawMoney, which store the new sum before they signal
 * the UI. Purchase adds the tutorial gate on top, while WithdrawMoney leaves it out so that ingots
 * can pay during the tutorial.
 */
#include "economy/PlayerWalletComponent.h"

#include "engine/ui/WorldHints.h"

#include <algorithm>
#include <limits>

#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"
#include "framework/signals/UpdateUISignal.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(PlayerWalletComponent);

void PlayerWalletComponent::Start() {
    Velmor::KeyValueStore& store = GetWorld().Store();
    // Only a missing key is seeded; a saved balance stays as it is.
    if (!store.HasKey(Quorvel::kMoneyKey))
        store.SetInt(Quorvel::kMoneyKey, 0);
}

namespace {

// The stored balance is an int; a sum past its range stops at the edge rather
// than wrapping around.
int Saturated(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

void PlayerWalletComponent::AddMoney(int amount) {
    Velmor::KeyValueStore& store = GetWorld().Store();
    // Widening before the addition matters: 2147483647 + 1 is computed as a long long and then
    // stored as 2147483647.
    store.SetInt(Quorvel::kMoneyKey,
                 Saturated(static_cast<long long>(store.GetInt(Quorvel::kMoneyKey)) + amount));
    Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().Dispatch();
}

void PlayerWalletComponent::WithdrawMoney(int amount) {
    if (!CanWithdraw(amount))
        return;
    Velmor::KeyValueStore& store = GetWorld().Store();
    store.SetInt(Quorvel::kMoneyKey,
                 Saturated(static_cast<long long>(store.GetInt(Quorvel::kMoneyKey)) - amount));
    Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().Dispatch();
}

// Spending the exact balance is allowed: with 5 in hand, 5 passes and 6 does not.
bool PlayerWalletComponent::CanWithdraw(int amount) const {
    // Wide arithmetic: a huge amount must not wrap into a "yes".
    return static_cast<long long>(GetCurrentMoney()) - amount >= 0;
}

int PlayerWalletComponent::GetCurrentMoney() const {
    return GetWorld().Store().GetInt(Quorvel::kMoneyKey);
}

bool PlayerWalletComponent::PurchasesOpen() const {
    return GetWorld().Store().GetInt(Quorvel::kStackDoneKey) == Quorvel::kStackFinished;
}

bool PlayerWalletComponent::CanPurchase(int price) const {
    return PurchasesOpen() && CanWithdraw(price);
}

bool PlayerWalletComponent::Purchase(int price) {
    if (!CanPurchase(price))
        return false;
    // CanPurchase has already covered the balance, so the withdrawal goes through and true means
    // that the full price was taken.
    WithdrawMoney(price);
    return true;
}

// With a price of 50 and a balance of 30 this gives "Need 20".
std::string PlayerWalletComponent::RefusalText(int price) const {
    const int missing = price - GetCurrentMoney();
    if (!PurchasesOpen() || missing <= 0)
        return {};
    return "Need " + std::to_string(missing);
}

void PlayerWalletComponent::ShowRefusal(int price, const Velmor::Vector3& at) {
    Velmor::WorldHints::Show(GetWorld(), at, RefusalText(price), Velmor::WorldHints::Kind::Refusal);
}

}  // namespace Bellhop
