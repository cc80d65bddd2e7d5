#pragma once

#include <array>
#include <vector>

#include "economy/HotelRecorder.h"

namespace Bellhop {

// The figures the hotel report shows, drawn from the recorder's samples: the
// report screen plots them and the autopilot's report writes them, so both
// show the same numbers. Every series is oldest first and ends at the newest
// sample; a recorder without samples gives empty series.
struct HotelReportFigures {
    static constexpr double kShortSeconds = 600.0;
    static constexpr double kLongSeconds = 3600.0;
    static constexpr double kMinuteSeconds = 60.0;
    // The hour of money is kept to one point per this many seconds.
    static constexpr double kLongStepSeconds = 10.0;

    // Game seconds the short (10 min) and long (60 min) series really span:
    // less while the recorder is younger.
    double shortSpanSeconds = 0.0;
    double longSpanSeconds = 0.0;
    // Money in the wallet each second of the last 10 game minutes, and every
    // kLongStepSeconds of the last 60.
    std::vector<float> money10;
    std::vector<float> money60;
    // Per whole game minute of the last 60 (the newest minute last): income by
    // source (indexed by IncomeSource), guests served, guests who left the
    // kitchen line unfed.
    std::array<std::vector<float>, kIncomeSourceCount> incomePerMinute;
    std::vector<float> servedPerMinute;
    std::vector<float> unfedPerMinute;
    // Each second of the last 10 game minutes: bought rooms by state, guests in
    // the reception queue and their mean wait (game seconds).
    std::vector<float> roomsFree;
    std::vector<float> roomsOccupied;
    std::vector<float> roomsTrashed;
    std::vector<float> queueLength;
    std::vector<float> meanWaitSeconds;

    static HotelReportFigures From(const HotelRecorder& recorder);
};

}  // namespace Bellhop
