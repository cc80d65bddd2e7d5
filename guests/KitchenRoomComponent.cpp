/*
 * Runs the kitchen's cooking cycle as a loop between a timer and a carrier. Unlocking starts the
 * timer, the timer's end creates a dish, and handing that dish over starts the timer again. The
 * reference to the ready dish is the shared state: while it is empty, a hand-over does nothing.
 */
#include "guests/KitchenRoomComponent.h"

#include "economy/OneShotEffect.h"
#include "economy/WallMaterials.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"
#include "guests/TimerComponent.h"
#include "player/PlayerComponent.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(KitchenRoomComponent);

namespace {

// Local to the carry point, so the hop follows a carrier who keeps moving.
const Velmor::Vector3 kHopTop{0.0f, 3.0f, 0.0f};

}  // namespace

void KitchenRoomComponent::Describe(Velmor::TypeBuilder<KitchenRoomComponent>& t) {
    t.Field("_activeMaterial", &KitchenRoomComponent::_activeMaterial)
        .Field("_walls", &KitchenRoomComponent::_walls)
        .Field("_objectsToActivate", &KitchenRoomComponent::_objectsToActivate)
        .Field("_objectToHide", &KitchenRoomComponent::_objectToHide)
        .Field("_moneyVFX", &KitchenRoomComponent::_moneyVFX)
        .Field("_foodTemplate", &KitchenRoomComponent::_foodTemplate)
        .Field("_cookingPoint", &KitchenRoomComponent::_cookingPoint)
        .Field("_timer", &KitchenRoomComponent::_timer)
        .Field("_price", &KitchenRoomComponent::_price);
}

std::string KitchenRoomComponent::Validate(const KitchenRoomComponent& kitchen) {
    if (kitchen._price < 0)
        return "_price is negative: the kitchen costs 0 or more";
    // The timer drives every dish, so an unlocked kitchen without one would never cook.
    if (!kitchen._timer)
        return "_timer is empty: point it at the TimerComponent that cooks the dishes";
    return {};
}

// Subscribes before unlocking, because Unlock starts the timer whose end the listener has to hear.
// A stored key reopens the kitchen here with no wallet involved.
void KitchenRoomComponent::Start() {
    if (TimerComponent* timer = _timer.Get()) {
        timer->TimeIsOver.Subscribe([self = Velmor::Ref<KitchenRoomComponent>(this)] {
            if (self)
                self->SpawnFood();
        });
    }
    if (GetWorld().Store().HasKey(Quorvel::kKitchenKey))
        Unlock();
}

// Runs both after a purchase and when a bought kitchen is loaded, so the effect is spawned in
// either case.
void KitchenRoomComponent::Unlock() {
    WallMaterials::Open(_walls, _activeMaterial, _objectsToActivate, _objectToHide);
    OneShotEffect::Spawn(GetScene(), _moneyVFX.Get(), GetTransform().Position());
    if (TimerComponent* timer = _timer.Get())
        timer->StartTimer();
}

// The timer is not restarted here; that waits for Stack, which keeps a second dish from replacing
// one nobody has taken. Without a cooking point the dish appears at the kitchen's own position.
void KitchenRoomComponent::SpawnFood() {
    const Velmor::GameObject* original = _foodTemplate.Get();
    if (!original)
        return;
    const Velmor::GameObject* point = _cookingPoint.Get();
    const Velmor::Vector3 at = (point ? point->GetTransform() : GetTransform()).Position();
    _currentFood = &GetScene().Instantiate(*original, at, Velmor::kIdentityRotation);
}

void KitchenRoomComponent::Stack(Velmor::Transform& targetPoint, bool isPlayer) {
    Velmor::GameObject* food = _currentFood.Get();
    if (!food)
        return;
    Velmor::Transform& dish = food->GetTransform();
    dish.SetParent(&targetPoint, true);
    dish.SetLocalEulerAngles(Velmor::Vector3{0.0f});
    // The path rises to 3 units above the carry point and ends exactly on it, at local zero.
    GetWorld()
        .Tweens()
        .LocalPath(dish, {kHopTop, Velmor::Vector3{0.0f}}, kHandOverSeconds)
        .SetEase(Velmor::Ease::OutCirc);
    if (TimerComponent* timer = _timer.Get())
        timer->StartTimer();
    // Only the avatar is told about its dish here. Any other caller has to read CurrentFood before
    // calling Stack, since the reference is cleared at the end.
    if (isPlayer) {
        if (PlayerComponent* avatar = GetScene().Find<PlayerComponent>())
            avatar->SetCurrentFood(Velmor::Ref<Velmor::GameObject>(food));
    }
    // The waiter takes its dishes through Stack too once it is hired.
    _currentFood = Velmor::Ref<Velmor::GameObject>();
}

}  // namespace Bellhop
