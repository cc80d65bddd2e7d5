/*
 * Resets the object's world rotation to fixed angles in each Update, undoing turns inherited from
 * a parent.
 */
#include "ui/UIFixer.h"

#include "engine/core/Transform.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(UIFixer);

void UIFixer::Describe(Velmor::TypeBuilder<UIFixer>& t) {
    t.Field("_rotationToFix", &UIFixer::_rotationToFix);
}

void UIFixer::Update() {
    GetTransform().SetEulerAngles(_rotationToFix);
}

}  // namespace Bellhop
