/*
 * Sends a headless run to the standard streams and any other run to a window.
 */
#include "app/RunGame.h"

#include <iostream>

#include "app/HeadlessRun.h"
#include "app/WindowRun.h"

namespace Bellhop {

int RunGame(const AppOptions& options) {
    if (options.Headless) {
        return RunHeadless(options, std::cout, std::cerr);
    }
    return RunWindow(options);
}

}  // namespace Bellhop
