#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Event.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// A countdown drawn as an emptying circle. Each StartTimer begins one
// independent countdown of TimerLength seconds of game time (frozen while the
// time scale is 0): the fill amount jumps to 1 and runs linearly to 0, and when
// it arrives every TimeIsOver subscriber is called. Countdowns are never
// cancelled: a second StartTimer does not stop the first (both write the fill
// and both raise TimeIsOver), changing TimerLength does not change a running
// one, and hiding the object does not pause it. Only destroying the component
// stops its countdowns (without raising). Callers that no longer care about a
// running countdown ignore its end themselves. Main thread only.
class TimerComponent : public Velmor::Component {
public:
    Quorvel::Event<> TimeIsOver;

    // Seconds for countdowns started from now on. [Limit: >= 0]; 0 ends at the
    // next tween step.
    float TimerLength() const { return _timerLenght; }
    void SetTimerLength(float seconds) { _timerLenght = seconds; }

    void StartTimer();

    // What the circle shows, 1 (full) … 0 (over); 1 before any countdown.
    float FillAmount() const { return _fill; }
    // The object that draws the circle (authored), or none: the fill goes to
    // its Image or WorldLabel.
    Velmor::GameObject* Circle() const { return _circle.Get(); }

    static void Describe(Velmor::TypeBuilder<TimerComponent>& t);

private:
    void SetFill(float fill);

    // Authored: the object whose Image (radial fill) or WorldLabel (radial
    // gauge) shows the fill.
    Velmor::Ref<Velmor::GameObject> _circle;
    float _timerLenght = 1.0f;
    float _fill = 1.0f;
};

}  // namespace Bellhop
