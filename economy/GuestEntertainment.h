#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
class Transform;
}  // namespace Velmor

namespace Bellhop {

// One activity a guest can do in a room (sit on the sofa, dance...). It lives
// on its own object under the room's object, and the room lists it in its
// `_guestEntertainments`. Authored:
//   Point          the object whose local position and rotation the guest
//                  takes (a child of the room); empty means this object;
//   AnimationName  the bool animator parameter the guest switches on;
//   Icon           the picture shown in the guest's activity icon.
// Read-only at run time. Main thread only.
class GuestEntertainment : public Velmor::Component {
public:
    Velmor::Transform& Point() const;
    const std::string& AnimationName() const { return _animationName; }
    const std::string& Icon() const { return _icon; }

    static void Describe(Velmor::TypeBuilder<GuestEntertainment>& t);
    static std::string Validate(const GuestEntertainment& entertainment);

private:
    Velmor::Ref<Velmor::GameObject> _point;
    std::string _animationName;
    std::string _icon;
};

}  // namespace Bellhop
