#pragma once

#include <cstdint>
#include <string>

namespace Velmor {

// One design event as the analytics client records it. Nothing in it comes
// from the wall clock, so a seeded headless run writes the same events.
struct AnalyticsEvent {
    std::string name;
    double gameSeconds = 0.0;    // game time since launch when it was sent
    std::uint64_t frame = 0;     // the frame it was sent in
    std::uint64_t sequence = 0;  // 1 for the first event of a launch, then +1

    // {"event":"...","t":12.345678,"frame":740,"seq":3} without a line break;
    // "t" has microsecond precision; names that are not UTF-8 are repaired.
    std::string ToJsonLine() const;
};

}  // namespace Velmor
