#pragma once

#include "engine/platform/AnalyticsEvent.h"

namespace Velmor {

// Where the analytics client delivers events. Append is called on the main
// thread once per event and must not wait on disk or network.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Append(const AnalyticsEvent& event) = 0;
    // Blocks until everything appended so far has been delivered (or given up
    // on). For shutdown and tests, never for a frame.
    virtual void Flush() = 0;
};

}  // namespace Velmor
