#pragma once

namespace Bellhop {

// A hotel part bought at once with wallet money when the avatar walks in (the
// kitchen, the restroom), so a price label can show what it costs.
class IWalletBuyable {
public:
    virtual ~IWalletBuyable() = default;
    // Wallet money, >= 0; authored and never changed during play.
    virtual int GetPrice() const = 0;
};

}  // namespace Bellhop
