#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/platform/Haptics.h"

namespace Velmor {

class Time;

// Haptics of headless runs and tests: remembers each pulse with its kind and
// when it came (game seconds and frame of `time`, which must outlive this).
// Keeps the latest kMaxKept pulses so a long run stays small; the counts
// cover every pulse. Main thread only.
class RecordingHaptics final : public Haptics {
public:
    struct Record {
        HapticKind kind;
        double gameSeconds;
        std::uint64_t frame;
    };
    static constexpr std::size_t kMaxKept = 4096;

    explicit RecordingHaptics(const Time& time);

    void Pulse(HapticKind kind) override;

    const std::deque<Record>& Pulses() const { return _pulses; }
    std::uint64_t Count() const { return _count; }
    std::uint64_t CountOf(HapticKind kind) const;
    void Clear();

private:
    const Time& _time;
    std::deque<Record> _pulses;
    std::uint64_t _count = 0;
    std::array<std::uint64_t, static_cast<std::size_t>(HapticKind::SoftImpact) + 1> _countByKind{};
};

}  // namespace Velmor
