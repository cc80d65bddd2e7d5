#include "engine/content/ContentError.h"

#include "engine/core/PrintableText.h"

namespace Velmor {
namespace {

// Paths and fields are ours or names from a file; a file cannot make them flood the line.
constexpr std::size_t kShownPathLength = 4 * kShownLength;

// At most `length` bytes of `text`, not ending inside a UTF-8 character.
std::string_view Head(std::string_view text, std::size_t length) {
    if (text.size() <= length)
        return text;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return text.substr(0, length);
}

std::string Cut(const std::string& text, std::size_t length) {
    return text.size() <= length ? text : std::string(Head(text, length)) + "...";
}

std::string Compose(const std::string& file, const std::string& objectPath,
                    const std::string& field, const std::string& problem) {
    std::string text = file.empty() ? "content" : file;
    if (!objectPath.empty())
        text += ": object \"" + Cut(objectPath, kShownPathLength) + "\"";
    if (!field.empty())
        text += (objectPath.empty() ? ": field \"" : ", field \"") + Cut(field, kShownPathLength) +
                "\"";
    text += ": " + problem;
    // One line, whatever the authored names hold, and nothing a terminal acts on.
    return PrintableText(text);
}

}  // namespace

std::string ShownText(std::string_view text) {
    const bool cut = text.size() > kShownLength;
    std::string shown = "\"" + std::string(Head(text, kShownLength)) + "\"";
    return cut ? shown + "..." : shown;
}

ContentError::ContentError(std::string file, std::string objectPath, std::string field,
                           std::string problem)
    : std::runtime_error(Compose(file, objectPath, field, problem)),
      _file(std::move(file)),
      _objectPath(std::move(objectPath)),
      _field(std::move(field)),
      _problem(std::move(problem)) {}

}  // namespace Velmor
