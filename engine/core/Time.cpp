#include "engine/core/Time.h"

#include <cmath>

namespace Velmor {

void Time::SetTimeScale(float scale) {
    _timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

}  // namespace Velmor
