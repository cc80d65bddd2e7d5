/*
 * Places an arrow between the avatar and the tutorial's current target and counts the targets as
 * tutorial steps. A signal hands the target to SetTarget, which stores it and sends the step's
 * events. OnUpdate then moves the arrow each frame from the stored target and the avatar's
 * position. The steps are counted even when no arrow was created.
 */
#include "ui/TutorialSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "guests/StoreroomComponent.h"
#include "player/PlayerComponent.h"
#include "services/AnalyticsEvents.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(TutorialSystem);

void TutorialSystem::Describe(Velmor::TypeBuilder<TutorialSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_pointerTemplate", &TutorialSystem::_pointerTemplate);
}

void TutorialSystem::OnInit() {
    Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().AddListener(
        [self = Velmor::Ref<TutorialSystem>(this)](Velmor::Ref<Velmor::GameObject> target) {
            // The Ref is empty once this system is gone, so a later signal does nothing.
            if (self)
                self->SetTarget(std::move(target));
        });
    if (player && !player->TutorialIsCompleted) {
        if (const Velmor::GameObject* original = _pointerTemplate.Get()) {
            const Velmor::Transform& t = original->GetTransform();
            _pointerInstance = Velmor::Ref<Velmor::GameObject>(
                &GetScene().Instantiate(*original, t.Position(), t.Rotation()));
        }
    }
}

void TutorialSystem::OnUpdate() {
    if (player && !player->TutorialIsCompleted) {
        RotatePointer();
    } else if (Velmor::GameObject* pointer = _pointerInstance.Get()) {
        // Covers a tutorial completed during this run, when the arrow already exists.
        pointer->GetTransform().SetPosition(kParkingPosition);
    }
}

void TutorialSystem::RotatePointer() {
    Velmor::GameObject* pointer = _pointerInstance.Get();
    if (!pointer)
        return;
    Velmor::Transform& arrow = pointer->GetTransform();
    Velmor::GameObject* target = _currenTarget.Get();
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    if (!target || !avatar) {
        arrow.SetPosition(kParkingPosition);
        return;
    }
    const Velmor::Vector3 p = avatar->GetTransform().Position();
    const Velmor::Vector3 goal = target->GetTransform().Position();
    // Height is dropped, so the arrow stays level however high the target lies.
    const Velmor::Vector3 d{goal.x - p.x, 0.0f, goal.z - p.z};
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // Standing exactly on the target gives no direction: keep last frame's place.
    if (length <= 0.0f)
        return;
    const Velmor::Vector3 n = d / length;
    // With the avatar at the origin and the target at x = 10, n is (1, 0, 0), and the arrow floats
    // at (3.2, 1, 0) facing along x.
    const Velmor::Vector3 beside = p + kDistanceFromPlayer * n;
    const Velmor::Vector3 at = beside + Velmor::Vector3{0.0f, kHeight, 0.0f};
    arrow.SetPositionAndRotation(at, Velmor::LookRotation(d));
    const Velmor::Vector3 gap = goal - at;
    // The gap is measured from the floating arrow, its height included. With the avatar at the
    // origin and a target at x = 4 it is (0.8, -1, 0), about 1.28 long and under 1.7, so the arrow
    // rises to (3.2, 5, 0) and points down.
    if (std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z) < kOverTargetDistance) {
        arrow.SetEulerAngles(Velmor::Vector3{90.0f, 0.0f, 0.0f});
        arrow.SetPosition(beside + Velmor::Vector3{0.0f, kOverTargetHeight, 0.0f});
    } else {
        pointer->SetActive(true);
    }
}

bool TutorialSystem::ShowsStoreroom() const {
    const Velmor::GameObject* target = _currenTarget.Get();
    return player && !player->TutorialIsCompleted && target &&
           target->GetComponent<StoreroomComponent>();
}

bool TutorialSystem::ShowsStoreroomIn(const Velmor::Scene& scene) {
    const auto* tutorial = scene.Find<TutorialSystem>();
    return tutorial && tutorial->ShowsStoreroom();
}

void TutorialSystem::SetTarget(Velmor::Ref<Velmor::GameObject> target) {
    // Stored before the check for game data, so the arrow follows the target even when no step can
    // be counted.
    _currenTarget = std::move(target);
    if (!game)
        return;
    // Raised before the events are looked up: going from step 3 to 4 sends the events of step 4.
    game->TutorialStep += 1;
    for (std::string_view name : AnalyticsEvents::ForTutorialStep(game->TutorialStep))
        AnalyticsEvents::Send(name);
}

}  // namespace Bellhop
