/*
 * Holds a floating label's state and derives from it the gauge's colour and the world point to
 * hang at. Anchor goes through Subject, so a label without a target hangs over its own object.
 */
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
        .Field("emptyFillColor", &WorldLabel::_emptyFillColor)
        .Field("gaugeSize", &WorldLabel::_gaugeSize)
        .Field("screenOffset", &WorldLabel::_screenOffset)
        .Field("bubble", &WorldLabel::_bubble)
        .Field("iconColor", &WorldLabel::_iconColor)
        .Field("rimColor", &WorldLabel::_rimColor)
        .Field("importance", &WorldLabel::_importance);
}

void WorldLabel::SetFillAmount(float amount) {
    // NaN would pass through clamp unchanged and spoil the colour mix, so the last good amount
    // stays.
    if (std::isfinite(amount))
        _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

Color WorldLabel::GaugeColor() const {
    // Without alpha in the empty colour the gauge keeps one colour at every amount.
    if (_emptyFillColor.w <= 0.0f)
        return _fillColor;
    // Through amber halfway: a straight mix of green and red passes a muddy olive.
    constexpr Color kHalfway{1.0f, 0.78f, 0.22f, 1.0f};
    // The amber takes the mean alpha of the two ends, so opacity changes evenly too.
    Color halfway(Vector3(kHalfway), (_fillColor.w + _emptyFillColor.w) * 0.5f);
    // Each half is stretched to a full 0 to 1 mix: 0.75 gives (0.75 - 0.5) * 2 = 0.5, midway from
    // amber to full, and 0.25 gives 0.5, midway from empty to amber. Both halves meet at amber.
    if (_fillAmount >= 0.5f)
        return glm::mix(halfway, _fillColor, (_fillAmount - 0.5f) * 2.0f);
    return glm::mix(_emptyFillColor, halfway, _fillAmount * 2.0f);
}

const GameObject& WorldLabel::Subject() const {
    const GameObject* target = _target.Get();
    return target ? *target : GetGameObject();
}

Vector3 WorldLabel::Anchor() const {
    // The offset is added as it stands, so turning or scaling the subject does not move it.
    return Subject().GetTransform().Position() + _offset;
}

}  // namespace Velmor
