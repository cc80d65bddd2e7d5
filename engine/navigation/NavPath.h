#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Velmor {

enum class NavPathStatus {
    Complete,  // ends at the requested point
    Partial,   // the requested point cannot be reached; ends at the closest reachable point
    Invalid,   // no path: an end is off the walkable mesh
};

// A path as the corners an agent walks through, start and end included.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vector3> corners;

    float Length() const {
        float length = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i)
            length += Distance(corners[i - 1], corners[i]);
        return length;
    }
};

}  // namespace Velmor
