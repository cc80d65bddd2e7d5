#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Bellhop {

// Where a guest's payment came from.
enum class IncomeSource { Reception, Kitchen, Restroom };
inline constexpr std::size_t kIncomeSourceCount = 3;

// Money earned per source, in the wallet's units.
struct IncomeTotals {
    std::array<int, kIncomeSourceCount> bySource{};

    int& operator[](IncomeSource source) { return bySource[static_cast<std::size_t>(source)]; }
    int operator[](IncomeSource source) const { return bySource[static_cast<std::size_t>(source)]; }
    int Total() const { return bySource[0] + bySource[1] + bySource[2]; }
    // What was earned between `earlier` and this (both totals of one recorder).
    IncomeTotals operator-(const IncomeTotals& earlier) const;
    bool operator==(const IncomeTotals&) const = default;
};

// The hotel at one game second.
struct HotelSample {
    // Game time of the sample (Time::GameTime), seconds.
    double gameSeconds = 0.0;
    int money = 0;
    // Since the recorder began, like HotelRecorder::Income().
    IncomeTotals income;
    // Guests who paid at the reception on their way out, since the recorder began.
    int guestsServed = 0;
    // Guests who left the kitchen line without being fed, since the recorder began.
    int guestsUnfed = 0;
    // Bought rooms by state.
    int roomsFree = 0;
    int roomsOccupied = 0;
    int roomsTrashed = 0;
    // Guests in the reception queue, and how long they have stood in it on
    // average (seconds of game time; 0 with nobody queued).
    int queueLength = 0;
    float meanWaitSeconds = 0.0f;
};

// The figures behind the hotel report: payments counted as they happen, and
// one HotelSample per game second in a ring of the last kSampleCapacity
// (an hour), so memory stays bounded however long the game runs. It lives for
// the World's run (Current(): a GameSession run value, kept across scene loads,
// fresh in a test's new World), so headless runs and the autopilot record too.
// Guests report payments (AddIncome, CountServed, CountUnfed);
// HotelRecorderSystem takes the samples. Main thread only.
class HotelRecorder {
public:
    static constexpr std::size_t kSampleCapacity = 3600;
    static constexpr double kSampleSeconds = 1.0;

    // The running World's recorder, made on first use. Throws like
    // Quorvel::GameSession::Current() with no World running.
    static HotelRecorder& Current();

    // [Limit: amount >= 0]
    void AddIncome(IncomeSource source, int amount);
    void CountServed() { ++_guestsServed; }
    void CountUnfed() { ++_guestsUnfed; }

    // Everything earned since the recorder began. For an interval, keep a copy
    // at its start and subtract it at the end.
    const IncomeTotals& Income() const { return _income; }
    int GuestsServed() const { return _guestsServed; }
    int GuestsUnfed() const { return _guestsUnfed; }

    // Whether a sample is due at game time `gameSeconds`: the first call is,
    // then each call that crosses into a new whole game second (a long frame
    // is due once).
    bool SampleDue(double gameSeconds) const;
    // Stores `sample` as the newest; its income and guest counts are filled
    // from the recorder's own. Drops the oldest beyond kSampleCapacity.
    void Record(HotelSample sample);

    // Samples kept, oldest first; at most kSampleCapacity.
    std::size_t SampleCount() const { return _count; }
    // [Limit: i < SampleCount()] 0 is the oldest.
    const HotelSample& Sample(std::size_t i) const;
    // The newest sample; nullptr before the first.
    const HotelSample* Latest() const;
    // The samples of the last `seconds` of game time before the newest one,
    // oldest first.
    std::vector<HotelSample> Window(double seconds) const;

private:
    IncomeTotals _income;
    int _guestsServed = 0;
    int _guestsUnfed = 0;
    std::vector<HotelSample> _ring;
    std::size_t _head = 0;  // where the next sample goes
    std::size_t _count = 0;
    long long _lastSecond = -1;  // whole game second of the newest sample
};

}  // namespace Bellhop
