#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Event.h"
#include "framework/GameStateID.h"
#include "framework/UIScreen.h"

namespace Quorvel {

// Finds the scene's screens and binds them to the game states. Before its
// first frame it
//   1. takes every active UIScreen of the scene (`uiScreens`, scene order);
//   2. registers those of derived types by exact type (`uiScreensByType`);
//      two active screens of one derived type fail the start with nothing
//      injected, subscribed or closed;
//   3. appends each registered screen to the session's itemsToInject and
//      calls its Subscribe (scene order);
//   4. on the session's StateExitEvent closes every screen, on StateEnterEvent
//      opens those bound to the new state (UIScreen::TryOpenWithState, in
//      screen order);
//   5. closes every screen.
// Plain UIScreen instances close and open with their states but are neither
// registered, injected nor subscribed. It must start before Bootstrap: put it
// earlier in the scene; starting after Bootstrap is a configuration error.
//
// The lists are the running session's (a scene value of GameSession), so
// they go with the scene; the running manager also clears them when it is
// destroyed. The static functions act on GameSession::Current(). Main thread
// only.
class UIManager final : public Velmor::Component {
public:
    // Open or close the registered screen of exactly `type`; nothing when none is.
    template <class T>
    static void OpenScreen(const std::type_info& type) {
        if (UIScreen* screen = Find(type))
            screen->Open();
    }
    template <class T>
    static void CloseScreen(const std::type_info& type) {
        if (UIScreen* screen = Find(type))
            screen->Close();
    }
    // Every screen found at start, in scene order.
    static void CloseAllScreens();

    // The registered screen of exactly type T. Throws std::out_of_range when
    // none is registered (or it has been destroyed).
    template <class T>
    static T& GetUIScreen() {
        UIScreen* screen = Find(typeid(T));
        if (!screen)
            ThrowNotRegistered(typeid(T));
        return static_cast<T&>(*screen);
    }

    // Every active screen found at start, plain ones included (destroyed ones
    // read as none).
    static const std::vector<Velmor::Ref<UIScreen>>& Screens() { return Lists()._uiScreens; }
    // The screens of derived types, in scene order.
    static std::vector<UIScreen*> RegisteredScreens();

    void Start() override;
    void OnDestroy() override;

private:
    // What the running manager found, kept in the session.
    struct Registry {
        std::map<std::type_index, Velmor::Ref<UIScreen>> _uiScreensByType;
        std::vector<Velmor::Ref<UIScreen>> _uiScreens;
        // The registered screens in scene order.
        std::vector<Velmor::Ref<UIScreen>> _registeredInOrder;
        Velmor::Ref<UIManager> _running;
    };
    static Registry& Lists();
    static UIScreen* Find(const std::type_info& type);
    static void TryOpenScreenWithState(GameStateID id);
    [[noreturn]] static void ThrowNotRegistered(const std::type_info& type);

    Event<GameStateID>::SubscriptionId _enterSubscription = 0;
    Event<GameStateID>::SubscriptionId _exitSubscription = 0;
};

}  // namespace Quorvel
