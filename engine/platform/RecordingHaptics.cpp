/*
 * Logs pulses in a bounded queue, stamped from the shared clock, with running totals beside it.
 */
#include "engine/platform/RecordingHaptics.h"

#include "engine/core/Time.h"

namespace Velmor {

RecordingHaptics::RecordingHaptics(const Time& time) : _time(time) {}

void RecordingHaptics::Pulse(HapticKind kind) {
    // Dropping the oldest leaves the totals alone: after 4097 pulses, 4096 records remain and
    // _count is 4097.
    if (_pulses.size() == kMaxKept)
        _pulses.pop_front();
    _pulses.push_back({kind, _time.GameTime(), _time.FrameCount()});
    ++_count;
    const auto index = static_cast<std::size_t>(kind);
    if (index < _countByKind.size())
        ++_countByKind[index];
}

std::uint64_t RecordingHaptics::CountOf(HapticKind kind) const {
    const auto index = static_cast<std::size_t>(kind);
    return index < _countByKind.size() ? _countByKind[index] : 0;
}

void RecordingHaptics::Clear() {
    _pulses.clear();
    _count = 0;
    _countByKind.fill(0);
}

}  // namespace Velmor
