/*
 * Stamps named events with game time, frame and a sequence number and passes them to a sink. The
 * sink is never null, because a memory sink replaces a missing one.
 */
#include "engine/platform/AnalyticsClient.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/MemoryAnalyticsSink.h"

namespace Velmor {

AnalyticsClient::AnalyticsClient(const Time& time, std::unique_ptr<AnalyticsSink> sink)
    : _time(time), _sink(sink ? std::move(sink) : std::make_unique<MemoryAnalyticsSink>()) {}

AnalyticsClient::~AnalyticsClient() {
    _sink->Flush();
}

void AnalyticsClient::SendDesignEvent(std::string_view name) {
    if (name.empty()) {
        Log::Warning("analytics: a design event needs a name; not sent");
        return;
    }
    // Raised before use, so the first event carries 1; rejected names use up no number.
    ++_sent;
    _sink->Append(AnalyticsEvent{std::string(name), _time.GameTime(), _time.FrameCount(), _sent});
}

void AnalyticsClient::SetSink(std::unique_ptr<AnalyticsSink> sink) {
    _sink->Flush();
    _sink = sink ? std::move(sink) : std::make_unique<MemoryAnalyticsSink>();
}

}  // namespace Velmor
