#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

namespace Velmor::Log {

void Info(std::string_view message) {
    spdlog::info("{}", message);
}
void Warning(std::string_view message) {
    spdlog::warn("{}", message);
}
void Error(std::string_view message) {
    spdlog::error("{}", message);
}

}  // namespace Velmor::Log
