/*
 * Binds a guest activity's authored fields, checks them and resolves the place where the activity
 * happens.
 */
#include "economy/GuestEntertainment.h"

#include "engine/core/GameObject.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(GuestEntertainment);

void GuestEntertainment::Describe(Velmor::TypeBuilder<GuestEntertainment>& t) {
    t.Field("Point", &GuestEntertainment::_point)
        .Field("AnimationName", &GuestEntertainment::_animationName)
        .Field("Icon", &GuestEntertainment::_icon);
}

// Returns the complaint as text, or an empty string when the data passes. Only the animation name
// is checked: a missing point has a fallback, and a missing icon is accepted.
std::string GuestEntertainment::Validate(const GuestEntertainment& entertainment) {
    if (entertainment._animationName.empty()) {
        return "AnimationName is empty: name the animator's bool parameter the guest switches on "
               "(\"Sit\", "
               "\"Lay\", \"DanceHipHop\"...)";
    }
    return {};
}

Velmor::Transform& GuestEntertainment::Point() const {
    if (Velmor::GameObject* point = _point.Get())
        return point->GetTransform();
    return GetTransform();
}

}  // namespace Bellhop
