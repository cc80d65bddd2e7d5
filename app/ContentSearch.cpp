#include "app/ContentSearch.h"

#include <system_error>

namespace Bellhop {

Velmor::ContentRoot::Search ContentSearch(const std::optional<std::filesystem::path>& executable) {
    Velmor::ContentRoot::Search search;
    search.environmentVariable = "BELLHOP_CONTENT";
    // Installed first: a copy built from a source tree that still exists must
    // play the content it was installed with.
    if (executable) {
        search.places.push_back(
            {(executable->parent_path() / BELLHOP_INSTALLED_CONTENT).lexically_normal(),
             "beside the installed program"});
    }
#if BELLHOP_SOURCE_CONTENT
    search.places.push_back(
        {std::filesystem::path(BELLHOP_SOURCE_DIR) / "content", "the source tree's"});
#endif
    search.hint = "pass --content DIR or set BELLHOP_CONTENT to the folder that holds build.json";
    return search;
}

Velmor::ContentRoot::Search ContentSearch() {
    std::error_code error;
    // The kernel's link names the program itself, whatever link started it.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return ContentSearch(error ? std::nullopt : std::optional(self));
}

}  // namespace Bellhop
