#include "guests/TimerComponent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldLabel.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(TimerComponent);

void TimerComponent::Describe(Velmor::TypeBuilder<TimerComponent>& t) {
    t.Field("_circle", &TimerComponent::_circle)
        .Field("_timerLenght", &TimerComponent::_timerLenght);
}

void TimerComponent::StartTimer() {
    SetFill(1.0f);
    // Bound to this component, not to its object's activity: a hidden timer
    // keeps counting, and only the component's end cancels the countdown.
    GetWorld()
        .Tweens()
        .Value(*this, 1.0f, 0.0f, std::max(0.0f, _timerLenght),
               [this](float fill) { SetFill(fill); })
        .SetEase(Velmor::Ease::Linear)
        .OnComplete([this] { TimeIsOver.Raise(); });
}

void TimerComponent::SetFill(float fill) {
    _fill = fill;
    Velmor::GameObject* circle = _circle.Get();
    if (!circle)
        return;
    // A canvas image or a label floating over the guest, whichever draws it.
    if (auto* image = circle->GetComponent<Velmor::Image>())
        image->SetFillAmount(fill);
    if (auto* label = circle->GetComponent<Velmor::WorldLabel>())
        label->SetFillAmount(fill);
}

}  // namespace Bellhop
