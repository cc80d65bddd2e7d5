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
class Transform;
}  // namespace Velmor

namespace Bellhop {

class TimerComponent;

// The kitchen: a hotel part bought with the wallet ("Kitchen" stored and
// KitchenUnlocked set together), then cooking one dish at a time on its
// timer. Its trigger volume (on its own object) is where the avatar buys it
// and takes a dish. A ready dish waits at `_cookingPoint`; taking it starts
// the next one, so at most one dish waits. Authored fields are read, never
// written. Exactly one per scene. Main thread only.
class KitchenRoomComponent final : public Velmor::Component, public IWalletBuyable {
public:
    static constexpr float kHandOverSeconds = 0.6f;

    int Price() const { return _price; }
    int GetPrice() const override { return _price; }
    // The ready dish, or none.
    Velmor::GameObject* CurrentFood() const { return _currentFood.Get(); }

    // Shows the kitchen as bought and starts cooking the first dish.
    void Unlock();
    // Hands the ready dish to a carrier: it hops onto `targetPoint` and
    // becomes the player's dish (`isPlayer`) or the waiter's, and the next
    // dish starts cooking. Nothing without a ready dish.
    void Stack(Velmor::Transform& targetPoint, bool isPlayer);
    // The cooking countdown ended: a dish appears at the cooking point.
    void SpawnFood();

    void Start() override;

    static void Describe(Velmor::TypeBuilder<KitchenRoomComponent>& t);
    static std::string Validate(const KitchenRoomComponent& kitchen);

private:
    // A palette material name (see MeshRenderer).
    std::string _activeMaterial;
    std::vector<Velmor::Ref<Velmor::MeshRenderer>> _walls;
    std::vector<Velmor::Ref<Velmor::GameObject>> _objectsToActivate;
    std::vector<Velmor::Ref<Velmor::GameObject>> _objectToHide;
    Velmor::Ref<Velmor::GameObject> _moneyVFX;
    Velmor::Ref<Velmor::GameObject> _foodTemplate;
    Velmor::Ref<Velmor::GameObject> _cookingPoint;
    Velmor::Ref<TimerComponent> _timer;
    int _price = 0;

    Velmor::Ref<Velmor::GameObject> _currentFood;
};

}  // namespace Bellhop
