#pragma once

namespace Velmor {
class Transform;
}

namespace Bellhop {

// Something bought by flying the tutorial's gold ingots into it: the hall and
// the first guest room. Main thread only.
class IStackBuyable {
public:
    virtual ~IStackBuyable() = default;

    // Where the paid ingots fly; valid for the current frame.
    virtual Velmor::Transform& GetTweenPoint() = 0;
    // Money units, one per ingot.
    virtual int GetPrice() const = 0;
    // Completes the purchase once the ingots for the price have been sent off.
    virtual void BuyRoom() = 0;
};

}  // namespace Bellhop
