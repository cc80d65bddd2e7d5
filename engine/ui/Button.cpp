#include "engine/ui/Button.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Button);

void Button::Describe(TypeBuilder<Button>& builder) {
    builder.Field("interactable", &Button::_interactable);
}

bool Button::Click() {
    if (!_interactable || !IsActiveAndEnabled())
        return false;
    _onClick.Dispatch();
    return true;
}

}  // namespace Velmor
