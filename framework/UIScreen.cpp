/*
 * Shows and hides one panel object together with two lists of side elements. Awake settles which
 * object is the panel and builds the set of states that OpensWith searches; the setters can supply
 * the same data from code. TryOpenWithState then goes through the virtual Open, so a derived
 * screen's override also runs on state changes.
 */
#include "framework/UIScreen.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(UIScreen);

namespace {

void SetActiveAll(const std::vector<Velmor::Ref<Velmor::GameObject>>& objects, bool active) {
    for (const Velmor::Ref<Velmor::GameObject>& object : objects) {
        if (object)
            object->SetActive(active);
    }
}

}  // namespace

std::string UIScreen::Validate(const UIScreen& screen) {
    // The two checks exclude each other: `screen` is only required when the panel is not taken
    // from a child.
    if (screen._getScreenFromChild && screen.GetGameObject().GetTransform().Children().empty()) {
        return "getScreenFromChild is on but '" + screen.GetGameObject().Path() +
               "' has no child: add the panel as its first child or turn getScreenFromChild off "
               "and set screen";
    }
    if (!screen._getScreenFromChild && !screen._screen) {
        std::string message = "'";
        message.append(screen.GetGameObject().Path())
            .append("' has no panel: set screen or turn getScreenFromChild on");
        return message;
    }
    return "";
}

void UIScreen::Awake() {
    if (_getScreenFromChild) {
        const auto& children = GetTransform().Children();
        if (children.empty())
            throw std::logic_error(Validate(*this));
        _screen = Velmor::Ref<Velmor::GameObject>(children.front()->GetGameObject());
    }
    // OpensWith reads only this set, so it must be rebuilt whenever the list changes, as
    // SetOpenWithStates does. Duplicate states collapse here.
    _statesMap = std::set<GameStateID>(_statesToOpenWith.begin(), _statesToOpenWith.end());
}

void UIScreen::Open() {
    // Elements go first and the panel last, so a panel that is also listed here still ends up
    // active; Close keeps the same order for the opposite result.
    SetActiveAll(_elementsToHideOnOpen, false);
    if (_screen)
        _screen->SetActive(true);
}

void UIScreen::Close() {
    SetActiveAll(_elementsToShowOnHide, true);
    if (_screen)
        _screen->SetActive(false);
}

bool UIScreen::IsOpen() const {
    return _screen && _screen->ActiveSelf();
}

void UIScreen::TryOpenWithState(GameStateID id) {
    if (_shouldOpenWithState && OpensWith(id))
        Open();
}

// Awake replaces this panel with the first child unless getScreenFromChild has been turned off as
// well.
void UIScreen::SetPanel(Velmor::GameObject* panel) {
    _screen = Velmor::Ref<Velmor::GameObject>(panel);
}

void UIScreen::SetOpenWithStates(bool shouldOpenWithState, std::vector<GameStateID> states) {
    _shouldOpenWithState = shouldOpenWithState;
    _statesToOpenWith = std::move(states);
    _statesMap = std::set<GameStateID>(_statesToOpenWith.begin(), _statesToOpenWith.end());
}

void UIScreen::SetElements(std::vector<Velmor::Ref<Velmor::GameObject>> hideOnOpen,
                           std::vector<Velmor::Ref<Velmor::GameObject>> showOnHide) {
    _elementsToHideOnOpen = std::move(hideOnOpen);
    _elementsToShowOnHide = std::move(showOnHide);
}

}  // namespace Quorvel
