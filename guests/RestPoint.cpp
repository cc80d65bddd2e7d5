/*
 * Registers a restroom seat and its authored fields, and resolves where a guest sits.
 */
#include "guests/RestPoint.h"

#include "engine/core/GameObject.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(RestPoint);

void RestPoint::Describe(Velmor::TypeBuilder<RestPoint>& t) {
    t.Field("Point", &RestPoint::_point)
        .Field("OutPoint", &RestPoint::_outPoint)
        .Field("IsBusy", &RestPoint::_isBusy);
}

Velmor::GameObject& RestPoint::Point() const {
    Velmor::GameObject* point = _point.Get();
    // Callers get an object even when no point is authored.
    return point ? *point : GetGameObject();
}

}  // namespace Bellhop
