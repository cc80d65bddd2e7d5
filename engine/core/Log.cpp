#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include "engine/core/PrintableText.h"

namespace Velmor::Log {

void Info(std::string_view message) {
    // Messages name objects and files; what they hold must not reach the terminal raw.
    spdlog::info("{}", PrintableText(message));
}
void Warning(std::string_view message) {
    spdlog::warn("{}", PrintableText(message));
}
void Error(std::string_view message) {
    spdlog::error("{}", PrintableText(message));
}

}  // namespace Velmor::Log
