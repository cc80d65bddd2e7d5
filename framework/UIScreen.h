#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameStateID.h"
#include "framework/IUIScreen.h"

namespace Velmor {
class GameObject;
}

namespace Quorvel {

class UIManager;

// A screen of the user interface: one panel (a scene object) shown by Open
// and hidden by Close. Whether a screen is open is only its panel's active
// flag. Screens are bound to game states through the scene: with
// `shouldOpenWithState`, the UIManager opens the screen whenever one of
// `statesToOpenWith` is entered; every screen closes on every state change.
// Derived screens register themselves and list their fields after these
// (Describe<T>); override Subscribe to hook up controls once at start.
//
// Authored: `getScreenFromChild` (default true) takes the panel from the
// object's first child at creation, else `screen` is used as authored;
// `elementsToHideOnOpen` are deactivated by every Open, `elementsToShowOnHide`
// activated by every Close (the two bool switches beside them are carried but
// not consulted). A screen with `getScreenFromChild` on and no child is a
// configuration error at creation. Main thread only.
class UIScreen : public Velmor::Component, public IUIScreen {
public:
    void Open() override;
    void Close() override;
    // Called once by the UIManager at start, for screens of derived types only.
    virtual void Subscribe() {}

    // The panel; none when unset or destroyed.
    Velmor::GameObject* Panel() const { return _screen.Get(); }
    bool IsOpen() const;
    bool ShouldOpenWithState() const { return _shouldOpenWithState; }
    bool OpensWith(GameStateID id) const { return _statesMap.contains(id); }

    // For screens built in code: set before the component is awoken (inside a
    // scene batch), as a loader would.
    void SetPanel(Velmor::GameObject* panel);
    void SetGetScreenFromChild(bool fromChild) { _getScreenFromChild = fromChild; }
    void SetOpenWithStates(bool shouldOpenWithState, std::vector<GameStateID> states);
    void SetElements(std::vector<Velmor::Ref<Velmor::GameObject>> hideOnOpen,
                     std::vector<Velmor::Ref<Velmor::GameObject>> showOnHide);

    void Awake() override;
    // A loaded screen that takes its panel from a child must have one.
    static std::string Validate(const UIScreen& screen);

    template <class T>
    static void Describe(Velmor::TypeBuilder<T>& t) {
        t.Field("shouldOpenWithState", &UIScreen::_shouldOpenWithState)
            .Field("getScreenFromChild", &UIScreen::_getScreenFromChild)
            .Field("screen", &UIScreen::_screen)
            .Field("statesToOpenWith", &UIScreen::_statesToOpenWith)
            .Field("hideElementsOnOpen", &UIScreen::_hideElementsOnOpen)
            .Field("showElementsOnHide", &UIScreen::_showElementsOnHide)
            .Field("elementsToHideOnOpen", &UIScreen::_elementsToHideOnOpen)
            .Field("elementsToShowOnHide", &UIScreen::_elementsToShowOnHide);
    }

private:
    friend class UIManager;
    // Opens (through the virtual Open) when bound to `id`.
    void TryOpenWithState(GameStateID id);

    bool _shouldOpenWithState = false;
    bool _getScreenFromChild = true;
    Velmor::Ref<Velmor::GameObject> _screen;
    std::vector<GameStateID> _statesToOpenWith;
    bool _hideElementsOnOpen = false;
    bool _showElementsOnHide = false;
    std::vector<Velmor::Ref<Velmor::GameObject>> _elementsToHideOnOpen;
    std::vector<Velmor::Ref<Velmor::GameObject>> _elementsToShowOnHide;
    std::set<GameStateID> _statesMap;
};

}  // namespace Quorvel
