/*
 * Gates a click, notes it with the world's platform if it comes between frames, then hands it to
 * the listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Button);

void Button::Describe(TypeBuilder<Button>& builder) {
    builder.Field("interactable", &Button::_interactable);
}

bool Button::Click() {
    if (!_interactable || !IsActiveAndEnabled())
        return false;
    // Noted before the dispatch, so the path is read before any listener runs.
    if (World* world = World::TryCurrent(); world && world->HasPlatform() && !world->InFrame())
        world->GetPlatform().NoteClick(GetGameObject().Path());
    _onClick.Dispatch();
    return true;
}

}  // namespace Velmor
