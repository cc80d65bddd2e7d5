#include "economy/HotelReportFigures.h"

#include <algorithm>

namespace Bellhop {
namespace {

// Each whole minute that ends `k` minutes before the newest sample, oldest
// first: its first and last samples' running totals differ by what happened
// in it. `window` is oldest first.
template <class F>
std::vector<float> PerMinute(const std::vector<HotelSample>& window, F total) {
    std::vector<float> out;
    if (window.empty())
        return out;
    // Boundaries from the newest back: the last sample at or before each.
    std::vector<std::size_t> ends{window.size() - 1};
    const double newest = window.back().gameSeconds;
    std::size_t i = window.size() - 1;
    for (int k = 1;; ++k) {
        const double boundary = newest - k * HotelReportFigures::kMinuteSeconds;
        while (i > 0 && window[i].gameSeconds > boundary)
            --i;
        if (window[i].gameSeconds > boundary)
            break;
        ends.push_back(i);
        if (i == 0)
            break;
    }
    for (std::size_t k = ends.size(); k-- > 1;)
        out.push_back(static_cast<float>(total(window[ends[k - 1]]) - total(window[ends[k]])));
    return out;
}

}  // namespace

HotelReportFigures HotelReportFigures::From(const HotelRecorder& recorder) {
    HotelReportFigures f;
    const std::vector<HotelSample> hour = recorder.Window(kLongSeconds);
    if (hour.empty())
        return f;
    const double newest = hour.back().gameSeconds;
    f.longSpanSeconds = newest - hour.front().gameSeconds;
    f.shortSpanSeconds = std::min(f.longSpanSeconds, kShortSeconds);
    double nextLong = hour.front().gameSeconds;
    bool newestTaken = false;
    for (const HotelSample& s : hour) {
        newestTaken = s.gameSeconds >= nextLong;
        if (newestTaken) {
            f.money60.push_back(static_cast<float>(s.money));
            nextLong = s.gameSeconds + kLongStepSeconds;
        }
        if (s.gameSeconds < newest - kShortSeconds)
            continue;
        f.money10.push_back(static_cast<float>(s.money));
        f.roomsFree.push_back(static_cast<float>(s.roomsFree));
        f.roomsOccupied.push_back(static_cast<float>(s.roomsOccupied));
        f.roomsTrashed.push_back(static_cast<float>(s.roomsTrashed));
        f.queueLength.push_back(static_cast<float>(s.queueLength));
        f.meanWaitSeconds.push_back(s.meanWaitSeconds);
    }
    // The hour's line ends at the newest sample, like the others.
    if (!newestTaken)
        f.money60.push_back(static_cast<float>(hour.back().money));
    for (std::size_t k = 0; k < kIncomeSourceCount; ++k) {
        f.incomePerMinute[k] =
            PerMinute(hour, [k](const HotelSample& s) { return s.income.bySource[k]; });
    }
    f.servedPerMinute = PerMinute(hour, [](const HotelSample& s) { return s.guestsServed; });
    f.unfedPerMinute = PerMinute(hour, [](const HotelSample& s) { return s.guestsUnfed; });
    return f;
}

}  // namespace Bellhop
