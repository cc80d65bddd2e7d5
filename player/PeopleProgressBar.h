#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
class Transform;
}  // namespace Velmor

namespace Bellhop {

// The carried-count label over the avatar ("2/3"). The HUD writes its text;
// the bar itself only keeps a fixed world rotation so it does not turn with
// the avatar. Whether it is shown is decided by the payment flow.
class PeopleProgressBar : public Velmor::Component {
public:
    // World Euler angles the bar keeps, degrees.
    static constexpr Velmor::Vector3 kWorldEulerAngles{45.0f, 0.0f, 0.0f};

    // The authored fill image's object; nothing changes it.
    Velmor::GameObject* BarFill() const { return _barFill.Get(); }
    // The authored object of the text label showing count "/" maximum.
    Velmor::GameObject* PeopleText() const { return _peopleText.Get(); }

    void Start() override;
    void Update() override;

    static void Describe(Velmor::TypeBuilder<PeopleProgressBar>& t);

private:
    Velmor::Ref<Velmor::GameObject> _barFill;
    Velmor::Ref<Velmor::GameObject> _peopleText;
    // Own transform, cached before the first frame.
    Velmor::Transform* _transform = nullptr;
};

}  // namespace Bellhop
