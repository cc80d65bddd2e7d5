/*
 * Brings up a scene's session in one pass and then passes the engine's callbacks on to whichever
 * state is current. The steps communicate through the GameSession: systems and installers fill its
 * lists, the records are picked back out of them, and the events and launch states then rely on
 * the result. That is why their order matters.
 */
#include "framework/Bootstrap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/Installer.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(Bootstrap);

namespace {
template <class R>
std::shared_ptr<R> FirstRecord(const std::vector<Injection>& items) {
    // The first match in list order wins; a later record of the same type is ignored.
    for (const Injection& item : items) {
        if (auto record = item.AsRecord<R>())
            return record;
    }
    return nullptr;
}

}  // namespace

void Bootstrap::Describe(Velmor::TypeBuilder<Bootstrap>& t) {
    t.Field("config", &Bootstrap::_config);
}

void Bootstrap::Start() {
    GameSession& session = GameSession::Current();
    // A launch state's handler may replace the scene, and the session with it.
    const std::shared_ptr<GameSession> keep = session.shared_from_this();
    // Throwing before the claim below leaves the session with the first Bootstrap, and OnDestroy
    // of the second then does not close it.
    if (session._running && session._running.Get() != this) {
        throw std::logic_error("a second Bootstrap on '" + GetGameObject().Path() +
                               "' (the first is on '" + session._running->GetGameObject().Path() +
                               "'): a scene holds one");
    }
    session._running = Velmor::Ref<Bootstrap>(this);

    Velmor::Ref<GameConfig> config =
        _config ? _config : Velmor::Ref<GameConfig>(GetComponent<GameConfig>());
    session.itemsToInject.push_back(Injection::SceneObject(config.Get()));
    session.itemsToInject.push_back(Injection::Record(std::make_shared<Quorvel::GameData>()));

    CollectSystems(session);
    ProcessInstallers(session);

    // Read back only after the installers have run, because PlayerData has to come from the list
    // they add to.
    session._gameData = FirstRecord<Quorvel::GameData>(session.itemsToInject);
    session._playerData = FirstRecord<Quorvel::PlayerData>(session.itemsToInject);
    if (!session._playerData) {
        throw std::logic_error(
            "no PlayerData to inject: the scene needs an active PlayerDataInstaller");
    }

    session.GamePreStartEvent.Raise();
    session.GameStartEvent.Raise();
    LaunchStates(session);
}

void Bootstrap::CollectSystems(GameSession& session) {
    GameSession::SystemMap& systems = session.systems;
    systems.clear();
    for (GameSystem* system : GetScene().FindAll<GameSystem>()) {
        // Dereferencing gives the object's exact type, so two different subclasses of one base can
        // coexist.
        const std::type_index type(typeid(*system));
        auto [it, added] = systems.emplace(type, Velmor::Ref<GameSystem>(system));
        // A failed emplace leaves the existing entry in place and points `it` at it, which lets
        // the message name both objects.
        if (!added) {
            const std::string first = it->second ? it->second->GetGameObject().Path() : "?";
            throw std::logic_error("two active systems of type '" +
                                   Velmor::TypeNameOf(typeid(*system)) + "', on '" + first +
                                   "' and '" + system->GetGameObject().Path() +
                                   "': a scene holds one of each");
        }
    }
}

void Bootstrap::ProcessInstallers(GameSession& session) {
    std::vector<Installer*> installers = GetScene().FindAll<Installer>();
    // The stable sort keeps installers of equal Order in the sequence FindAll returned them.
    std::stable_sort(
        installers.begin(), installers.end(),
        [](const Installer* a, const Installer* b) { return a->Order() < b->Order(); });
    for (Installer* installer : installers)
        installer->Process(session);
}

void Bootstrap::LaunchStates(GameSession& session) {
    // Iterates over a copy, so a handler that changes the session's list during a state change
    // cannot invalidate the loop.
    const std::vector<GameStateID> states = session.launchStates;
    for (GameStateID id : states)
        session.ChangeGameState(id);
}

// Returns a shared pointer so that the state outlives its own callback, even if that callback
// switches states or closes the session. Null when there is no session or no state.
std::shared_ptr<GameState> Bootstrap::ForwardedState() {
    GameSession* session = GameSession::TryCurrent();
    return session ? session->CurrentState() : nullptr;
}

void Bootstrap::Update() {
    if (std::shared_ptr<GameState> state = ForwardedState())
        state->Update();
}

void Bootstrap::LateUpdate() {
    if (std::shared_ptr<GameState> state = ForwardedState())
        state->LateUpdate();
}

void Bootstrap::FixedUpdate() {
    if (std::shared_ptr<GameState> state = ForwardedState())
        state->FixedUpdate();
}

void Bootstrap::OnDestroy() {
    GameSession* session = GameSession::TryCurrent();
    // A Bootstrap that never claimed the session, or no longer holds it, must not close it for the
    // one that does.
    if (session && session->_running.Get() == this)
        session->Close();
}

}  // namespace Quorvel
