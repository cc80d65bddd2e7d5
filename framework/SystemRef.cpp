/*
 * The cast runs once, at construction, fixing whether an empty reference later means freed.
 */
#include "framework/SystemRef.h"

namespace Quorvel {

SystemRef::SystemRef(IGameSystem& system)
    : _system(&system),
      _component(dynamic_cast<Velmor::Component*>(&system)),
      _isComponent(_component.Get() != nullptr) {}

}  // namespace Quorvel
