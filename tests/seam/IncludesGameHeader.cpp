// Must not compile: the engine's include root holds no game folder.
#include "framework/Bootstrap.h"
