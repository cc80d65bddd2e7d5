#pragma once

#include <string_view>

// The engine's log, for code that may not include the logging library itself
// (game code). Messages go to the process's default logger; main thread or not.
namespace Velmor::Log {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

}  // namespace Velmor::Log
