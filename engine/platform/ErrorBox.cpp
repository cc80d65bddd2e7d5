/*
 * Decides from stderr and the display variables whether an error needs a box; the testable
 * overload takes both as arguments, the other reads them from the process.
 */
#include "engine/platform/ErrorBox.h"

#include <unistd.h>

#include <cstdlib>

namespace Velmor {

bool ErrorBox::NoTerminal(bool stderrIsTerminal, const Environment& environment) {
    if (stderrIsTerminal)
        return false;
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        // An empty variable counts as no display, and either variable is enough.
        if (auto value = environment(display); value && !value->empty())
            return true;
    }
    return false;
}

bool ErrorBox::NoTerminal() {
    return NoTerminal(::isatty(STDERR_FILENO) == 1,
                      [](const std::string& name) -> std::optional<std::string> {
                          const char* value = std::getenv(name.c_str());
                          if (!value)
                              return std::nullopt;
                          return std::string(value);
                      });
}

}  // namespace Velmor
