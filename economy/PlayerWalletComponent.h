#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Bellhop {

// The player's money: one integer under "Money" in the world's key-value store,
// read and written only through this component. Every change dispatches
// UpdateUISignal; a refused withdrawal changes and dispatches nothing. Exactly
// one per scene; callers find it by a scene-wide lookup at the moment of use
// and hold no reference. Main thread only.
class PlayerWalletComponent : public Velmor::Component {
public:
    // Adds `amount` (not checked; no caller passes a negative one).
    void AddMoney(int amount);
    // Takes `amount` only when the balance stays >= 0; otherwise does nothing.
    // The ingots pay through this one unit at a time, also during their phase.
    void WithdrawMoney(int amount);
    bool CanWithdraw(int amount) const;
    // The balance; 0 when "Money" is missing.
    int GetCurrentMoney() const;

    // Whether wallet purchases (rooms, kitchen, restroom, workers) are open: not
    // while the tutorial ingots still pay ("StackDone" not 1), since the
    // collected ingots are credited to the balance and would be spent twice.
    bool PurchasesOpen() const;
    // PurchasesOpen() and CanWithdraw(price). Every wallet purchase checks this.
    bool CanPurchase(int price) const;
    // Withdraws the whole `price` in one call when CanPurchase(price); returns
    // whether it did.
    bool Purchase(int price);
    // What a refused purchase of `price` tells the player over the thing:
    // "Need N" with N still missing once purchases are open; empty before
    // (the tutorial's ingots pay then) or when nothing is missing.
    std::string RefusalText(int price) const;
    // Shows RefusalText(price) for a moment at the world point `at`.
    void ShowRefusal(int price, const Velmor::Vector3& at);

    // A first launch starts with 0 under "Money".
    void Start() override;
};

}  // namespace Bellhop
