#pragma once

#include <nlohmann/json.hpp>

namespace Velmor {
class World;
}

namespace Bellhop {

// The `economy` block of a headless run's --report: the hotel report's figures
// (HotelReportFigures) and its bottleneck sentence, from the World's
// HotelRecorder:
//   income {reception, kitchen, restroom, total}, guests_served, guests_unfed
//   (since the recorder began), samples (kept, one per game second),
//   bottleneck {rule, sentence}, and the series oldest first:
//   money_10min (each second), money_60min (every 10 s),
//   income_per_minute {reception, kitchen, restroom}, served_per_minute,
//   unfed_per_minute (whole game minutes), rooms {free, occupied, trashed},
//   queue_length, mean_wait_seconds (each second of the last 10 minutes).
nlohmann::ordered_json EconomyReport(Velmor::World& world);

}  // namespace Bellhop
