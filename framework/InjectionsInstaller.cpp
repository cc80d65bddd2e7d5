/*
 * Fills the injected fields of the systems when the session raises GamePreStartEvent. The
 * installer's Process only subscribes; the work starts in Inject, which gathers systems and
 * entries at the time of the raise, so whatever was added to the session before then is included.
 * The static Process then validates the entries and offers each one to each field.
 */
#include "framework/InjectionsInstaller.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "framework/GameSession.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(InjectionsInstaller);

namespace {

// Every system of the session's `systems`, then the ones the states list that
// are not there (on inactive objects), once each.
std::vector<GameSystem*> SystemsToInject(const GameSession& session) {
    std::vector<GameSystem*> all;
    for (const auto& [type, system] : session.systems) {
        if (system)
            all.push_back(system.Get());
    }
    if (!session.FSM)
        return all;
    for (const auto& state : session.FSM->GetAllStates()) {
        for (IGameSystem* listed : state->Systems()) {
            // A listed system that implements IGameSystem without GameSystem is left out here. The
            // search keeps a system shared by several states from being added twice.
            auto* system = dynamic_cast<GameSystem*>(listed);
            if (system && std::find(all.begin(), all.end(), system) == all.end())
                all.push_back(system);
        }
    }
    return all;
}

}  // namespace

void InjectionsInstaller::Describe(Velmor::TypeBuilder<InjectionsInstaller>& t) {
    t.Field("additionalInjections", &InjectionsInstaller::_additionalInjections);
}

void InjectionsInstaller::Process(GameSession& session) {
    // The reference tests false once this component is destroyed, which turns a later raise into a
    // no-op.
    Velmor::Ref<InjectionsInstaller> self(this);
    // The session owns the event, so it outlives every raise of it.
    session.GamePreStartEvent.Subscribe([self, &session] {
        if (self)
            self->Inject(session);
    });
}

void InjectionsInstaller::Inject(const GameSession& session) {
    // Working on a copy keeps the additional entries out of the session's own list. Coming last,
    // they win over session entries that fit the same field.
    std::vector<Injection> injections = session.itemsToInject;
    for (const Velmor::Ref<Velmor::Component>& extra : _additionalInjections) {
        // An unset or destroyed reference becomes an empty entry, which Process rejects.
        injections.push_back(Injection::SceneObject(extra.Get()));
    }
    Inject(SystemsToInject(session), injections);
}

void InjectionsInstaller::Inject(const std::vector<GameSystem*>& systems,
                                 const std::vector<Injection>& injections) {
    if (systems.empty() || injections.empty())
        return;
    Process(systems, injections);
}

void InjectionsInstaller::Process(const std::vector<GameSystem*>& systems,
                                  const std::vector<Injection>& injections) {
    // All entries are checked before the first assignment, so an empty one stops the injection
    // with no field changed.
    for (size_t i = 0; i < injections.size(); ++i) {
        if (injections[i].IsEmpty()) {
            throw std::logic_error(
                "entry " + std::to_string(i) +
                " of the injection list is empty: a Bootstrap without a GameConfig, an unset "
                "additional injection, or an object destroyed before start-up");
        }
    }
    for (GameSystem* system : systems) {
        const Velmor::TypeInfo* type = system->Type();
        if (!type) {
            throw std::logic_error(
                "the system on '" + system->GetGameObject().Path() +
                "' is of an unregistered type: register it with QUORVEL_REGISTER_SYSTEM");
        }
        // The fields come from the registered type of the system, so an unregistered one has none
        // to offer and is refused above.
        for (const Velmor::TypeInfo::InjectedField& field : type->injected) {
            // A refused entry leaves the field as it was: with a PlayerData record followed by a
            // config, `player` takes the first and keeps it when the second does not fit. assign
            // receives an untyped pointer and casts it back, so it must point to an Injection.
            for (const Injection& injection : injections)
                field.assign(*system, &injection);
        }
    }
}

}  // namespace Quorvel
