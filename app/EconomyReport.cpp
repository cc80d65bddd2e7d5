/*
 * Builds an ordered JSON object from the current HotelRecorder. Totals and counts come straight
 * from the recorder, the series from the figures derived from it, and the bottleneck from the
 * recorder together with the World's scene. Keys appear in the order they are assigned here, so
 * moving a statement changes the printed layout.
 */
#include "app/EconomyReport.h"

#include "economy/HotelBottleneck.h"
#include "economy/HotelRecorder.h"
#include "economy/HotelReportFigures.h"
#include "engine/core/World.h"

namespace Bellhop {

nlohmann::ordered_json EconomyReport(Velmor::World& world) {
    using Json = nlohmann::ordered_json;
    const HotelRecorder& recorder = HotelRecorder::Current();
    const IncomeTotals& income = recorder.Income();
    const HotelReportFigures f = HotelReportFigures::From(recorder);
    const HotelBottleneck bottleneck = HotelBottleneck::Of(recorder, world.GetScene());
    const auto& perMinute = f.incomePerMinute;
    // Series are looked up by the enum's numeric value, so perMinute needs one slot per
    // IncomeSource in enum order.
    auto source = [&](IncomeSource s) { return perMinute[static_cast<std::size_t>(s)]; };

    Json out = Json::object();
    // Each inner pair starts with a string, which is what makes the library build an object;
    // otherwise these braces would give an array.
    out["income"] = {{"reception", income[IncomeSource::Reception]},
                     {"kitchen", income[IncomeSource::Kitchen]},
                     {"restroom", income[IncomeSource::Restroom]},
                     {"total", income.Total()}};
    out["guests_served"] = recorder.GuestsServed();
    out["guests_unfed"] = recorder.GuestsUnfed();
    out["samples"] = recorder.SampleCount();
    out["bottleneck"] = {{"rule", HotelBottleneck::Name(bottleneck.kind)},
                         {"sentence", bottleneck.sentence}};
    out["money_10min"] = f.money10;
    out["money_60min"] = f.money60;
    out["income_per_minute"] = {{"reception", source(IncomeSource::Reception)},
                                {"kitchen", source(IncomeSource::Kitchen)},
                                {"restroom", source(IncomeSource::Restroom)}};
    out["served_per_minute"] = f.servedPerMinute;
    out["unfed_per_minute"] = f.unfedPerMinute;
    out["rooms"] = {
        {"free", f.roomsFree}, {"occupied", f.roomsOccupied}, {"trashed", f.roomsTrashed}};
    out["queue_length"] = f.queueLength;
    out["mean_wait_seconds"] = f.meanWaitSeconds;
    return out;
}

}  // namespace Bellhop
