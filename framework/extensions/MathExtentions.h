#pragma once

namespace Quorvel::Extensions {

class MathExtentions {
public:
    // (value - min) / (max - min), unclamped: outside the range it is below 0
    // or above 1; equal bounds give a non-finite result.
    static float GetPercentOfValueInRange(float value, float min, float max) {
        return (value - min) / (max - min);
    }
};

}  // namespace Quorvel::Extensions
