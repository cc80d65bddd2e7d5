#pragma once

#include "app/AppOptions.h"

namespace Bellhop {

// Plays the game with `options` (its Paths filled and created). Returns the exit
// status: 0 success, 1 a run that ended without reaching its goal, 2 bad usage
// or bad content (with one line on stderr).
int RunGame(const AppOptions& options);

}  // namespace Bellhop
