#pragma once

#include <string>
#include <vector>

#include "economy/IStackBuyable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
class MeshRenderer;
}  // namespace Velmor

namespace Bellhop {

// The hall's buy point: the first thing the tutorial's gold ingots pay for,
// once. Its trigger volume sits on its own object. Buying recolours the hall's
// walls, stores "FirstOpen" 1, activates the cleaner object, leaves confetti
// and deactivates the buy point (so it cannot be bought twice). The ingot
// payment recognises the hall by this type, whatever its price. Authored
// fields are read, never written. Main thread only.
class HallRoomComponent : public Velmor::Component, public IStackBuyable {
public:
    static constexpr int kDefaultPrice = 40;

    Velmor::GameObject* CleanerObject() const { return _cleanerObject.Get(); }

    // On a launch after the ingot phase the hall is already bought: the cleaner
    // object comes back.
    void Start() override;

    // IStackBuyable. The tween point is `_tweenPoint` (its own transform when
    // not authored).
    Velmor::Transform& GetTweenPoint() override;
    int GetPrice() const override { return _price; }
    void BuyRoom() override;

    static void Describe(Velmor::TypeBuilder<HallRoomComponent>& t);
    static std::string Validate(const HallRoomComponent& hall);

private:
    std::vector<Velmor::Ref<Velmor::MeshRenderer>> _walls;
    Velmor::Ref<Velmor::GameObject> _confettiVFX;
    // A palette material name (see MeshRenderer).
    std::string _activeMaterial;
    Velmor::Ref<Velmor::GameObject> _cleanerObject;
    int _price = kDefaultPrice;
    Velmor::Ref<Velmor::GameObject> _tweenPoint;
};

}  // namespace Bellhop
