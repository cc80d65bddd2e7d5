#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace Bellhop {

class GuestComponent;
class IRoom;

// A person a carrier can put into a guest room.
class IPeople {
public:
    virtual ~IPeople() = default;

    // Moves the person from the carrier (its count and list, which lose it)
    // into `room`, which becomes occupied; does nothing for a person already
    // settled.
    virtual void Settle(IRoom& room, std::int32_t& guestsCollectedCount,
                        std::vector<Velmor::Ref<GuestComponent>>& guests) = 0;
};

}  // namespace Bellhop
