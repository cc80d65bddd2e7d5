#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/IGameSystem.h"

namespace Quorvel {

// A system held across frames: reads as none once its scene component has
// been freed. A system that is not a scene component never reads as none.
class SystemRef {
public:
    explicit SystemRef(IGameSystem& system);

    IGameSystem* Get() const { return (!_isComponent || _component) ? _system : nullptr; }
    // The system as given, even once it is gone; for comparisons only.
    IGameSystem* Raw() const { return _system; }

    friend bool operator==(const SystemRef& a, const SystemRef& b) {
        return a._system == b._system;
    }

private:
    IGameSystem* _system;
    Velmor::Ref<Velmor::Component> _component;
    bool _isComponent;
};

}  // namespace Quorvel
