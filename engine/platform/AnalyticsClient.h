#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/platform/AnalyticsSink.h"

namespace Velmor {

class Time;

// The analytics service as the game uses it: design events by name, stamped
// with game time and frame from `time` (which must outlive the client) and a
// per-launch sequence number, handed to a sink. Sending never blocks a frame
// and never reports delivery. Events sent before Initialise are delivered too.
// Main thread only.
class AnalyticsClient {
public:
    AnalyticsClient(const Time& time, std::unique_ptr<AnalyticsSink> sink);
    // Flushes the sink.
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // Starts the session; later calls do nothing.
    void Initialise() { _initialised = true; }
    bool IsInitialised() const { return _initialised; }

    // An empty name is logged as a warning and not sent.
    void SendDesignEvent(std::string_view name);
    // Blocks until the sink has delivered what was sent (shutdown, tests).
    void Flush() { _sink->Flush(); }

    // Flushes the current sink and replaces it (null: a memory sink). The
    // sequence goes on.
    void SetSink(std::unique_ptr<AnalyticsSink> sink);
    AnalyticsSink& Sink() { return *_sink; }
    std::uint64_t SentCount() const { return _sent; }

private:
    const Time& _time;
    std::unique_ptr<AnalyticsSink> _sink;
    std::uint64_t _sent = 0;
    bool _initialised = false;
};

}  // namespace Velmor
