#include "engine/content/ContentError.h"

namespace Velmor {
namespace {

std::string Compose(const std::string& file, const std::string& objectPath,
                    const std::string& field, const std::string& problem) {
    std::string text = file.empty() ? "content" : file;
    if (!objectPath.empty())
        text += ": object \"" + objectPath + "\"";
    if (!field.empty())
        text += (objectPath.empty() ? ": field \"" : ", field \"") + field + "\"";
    text += ": " + problem;
    // One line, whatever the authored names hold.
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

}  // namespace

ContentError::ContentError(std::string file, std::string objectPath, std::string field,
                           std::string problem)
    : std::runtime_error(Compose(file, objectPath, field, problem)),
      _file(std::move(file)),
      _objectPath(std::move(objectPath)),
      _field(std::move(field)),
      _problem(std::move(problem)) {}

}  // namespace Velmor
