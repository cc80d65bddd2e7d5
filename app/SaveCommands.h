#pragma once

#include <ostream>

#include "app/AppOptions.h"

namespace Bellhop {

// `bellhop save show [--json]`: every key of the store with its value and the
// record the game would load, read without changing the store (a missing store
// reads as empty). With --json, exactly one object:
//   {"keys": {...}, "saveKey": "<text>" or null, "record": {the six fields}}
// Returns 0, or 2 when the store file is not a readable store.
int ShowSave(const AppOptions& options, std::ostream& out, std::ostream& err);

// `bellhop save reset --yes`: deletes every key of the store, durably. Without
// --yes it refuses and returns 2.
int ResetSave(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Bellhop
