/*
 * Runs the scene's screens from one registry kept as a session value, which the static functions
 * reach through the current session. Start gathers the screens into local lists, publishes them,
 * then hooks the session's state events. From then on a state exit closes every listed screen and
 * a state enter offers the new state to each one. OnDestroy undoes this, but only for the manager
 * the registry names as running.
 */
#include "framework/UIManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/GameSession.h"
#include "framework/Injection.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(UIManager);

UIManager::Registry& UIManager::Lists() {
    return GameSession::Current().SceneValue<Registry>();
}

void UIManager::Start() {
    GameSession& session = GameSession::Current();
    // Bootstrap builds the machine in its own start: by then the screens had
    // to be in the injection list and the state events subscribed.
    if (session.FSM) {
        throw std::logic_error(
            "UIManager on '" + GetGameObject().Path() +
            "' started after Bootstrap: place it before the Bootstrap object in the scene");
    }
    // Cleared before the search, so a start that fails on a duplicate type leaves an empty
    // registry rather than a half-filled one.
    Registry& lists = session.SceneValue<Registry>();
    lists = Registry{};

    std::vector<Velmor::Ref<UIScreen>> screens;
    std::map<std::type_index, Velmor::Ref<UIScreen>> byType;
    std::vector<Velmor::Ref<UIScreen>> inOrder;
    for (UIScreen* screen : GetScene().FindAll<UIScreen>()) {
        screens.emplace_back(screen);
        const std::type_index type(typeid(*screen));
        // The exact dynamic type decides: a plain UIScreen stays in `screens` only, so it follows
        // the states but Find cannot return it.
        if (type == std::type_index(typeid(UIScreen)))
            continue;
        // emplace keeps the first screen of a type and returns its entry, which lets the error
        // name both objects.
        auto [it, added] = byType.emplace(type, Velmor::Ref<UIScreen>(screen));
        if (!added) {
            throw std::logic_error("two active screens of type '" +
                                   Velmor::TypeNameOf(typeid(*screen)) + "', on '" +
                                   it->second->GetGameObject().Path() + "' and '" +
                                   screen->GetGameObject().Path() + "': a scene holds one of each");
        }
        inOrder.emplace_back(screen);
    }
    lists._uiScreens = std::move(screens);
    lists._uiScreensByType = std::move(byType);
    lists._registeredInOrder = std::move(inOrder);
    lists._running = Velmor::Ref<UIManager>(this);

    for (const Velmor::Ref<UIScreen>& screen : lists._registeredInOrder) {
        session.itemsToInject.push_back(Injection::SceneObject(screen.Get()));
        screen->Subscribe();
    }
    // The enter handler only opens, so it relies on the exit handler having closed the previous
    // state's screens. The ids are kept for OnDestroy.
    _enterSubscription = session.StateEnterEvent.Subscribe(&UIManager::TryOpenScreenWithState);
    _exitSubscription = session.StateExitEvent.Subscribe([](GameStateID) { CloseAllScreens(); });
    // Reads the published registry, so it has to come after the lists are stored.
    CloseAllScreens();
}

void UIManager::OnDestroy() {
    // The session may already be gone at teardown; then there is nothing left to unsubscribe from
    // or clear.
    GameSession* session = GameSession::TryCurrent();
    if (!session)
        return;
    Registry& lists = session->SceneValue<Registry>();
    // A manager whose Start threw before recording itself in `_running` stops here, so its unset
    // subscription ids are never used.
    if (lists._running.Get() != this)
        return;
    session->StateEnterEvent.Unsubscribe(_enterSubscription);
    session->StateExitEvent.Unsubscribe(_exitSubscription);
    lists = Registry{};
}

void UIManager::CloseAllScreens() {
    // Iterates over a copy: Close is virtual, and an override that changed the registry would
    // otherwise invalidate this loop.
    const std::vector<Velmor::Ref<UIScreen>> screens = Lists()._uiScreens;
    for (const Velmor::Ref<UIScreen>& screen : screens) {
        if (screen)
            screen->Close();
    }
}

void UIManager::TryOpenScreenWithState(GameStateID id) {
    const std::vector<Velmor::Ref<UIScreen>> screens = Lists()._uiScreens;
    for (const Velmor::Ref<UIScreen>& screen : screens) {
        if (screen)
            screen->TryOpenWithState(id);
    }
}

std::vector<UIScreen*> UIManager::RegisteredScreens() {
    std::vector<UIScreen*> screens;
    for (const Velmor::Ref<UIScreen>& screen : Lists()._registeredInOrder) {
        if (screen)
            screens.push_back(screen.Get());
    }
    return screens;
}

UIScreen* UIManager::Find(const std::type_info& type) {
    const auto& byType = Lists()._uiScreensByType;
    auto it = byType.find(std::type_index(type));
    // An unregistered type and a destroyed screen both come back as null, which OpenScreen and
    // CloseScreen ignore and GetUIScreen turns into an exception.
    return it == byType.end() ? nullptr : it->second.Get();
}

void UIManager::ThrowNotRegistered(const std::type_info& type) {
    throw std::out_of_range("GetUIScreen: no screen of type '" + Velmor::TypeNameOf(type) +
                            "' is registered: add one (active) to the scene with a UIManager");
}

}  // namespace Quorvel
