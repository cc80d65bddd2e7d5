/*
 * Passes messages to one shared sink, a function-local static that starts empty, so Log does
 * nothing until SetSink installs one.
 */
#include "framework/extensions/LogExtensions.h"

#include <utility>

namespace Quorvel::Extensions {
namespace {

LogExtensions::Sink& CurrentSink() {
    static LogExtensions::Sink sink;
    return sink;
}

}  // namespace

void LogExtensions::Log(std::string_view message) {
    if (const Sink& sink = CurrentSink())
        sink(message);
}

void LogExtensions::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

}  // namespace Quorvel::Extensions
