#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

// A clickable UI element: its object's UIRect is the hit area and an Image on
// the same object its look (darkened while pressed). The UI layer calls Click
// when a press is released over it; listeners run synchronously on the main
// thread. A button that is not interactable, or not active and enabled,
// ignores clicks. A click between frames is input: it is noted in the world's
// Platform (NoteClick) for a recording.
class Button final : public Component {
public:
    Signal<>& OnClick() { return _onClick; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Runs the listeners when the button takes clicks; returns whether it did.
    bool Click();

    static void Describe(TypeBuilder<Button>& builder);

private:
    bool _interactable = true;
    Signal<> _onClick;
};

}  // namespace Velmor
