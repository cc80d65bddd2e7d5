#include "engine/ui/WorldLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(WorldLabel);

void WorldLabel::Describe(TypeBuilder<WorldLabel>& builder) {
    builder.Field("target", &WorldLabel::_target)
        .Field("offset", &WorldLabel::_offset)
        .Field("text", &WorldLabel::_text)
        .Field("icon", &WorldLabel::_icon)
        .Field("fontSize", &WorldLabel::_fontSize)
        .Field("textColor", &WorldLabel::_textColor)
        .Field("background", &WorldLabel::_background)
        .Field("gauge", &WorldLabel::_gauge)
        .Field("fillAmount", &WorldLabel::_fillAmount)
        .Field("fillColor", &WorldLabel::_fillColor)
        .Field("fillBackColor", &WorldLabel::_fillBackColor)
        .Field("gaugeSize", &WorldLabel::_gaugeSize)
        .Field("screenOffset", &WorldLabel::_screenOffset)
        .Field("bubble", &WorldLabel::_bubble)
        .Field("iconColor", &WorldLabel::_iconColor)
        .Field("rimColor", &WorldLabel::_rimColor);
}

void WorldLabel::SetFillAmount(float amount) {
    if (std::isfinite(amount))
        _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

Vector3 WorldLabel::Anchor() const {
    const GameObject* target = _target.Get();
    const Transform& t = target ? target->GetTransform() : GetTransform();
    return t.Position() + _offset;
}

}  // namespace Velmor
