/*
 * Turns the hotel's recorded history into a headline and a set of charts, and lets a button toggle
 * the panel. Headline and Charts keep nothing between calls: both start from
 * HotelRecorder::Current() each time, so what they return follows the running game. Start and
 * OnDestroy only manage the button's click listener.
 */
#include "ui/HotelReport.h"

#include "economy/HotelBottleneck.h"
#include "economy/HotelRecorder.h"
#include "economy/HotelReportFigures.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(HotelReport);

namespace {

using Velmor::Chart;
using Velmor::ChartSeries;
using Velmor::Vector4;

// Red, green, blue and alpha from 0 to 1. Some series share a colour, such as kServed with kFree
// and kRestroom with kOccupied, but never within one chart.
const Vector4 kMoney{1.0f, 0.8f, 0.2f, 1.0f};
const Vector4 kReception{0.95f, 0.72f, 0.22f, 1.0f};
const Vector4 kKitchen{0.9f, 0.42f, 0.3f, 1.0f};
const Vector4 kRestroom{0.38f, 0.62f, 0.95f, 1.0f};
const Vector4 kServed{0.4f, 0.82f, 0.45f, 1.0f};
const Vector4 kUnfed{0.9f, 0.35f, 0.3f, 1.0f};
const Vector4 kFree{0.4f, 0.82f, 0.45f, 1.0f};
const Vector4 kOccupied{0.38f, 0.62f, 0.95f, 1.0f};
const Vector4 kTrashed{0.72f, 0.5f, 0.3f, 1.0f};
const Vector4 kQueue{0.85f, 0.85f, 0.9f, 1.0f};
const Vector4 kWait{0.95f, 0.6f, 0.25f, 1.0f};

}  // namespace

void HotelReport::Describe(Velmor::TypeBuilder<HotelReport>& t) {
    t.Field("_button", &HotelReport::_button);
}

// Without a button no listener is added and _listener stays 0, which OnDestroy takes as nothing to
// remove.
void HotelReport::Start() {
    if (Velmor::Button* button = _button.Get()) {
        _listener = button->OnClick().AddListener([self = Velmor::Ref<HotelReport>(this)] {
            if (self)
                self->Toggle();
        });
    }
}

void HotelReport::OnDestroy() {
    // The button may be gone before the report, so it is looked up again here.
    if (Velmor::Button* button = _button.Get(); button && _listener != 0)
        button->OnClick().RemoveListener(_listener);
    _listener = 0;
}

std::string HotelReport::Headline() const {
    return HotelBottleneck::Of(HotelRecorder::Current(), GetScene()).sentence;
}

std::vector<Chart> HotelReport::Charts() const {
    // All the charts are built from this one set of figures, so they describe the same moment.
    const HotelReportFigures f = HotelReportFigures::From(HotelRecorder::Current());
    const auto& income = f.incomePerMinute;
    // The enum value is the index, so the order of incomePerMinute must match IncomeSource.
    auto source = [&](IncomeSource s) { return income[static_cast<std::size_t>(s)]; };
    const auto shortSpan = static_cast<float>(f.shortSpanSeconds);
    const auto longSpan = static_cast<float>(f.longSpanSeconds);
    // One entry per minute, turned into seconds like the other spans: 30 entries give 1800. The
    // income chart uses this span too, so its series need the same number of minutes as
    // servedPerMinute.
    const auto minutes = static_cast<float>(f.servedPerMinute.size() * 60);
    return {
        {"Money, last 10 min", Chart::Kind::Lines, shortSpan, {{"money", f.money10, kMoney}}},
        {"Money, last 60 min", Chart::Kind::Lines, longSpan, {{"money", f.money60, kMoney}}},
        {"Income per minute by source",
         Chart::Kind::Stacked,
         minutes,
         {{"reception", source(IncomeSource::Reception), kReception},
          {"kitchen", source(IncomeSource::Kitchen), kKitchen},
          {"restroom", source(IncomeSource::Restroom), kRestroom}}},
        {"Guests per minute",
         Chart::Kind::Lines,
         minutes,
         {{"served", f.servedPerMinute, kServed}, {"left unfed", f.unfedPerMinute, kUnfed}}},
        {"Rooms",
         Chart::Kind::Stacked,
         shortSpan,
         {{"free", f.roomsFree, kFree},
          {"occupied", f.roomsOccupied, kOccupied},
          {"trashed", f.roomsTrashed, kTrashed}}},
        {"Reception queue",
         Chart::Kind::Lines,
         shortSpan,
         {{"guests", f.queueLength, kQueue}, {"mean wait (s)", f.meanWaitSeconds, kWait}}},
    };
}

}  // namespace Bellhop
