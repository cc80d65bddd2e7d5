#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace Velmor {

// The steps of World::Frame and EndFrame whose cost is measured.
enum class FramePhase {
    FixedUpdate,  // Start for new components and FixedUpdate, in every fixed step
    FixedStep,    // module fixed steps (physics and its trigger events)
    Update,       // Start for new components, then Update
    AfterUpdate,  // module after-update hooks (navigation)
    Routines,
    Tweens,
    LateUpdate,
    Deferred,
    Destroy,
    SceneLoad,  // a scene load requested during the frame
    Commit,     // EndFrame: the store's commit
};

// Wall-clock time spent in each phase since the world started (or the last
// Reset), summed over frames. The world always measures: a lap costs one
// steady_clock read.
struct FrameTimings {
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kPhaseCount = static_cast<std::size_t>(FramePhase::Commit) + 1;

    std::array<Clock::duration, kPhaseCount> total{};
    std::int64_t frames = 0;

    // Short lower-case name for summaries ("fixed_update", "commit"...).
    static const char* Name(FramePhase phase);
    Clock::duration Total(FramePhase phase) const { return total[static_cast<std::size_t>(phase)]; }
    // Microseconds per timed frame; 0 before the first frame.
    double MeanMicroseconds(FramePhase phase) const;
    void Add(FramePhase phase, Clock::duration spent) {
        total[static_cast<std::size_t>(phase)] += spent;
    }
    void Reset() { *this = FrameTimings{}; }
};

}  // namespace Velmor
