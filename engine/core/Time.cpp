/*
 * Sanitises the time scale and measures progress into the next fixed step.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

void Time::SetTimeScale(float scale) {
    _timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

// With 0.015 s accumulated and a 0.02 s step this gives 0.75.
float Time::FixedStepFraction() const {
    if (!(_fixedDeltaTime > 0.0f))
        return 1.0f;
    const double share = _fixedAccumulator / static_cast<double>(_fixedDeltaTime);
    return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

}  // namespace Velmor
