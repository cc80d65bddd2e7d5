/*
 * Copies names or JSON lines out of the stored events in arrival order; a list already returned is
 * unaffected by later events or by Clear.
 */
#include "engine/platform/MemoryAnalyticsSink.h"

namespace Velmor {

std::vector<std::string> MemoryAnalyticsSink::Names() const {
    std::vector<std::string> names;
    names.reserve(_events.size());
    for (const AnalyticsEvent& e : _events)
        names.push_back(e.name);
    return names;
}

std::vector<std::string> MemoryAnalyticsSink::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(_events.size());
    for (const AnalyticsEvent& e : _events)
        lines.push_back(e.ToJsonLine());
    return lines;
}

}  // namespace Velmor
