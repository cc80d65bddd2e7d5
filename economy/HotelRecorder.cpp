/*
 * Keeps running totals and a bounded ring of hotel samples. Payments add to the totals as they
 * come, Record copies the totals into the sample it stores, and Latest and Window read back
 * through Sample, which turns an index by age into a ring slot. Record does not test whether a
 * sample is due, so callers ask SampleDue first.
 */
#include "economy/HotelRecorder.h"

#include <cassert>
#include <cmath>

#include "framework/GameSession.h"

namespace Bellhop {

IncomeTotals IncomeTotals::operator-(const IncomeTotals& earlier) const {
    IncomeTotals difference;
    for (std::size_t i = 0; i < kIncomeSourceCount; ++i)
        difference.bySource[i] = bySource[i] - earlier.bySource[i];
    return difference;
}

HotelRecorder& HotelRecorder::Current() {
    return Quorvel::GameSession::Current().RunValue<HotelRecorder>();
}

void HotelRecorder::AddIncome(IncomeSource source, int amount) {
    assert(amount >= 0);
    _income[source] += amount;
}

bool HotelRecorder::SampleDue(double gameSeconds) const {
    // After a sample at 12.9 the stored second is 12, so 12.99 is not due and 13.0 is; a jump to
    // 15.2 gives one sample, not three.
    return _count == 0 ||
           static_cast<long long>(std::floor(gameSeconds / kSampleSeconds)) > _lastSecond;
}

void HotelRecorder::Record(HotelSample sample) {
    sample.income = _income;
    sample.guestsServed = _guestsServed;
    sample.guestsUnfed = _guestsUnfed;
    _lastSecond = static_cast<long long>(std::floor(sample.gameSeconds / kSampleSeconds));
    if (_ring.size() < kSampleCapacity) {
        _ring.push_back(sample);
    } else {
        _ring[_head] = sample;
    }
    _head = (_head + 1) % kSampleCapacity;
    if (_count < kSampleCapacity)
        ++_count;
}

const HotelSample& HotelRecorder::Sample(std::size_t i) const {
    assert(i < _count);
    // Once the ring is full, the slot to be overwritten next holds the oldest sample: with `_head`
    // at 5, index 0 reads slot 5 and index 3599 reads slot 4.
    const std::size_t oldest = _count < kSampleCapacity ? 0 : _head;
    return _ring[(oldest + i) % kSampleCapacity];
}

const HotelSample* HotelRecorder::Latest() const {
    return _count == 0 ? nullptr : &Sample(_count - 1);
}

std::vector<HotelSample> HotelRecorder::Window(double seconds) const {
    std::vector<HotelSample> samples;
    const HotelSample* latest = Latest();
    if (!latest)
        return samples;
    // The bound is inclusive: with the newest sample at 100 and 60 seconds asked, one at 40 is
    // kept. The backward scan stops at the first older sample, so it relies on samples stored in
    // time order.
    const double from = latest->gameSeconds - seconds;
    std::size_t first = _count;
    while (first > 0 && Sample(first - 1).gameSeconds >= from)
        --first;
    samples.reserve(_count - first);
    for (std::size_t i = first; i < _count; ++i)
        samples.push_back(Sample(i));
    return samples;
}

}  // namespace Bellhop
