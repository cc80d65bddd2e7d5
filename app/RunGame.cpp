#include "app/RunGame.h"

#include <cstdio>
#include <iostream>

#include "app/HeadlessRun.h"

namespace Bellhop {

int RunGame(const AppOptions& options) {
    if (options.Headless) {
        return RunHeadless(options, std::cout, std::cerr);
    }
    std::fputs("bellhop: window mode not built yet; try --headless\n", stderr);
    return 1;
}

}  // namespace Bellhop
