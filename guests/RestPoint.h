#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// One restroom seat, on its own object, listed by the restroom that owns it.
// Its object is where a resting guest sits (its world position and
// rotation, or those of `Point` when authored); `OutPoint` is where the guest
// stands up. A seat is one object for the whole scene, so a guest keeps the
// seat it took however the restroom reorders its list. IsBusy is set and
// cleared by guests and never saved. Main thread only.
class RestPoint final : public Velmor::Component {
public:
    Velmor::GameObject& Point() const;
    Velmor::GameObject* OutPoint() const { return _outPoint.Get(); }
    bool IsBusy() const { return _isBusy; }
    void SetIsBusy(bool busy) { _isBusy = busy; }

    static void Describe(Velmor::TypeBuilder<RestPoint>& t);

private:
    Velmor::Ref<Velmor::GameObject> _point;
    Velmor::Ref<Velmor::GameObject> _outPoint;
    bool _isBusy = false;
};

}  // namespace Bellhop
