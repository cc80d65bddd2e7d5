// Must compile: the probes build like engine files, so the two that fail fail
// for the game header alone.
#include "engine/core/World.h"
