#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// How the game writes files in its own folders. Files are created readable
// by the owner only (0600) and a symbolic link in place of a file is never
// followed: it is refused with an error naming it, so a link planted in the
// data, settings or log folder cannot make the game write elsewhere.
// The functions that keep damaged or foreign data aside each pick a fresh name
// stamped with the time and never replace an existing file.
namespace Velmor {

// A symbolic link stands where the game would write a file; nothing was
// written through it. The message names the link.
class LinkRefusedError : public std::filesystem::filesystem_error {
public:
    explicit LinkRefusedError(const std::filesystem::path& link);
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

// Something other than a regular file (a folder, a FIFO, a device) stands
// where the game would write a file; it was left alone.
class NotAFileError : public std::filesystem::filesystem_error {
public:
    explicit NotAFileError(const std::filesystem::path& path);
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

// One line for a player about a failed file operation: the message of the two
// errors above, else "<file>: <the system's reason>".
std::string DescribeFileError(const std::filesystem::filesystem_error& error);

// An open file descriptor, closed when this goes away.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : _fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return _fd; }
    bool IsOpen() const { return _fd >= 0; }
    int Release();

private:
    int _fd = -1;
};

// Opens `file` for writing, creating it 0600 when missing, never following a
// link at its name; it must be a regular file. `flags` adds to
// O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC (e.g. O_APPEND, O_RDWR, O_TRUNC).
// Throws LinkRefusedError, NotAFileError, or std::filesystem::filesystem_error
// naming the file.
FileDescriptor OpenPrivateFile(const std::filesystem::path& file, int flags = 0);

// The whole of `file`, read without following a link at its name; nullopt when
// it does not exist. Throws LinkRefusedError, NotAFileError or
// std::filesystem::filesystem_error.
std::optional<std::string> ReadFileNoFollow(const std::filesystem::path& file);

// Replaces the contents of `file` with `contents` at once: written to a fresh
// 0600 file beside it, then renamed over it, so a crash leaves the old or the
// new contents whole. A link (or a folder) at `file` is refused, not replaced.
// Throws LinkRefusedError, NotAFileError or std::filesystem::filesystem_error.
void ReplaceFile(const std::filesystem::path& file, std::string_view contents);

// Whether `path` itself (not what it may point to) is a symbolic link.
bool IsSymbolicLink(const std::filesystem::path& path);

// Local time as YYYYmmdd-HHMMSS, for file names.
std::string FileTimestamp(
    std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

// Renames `file` to `<file>.<tag>-<timestamp>` in the same folder (with -2, -3...
// appended when that name is taken). Returns the new path. Throws
// std::filesystem::filesystem_error when the file cannot be renamed.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view tag);

// Renames `from` to exactly `to`, failing rather than replacing an existing
// `to`. Throws std::filesystem::filesystem_error.
void RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes `contents` to a new file `<folder>/<stem>-<timestamp><extension>` (with
// -2, -3... before the extension when taken), readable by the owner only, and
// flushed to disk; a link standing at a candidate name counts as taken and is
// never written through. Returns its path. Throws
// std::filesystem::filesystem_error.
std::filesystem::path WriteNewFile(const std::filesystem::path& folder, std::string_view stem,
                                   std::string_view extension, std::string_view contents);

}  // namespace Velmor
