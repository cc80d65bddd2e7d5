#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Joystick.h"
#include "engine/platform/Platform.h"
#include "framework/Bootstrap.h"
#include "framework/GameConfig.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateInstaller.h"
#include "framework/InjectionsInstaller.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/signals/UpdateUISignal.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PeopleProgressBar.h"
#include "player/PlayerComponent.h"
#include "player/StackContainer.h"
#include "services/LoadingSystem.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Bellhop::Testing {

inline std::string Text(const Velmor::Vector3& v) {
    std::ostringstream out;
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// Sets an authored field the way a scene file does: by its registered name.
// Throws when the type does not list the field or it has another type, so a
// renamed field fails the test that authors it.
template <class M>
void SetAuthored(Velmor::Component& component, const std::string& name, const M& value) {
    const Velmor::TypeInfo* info = component.Type();
    if (!info)
        throw std::logic_error("unregistered component type for field '" + name + "'");
    const Velmor::FieldInfo* field = info->FindField(name);
    if (!field)
        throw std::logic_error(info->name + " has no authored field '" + name + "'");
    if (field->type != &Velmor::FieldTypeOf<M>())
        throw std::logic_error(info->name + "." + name + " has another type");
    *static_cast<M*>(field->access(component)) = value;
}

inline void SetAuthoredRef(Velmor::Component& component, const std::string& name,
                           Velmor::Object* target) {
    const Velmor::TypeInfo* info = component.Type();
    if (!info)
        throw std::logic_error("unregistered component type for field '" + name + "'");
    const Velmor::FieldInfo* field = info->FindField(name);
    if (!field || !field->type->assignRef)
        throw std::logic_error(info->name + " has no reference field '" + name + "'");
    if (!field->type->assignRef(field->access(component), target)) {
        throw std::logic_error(info->name + "." + name + " does not take that target");
    }
}

// A world with physics whose scene is built in code like the hotel: the
// framework's bootstrap and installers, a Loading state holding the
// LoadingSystem and a Game state whose systems the test adds, and the avatar
// (dynamic body, solid circle, animator with the walk parameters, relay, carry
// point). The framework's run state lives in the test's fresh world.
class GameplayTest : public Velmor::Testing::PhysicsTest {
protected:
    static constexpr float kAvatarRadius = 0.4f;

    // The framework objects; systems go under `gameState` before the first frame.
    void BuildFramework() {
        Velmor::GameObject& root = scene().CreateObject("Bootstrap");
        root.AddComponent<Quorvel::GameConfig>();
        root.AddComponent<Quorvel::Bootstrap>();
        Velmor::GameObject& installers = scene().CreateObject("Installers");
        installers.AddComponent<Quorvel::GameStateInstaller>().SetLaunchStates(
            {Quorvel::GameStateID::Loading, Quorvel::GameStateID::Game});
        installers.AddComponent<Quorvel::PlayerDataInstaller>();
        installers.AddComponent<Quorvel::InjectionsInstaller>();
        loadingState = &State(Quorvel::GameStateID::Loading);
        System<LoadingSystem>(*loadingState, "LoadingSystem");
        gameState = &State(Quorvel::GameStateID::Game);
    }

    Quorvel::GameStateComponent& State(Quorvel::GameStateID id) {
        Velmor::GameObject& object = scene().CreateObject("State" + Quorvel::ToString(id));
        auto& state = object.AddComponent<Quorvel::GameStateComponent>();
        state.SetID(id);
        return state;
    }

    template <class S>
    S& System(Quorvel::GameStateComponent& state, const std::string& name) {
        Velmor::GameObject& object =
            scene().CreateObject(name, &state.GetGameObject().GetTransform());
        return object.AddComponent<S>();
    }
    template <class S>
    S& GameSystem(const std::string& name) {
        return System<S>(*gameState, name);
    }

    // The avatar as the hotel's template builds it.
    PlayerComponent& BuildAvatar(const Velmor::Vector3& position = {0, 0, 0}) {
        Velmor::GameObject& object = Object("Player", position);
        Body(object);
        Circle(object, kAvatarRadius, false);
        auto& animator = object.AddComponent<Velmor::Animator>();
        animator.Define(Velmor::AnimatorDefinition{
            {"CarryIdle"}, {"Move", "MoveCatch", "MoveClean"}, {}, {}, {}, {}});
        auto& relay = object.AddComponent<OnTriggerListenerComponent>();
        auto& avatar = object.AddComponent<PlayerComponent>();
        Velmor::GameObject& carry =
            Object("StackPoint", position + Velmor::Vector3{0, 1.5f, 0}, &object.GetTransform());
        auto& stack = carry.AddComponent<StackContainer>();
        Velmor::GameObject& bar = Object(
            "PeopleProgressBar", position + Velmor::Vector3{0, 2.5f, 0}, &object.GetTransform());
        auto& peopleBar = bar.AddComponent<PeopleProgressBar>();
        Velmor::GameObject& money =
            Object("MoneyStack", position + Velmor::Vector3{0, 1, -0.5f}, &object.GetTransform());
        SetAuthoredRef(avatar, "_stackContainer", &stack);
        SetAuthoredRef(avatar, "_onTriggerListenerComponent", &relay);
        SetAuthoredRef(avatar, "_peopleProgressBar", &peopleBar);
        SetAuthoredRef(avatar, "_moneyStack", &money);
        return avatar;
    }

    Velmor::Joystick& Stick() { return world.GetPlatform().GetJoystick(); }
    const std::shared_ptr<Quorvel::GameData>& Game() { return Quorvel::Bootstrap::GameData(); }
    const std::shared_ptr<Quorvel::PlayerData>& Progress() {
        return Quorvel::Bootstrap::PlayerData();
    }

    // Counts UpdateUISignal dispatches from now on.
    int& CountUpdateUI() {
        Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().AddListener([this] { ++updateUICount; });
        return updateUICount;
    }

    // Replaces the scene with an empty one over the same store (a relaunch).
    void Relaunch() {
        world.ResetScene("Relaunched");
        loadingState = nullptr;
        gameState = nullptr;
    }

    Quorvel::GameStateComponent* loadingState = nullptr;
    Quorvel::GameStateComponent* gameState = nullptr;
    int updateUICount = 0;
};

}  // namespace Bellhop::Testing
