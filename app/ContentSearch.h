#pragma once

#include <filesystem>
#include <optional>

#include "engine/content/ContentRoot.h"

namespace Bellhop {

// Where the game looks for its content when --content names none:
// $BELLHOP_CONTENT when set and not empty, else the installed content beside
// this program (BELLHOP_INSTALLED_CONTENT from its folder, ../share/bellhop),
// else content/ of the source tree it was built from (unless built with
// BELLHOP_SOURCE_CONTENT off, as the package is). `executable` is this
// program's file (nullopt when unknown: the installed place is left out).
Velmor::ContentRoot::Search ContentSearch(const std::optional<std::filesystem::path>& executable);
// The same for this process (its file read from /proc/self/exe).
Velmor::ContentRoot::Search ContentSearch();

}  // namespace Bellhop
