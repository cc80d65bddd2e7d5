#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Keeping a stored value that cannot be read where a player or developer can
// find it, and showing such a value in a one-line message.
namespace Velmor {

// Writes `contents` to a new file `<folder>/<stem>-<YYYYmmdd-HHMMSS>.txt`,
// readable by the owner only, unless a file of that stem with exactly these
// contents is already there (a restart with the same damage keeps one copy).
// Never replaces a file and never throws: returns a phrase for the message that
// reports the value ("kept a copy in ...", or why no copy could be kept).
std::string KeepAside(const std::filesystem::path& folder, std::string_view stem,
                      std::string_view contents);

// `key` made safe as the start of a file name: letters, digits, '-' and '_'
// stay, anything else becomes '_', cut to a few dozen bytes; never empty.
std::string FileStemForKey(std::string_view key);

// `text` in double quotes with quotes, backslashes and control characters
// escaped, cut (with its full length said) when it is long.
std::string ShownStoredText(std::string_view text);

}  // namespace Velmor
