#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// The log kept on disk beside stderr, so a player who starts the game from a
// desktop can still read its warnings.
namespace Velmor::LogFile {

// A file past this size is renamed with .1 before its extension (the older
// ones moving up one) and a fresh one started; kKeptFiles older files are kept.
constexpr std::size_t kMaxBytes = 1024 * 1024;
constexpr int kKeptFiles = 3;

// Adds `file` to the default logger's outputs, appending to what earlier runs
// wrote, and writes `firstLine` to the file alone (to tell runs apart). The
// files are created 0600 and never written through a symbolic link. A file
// removed while the game runs is started again at the next line (once its
// folder is there again; until then the lines go to the other outputs). Throws
// LinkRefusedError or std::filesystem::filesystem_error when the file cannot
// be opened (the log then stays where it was). Call at start-up, before any
// other thread logs: the logger's list of outputs is not guarded.
void Attach(const std::filesystem::path& file, std::string_view firstLine);

// Writes `line` as an error to the attached files alone (none attached: to
// nowhere), for a line stderr already carries in a form of its own.
void WriteError(std::string_view line);

// `file` itself for index 0, else its `index`th older file (bellhop.log:
// bellhop.1.log, bellhop.2.log...).
std::filesystem::path Older(const std::filesystem::path& file, int index);

}  // namespace Velmor::LogFile
