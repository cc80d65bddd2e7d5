#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace Velmor {
class Transform;
}

namespace Bellhop {

class GuestComponent;

// Something a carrier (the avatar, the host worker) can put on its carry point.
class ICollectable {
public:
    virtual ~ICollectable() = default;

    // Puts the item on `targetPoint` above the `itemCollectedCount` items
    // already there, raises the count and appends the item to `guests`; does
    // nothing when the item is already carried or can no longer be collected.
    virtual void Collect(Velmor::Transform& targetPoint, std::int32_t& itemCollectedCount,
                         std::vector<Velmor::Ref<GuestComponent>>& guests) = 0;
};

}  // namespace Bellhop
