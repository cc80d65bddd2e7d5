/*
 * Names the measured phases for summaries and turns a phase's summed clock time into a mean per
 * frame.
 */
#include "engine/core/FrameTimings.h"

namespace Velmor {

const char* FrameTimings::Name(FramePhase phase) {
    switch (phase) {
        case FramePhase::FixedUpdate:
            return "fixed_update";
        case FramePhase::FixedStep:
            return "fixed_step";
        case FramePhase::Update:
            return "update";
        case FramePhase::AfterUpdate:
            return "after_update";
        case FramePhase::Routines:
            return "routines";
        case FramePhase::Tweens:
            return "tweens";
        case FramePhase::LateUpdate:
            return "late_update";
        case FramePhase::Deferred:
            return "deferred";
        case FramePhase::Destroy:
            return "destroy";
        case FramePhase::SceneLoad:
            return "scene_load";
        case FramePhase::Commit:
            return "commit";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

double FrameTimings::MeanMicroseconds(FramePhase phase) const {
    if (frames <= 0)
        return 0.0;
    // Converts clock ticks to fractional microseconds before dividing, so nothing is truncated: 3
    // ms over 2 frames gives 3000 / 2 = 1500.
    const std::chrono::duration<double, std::micro> spent = Total(phase);
    return spent.count() / static_cast<double>(frames);
}

}  // namespace Velmor
