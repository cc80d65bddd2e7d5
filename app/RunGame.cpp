#include "app/RunGame.h"

#include <cstdio>

namespace Bellhop {

// The frame loop is not wired yet: a headless run does nothing and succeeds, a
// window run says so and fails.
int RunGame(const AppOptions& options) {
    if (options.Headless) {
        return 0;
    }
    std::fputs("bellhop: window mode not built yet; try --headless\n", stderr);
    return 1;
}

}  // namespace Bellhop
