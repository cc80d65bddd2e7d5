/*
 * Turns the scene subtree under one object into a GameState. CreateState walks the hierarchy at
 * the moment of the call and passes the collected raw system pointers to a new state. The
 * component keeps that state too, so GetState returns the same one until the next CreateState
 * replaces it.
 */
#include "framework/GameStateComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(GameStateComponent);

void GameStateComponent::Describe(Velmor::TypeBuilder<GameStateComponent>& t) {
    t.Field("id", &GameStateComponent::_id)
        .Field("useAdditionalStates", &GameStateComponent::_useAdditionalStates)
        .Field("additionalStatesInTheBegining", &GameStateComponent::_additionalStatesInTheBegining)
        .Field("additionalStatesInTheEnd", &GameStateComponent::_additionalStatesInTheEnd);
}

void GameStateComponent::SetAdditionalStates(std::vector<GameStateID> inTheBegining,
                                             std::vector<GameStateID> inTheEnd) {
    _additionalStatesInTheBegining = std::move(inTheBegining);
    _additionalStatesInTheEnd = std::move(inTheEnd);
}

std::shared_ptr<GameState> GameStateComponent::CreateState() {
    std::vector<IGameSystem*> systems;
    GetSystemsRecursively(systems, GetGameObject());
    _state = std::make_shared<GameState>(_id, std::move(systems));
    return _state;
}

std::shared_ptr<GameState> GameStateComponent::GetState() {
    return _state ? _state : CreateState();
}

void GameStateComponent::GetSystemsRecursively(std::vector<IGameSystem*>& systems,
                                               const Velmor::GameObject& target) {
    // Returning before the child walk drops the whole subtree of an object being destroyed, not
    // just its own system.
    if (target.IsDestroying())
        return;
    // Parents come before children: A with children B and C, where B holds D, gives A, B, D, C.
    if (IGameSystem* system = target.GetComponent<IGameSystem>())
        systems.push_back(system);
    for (Velmor::Transform* child : target.GetTransform().Children()) {
        GetSystemsRecursively(systems, child->GetGameObject());
    }
}

}  // namespace Quorvel
