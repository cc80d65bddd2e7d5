#pragma once

#include <string>
#include <vector>

#include "engine/platform/AnalyticsSink.h"

namespace Velmor {

// Keeps every event in memory, for tests and runs without a data folder.
class MemoryAnalyticsSink final : public AnalyticsSink {
public:
    void Append(const AnalyticsEvent& event) override { _events.push_back(event); }
    void Flush() override {}

    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    std::vector<std::string> Names() const;
    // As the file would hold them, without line breaks.
    std::vector<std::string> Lines() const;
    void Clear() { _events.clear(); }

private:
    std::vector<AnalyticsEvent> _events;
};

}  // namespace Velmor
