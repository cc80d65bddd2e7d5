// Must not compile: ".." from an engine folder stays inside the engine's root.
#include "../../framework/Bootstrap.h"
