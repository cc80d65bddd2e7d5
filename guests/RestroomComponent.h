#pragma once

#include <string>
#include <vector>

#include "economy/IWalletBuyable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
class MeshRenderer;
class Random;
}  // namespace Velmor

namespace Bellhop {

class RestPoint;

// The restroom: a hotel part bought with the wallet, holding its seats. Its
// trigger volume (on its own object) is where the avatar buys it; its world
// position is where guests who need rest walk to before they sit down. The
// seats are RestPoint objects it lists in `_restPoints`; guests reorder the
// list (Shuffle) but each seat stays the same object. Authored fields are read,
// never written. Exactly one per scene. Main thread only.
class RestroomComponent final : public Velmor::Component, public IWalletBuyable {
public:
    // The seat list, which guests may reorder in place.
    std::vector<Velmor::Ref<RestPoint>>& RestPoints() { return _restPoints; }
    int Price() const { return _price; }
    int GetPrice() const override { return _price; }

    // Shows the restroom as bought: walls recoloured, its objects shown and
    // hidden, the unlock effect played.
    void Unlock();

    // Permutes `seats` in place (Fisher–Yates, n - 1 swaps) drawing from
    // `random`, the world's one seeded generator, so a seeded run repeats.
    static void Shuffle(std::vector<Velmor::Ref<RestPoint>>& seats, Velmor::Random& random);

    static void Describe(Velmor::TypeBuilder<RestroomComponent>& t);
    static std::string Validate(const RestroomComponent& restroom);

private:
    std::vector<Velmor::Ref<RestPoint>> _restPoints;
    // A palette material name (see MeshRenderer).
    std::string _activeMaterial;
    std::vector<Velmor::Ref<Velmor::MeshRenderer>> _walls;
    std::vector<Velmor::Ref<Velmor::GameObject>> _objectsToActivate;
    std::vector<Velmor::Ref<Velmor::GameObject>> _objectToHide;
    Velmor::Ref<Velmor::GameObject> _moneyVFX;
    int _price = 0;
};

}  // namespace Bellhop
