#pragma once

#include <cstdlib>
#include <string>

namespace Bellhop::Testing {

// What a test driving a real window on a virtual display lacks: empty when
// xvfb-run and xdotool are both here, else the reason to skip.
inline std::string MissingWindowTools() {
    for (const char* tool : {"xvfb-run", "xdotool"}) {
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            return std::string(tool) + " is missing (scripts/install-deps installs it)";
    }
    return "";
}

}  // namespace Bellhop::Testing
