#include "framework/UIManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/Bootstrap.h"
#include "framework/Injection.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(UIManager);


void UIManager::Start() {
    // Bootstrap builds the machine in its own start: by then the screens had
    // to be in the injection list and the state events subscribed.
    if (Bootstrap::FSM) {
        throw std::logic_error(
            "UIManager on '" + GetGameObject().Path() +
            "' started after Bootstrap: place it before the Bootstrap object in the scene");
    }
    ClearRegistry();

    std::vector<Velmor::Ref<UIScreen>> screens;
    std::map<std::type_index, Velmor::Ref<UIScreen>> byType;
    std::vector<Velmor::Ref<UIScreen>> inOrder;
    for (UIScreen* screen : GetScene().FindAll<UIScreen>()) {
        screens.emplace_back(screen);
        const std::type_index type(typeid(*screen));
        if (type == std::type_index(typeid(UIScreen)))
            continue;
        auto [it, added] = byType.emplace(type, Velmor::Ref<UIScreen>(screen));
        if (!added) {
            throw std::logic_error("two active screens of type '" + Velmor::TypeNameOf(typeid(*screen)) +
                                   "', on '" + it->second->GetGameObject().Path() + "' and '" +
                                   screen->GetGameObject().Path() + "': a scene holds one of each");
        }
        inOrder.emplace_back(screen);
    }
    _uiScreens = std::move(screens);
    _uiScreensByType = std::move(byType);
    _registeredInOrder = std::move(inOrder);
    _running = Velmor::Ref<UIManager>(this);

    for (const Velmor::Ref<UIScreen>& screen : _registeredInOrder) {
        Bootstrap::itemsToInject.push_back(Injection::SceneObject(screen.Get()));
        screen->Subscribe();
    }
    _enterSubscription = Bootstrap::StateEnterEvent.Subscribe(&UIManager::TryOpenScreenWithState);
    _exitSubscription = Bootstrap::StateExitEvent.Subscribe([](GameStateID) { CloseAllScreens(); });
    CloseAllScreens();
}

void UIManager::OnDestroy() {
    if (_running.Get() != this)
        return;
    Bootstrap::StateEnterEvent.Unsubscribe(_enterSubscription);
    Bootstrap::StateExitEvent.Unsubscribe(_exitSubscription);
    ClearRegistry();
}

void UIManager::CloseAllScreens() {
    const std::vector<Velmor::Ref<UIScreen>> screens = _uiScreens;
    for (const Velmor::Ref<UIScreen>& screen : screens) {
        if (screen)
            screen->Close();
    }
}

void UIManager::TryOpenScreenWithState(GameStateID id) {
    const std::vector<Velmor::Ref<UIScreen>> screens = _uiScreens;
    for (const Velmor::Ref<UIScreen>& screen : screens) {
        if (screen)
            screen->TryOpenWithState(id);
    }
}

std::vector<UIScreen*> UIManager::RegisteredScreens() {
    std::vector<UIScreen*> screens;
    for (const Velmor::Ref<UIScreen>& screen : _registeredInOrder) {
        if (screen)
            screens.push_back(screen.Get());
    }
    return screens;
}

void UIManager::ClearRegistry() {
    _uiScreensByType.clear();
    _uiScreens.clear();
    _registeredInOrder.clear();
    _running.Reset();
}

UIScreen* UIManager::Find(const std::type_info& type) {
    auto it = _uiScreensByType.find(std::type_index(type));
    return it == _uiScreensByType.end() ? nullptr : it->second.Get();
}

void UIManager::ThrowNotRegistered(const std::type_info& type) {
    throw std::out_of_range("GetUIScreen: no screen of type '" + Velmor::TypeNameOf(type) +
                            "' is registered: add one (active) to the scene with a UIManager");
}

}  // namespace Quorvel
