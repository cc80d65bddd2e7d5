/*
 * Creates, reads, replaces and renames files, checking what stands at a name before using it.
 * Opening for writing and reading share one checked open, while ReplaceFile and WriteNewFile share
 * CreateWritten, which writes and syncs a new file before reporting success. The helpers return
 * false or an errno value where a taken name is expected, so their callers can try the next
 * numbered name; other failures become exceptions that carry the path and the system's reason.
 */
#include "engine/platform/SafeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace Velmor {
namespace {

constexpr int kMaxNameTries = 1000;

// The first attempt gives the plain name and later ones a number before the extension: "x" with
// ".log" gives "x.log", then "x-2.log", "x-3.log".
std::string Candidate(std::string_view base, std::string_view extension, int attempt) {
    std::string name(base);
    if (attempt > 1) {
        name += '-';
        name += std::to_string(attempt);
    }
    name += extension;
    return name;
}

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(error, std::generic_category()));
}

// Renames without replacing: the kernel's no-replace rename where the file system
// has it, else a hard link plus unlink, which fails just as safely on a taken name.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // These two errors can mean that the call or its flag is not supported, so they lead to the
    // fallback. Any other error goes back as it is; MoveAside relies on seeing EEXIST.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    // The file has both names at this point. If the old one cannot be removed, the new one is
    // taken away again, and errno is saved first because that second unlink may change it.
    if (unlink(from.c_str()) != 0) {
        int error = errno;
        unlink(to.c_str());
        return error;
    }
    return 0;
}

// A write may take part of the data: if 4096 of 10000 bytes go out, the view shrinks to the
// remaining 5904 and the loop goes on. On false, errno still holds the reason.
bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Throws when something other than a regular file stands at `file` (a link is
// never followed); a missing file passes.
void RefuseUnlessRegularFile(const std::filesystem::path& file) {
    struct stat info {};
    // Any lstat failure passes, so the caller's own open or create reports the reason.
    if (lstat(file.c_str(), &info) != 0) {
        return;
    }
    if (S_ISLNK(info.st_mode)) {
        throw LinkRefusedError(file);
    }
    if (!S_ISREG(info.st_mode)) {
        throw NotAFileError(file);
    }
}

// Opens without following a link at the name and without blocking on a FIFO
// planted there; only a regular file is accepted.
FileDescriptor OpenRegularNoFollow(const std::filesystem::path& file, int flags, const char* what) {
    int fd = open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        int error = errno;
        // A link fails the open with ELOOP, for example; looking at the name turns that into the
        // error that says what is in the way. Otherwise the saved errno is reported.
        RefuseUnlessRegularFile(file);
        Fail(what, file, error);
    }
    FileDescriptor owned(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        Fail(what, file, errno);
    }
    // Asks the descriptor, not the name, so a file swapped in after the open cannot change the
    // answer.
    if (!S_ISREG(info.st_mode)) {
        throw NotAFileError(file);
    }
    // Non-blocking mode was needed for the open alone; the other status flags, such as O_APPEND,
    // are kept.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return owned;
}

// Creates `file` (0600, never through a link) holding `contents`, synced. False
// when the name is taken; any other failure throws and leaves no file behind.
bool CreateWritten(const std::filesystem::path& file, std::string_view contents) {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) {
            return false;
        }
        Fail("cannot create the file", file, errno);
    }
    // The sync runs only after a full write, and errno is copied before close can overwrite it.
    const bool ok = WriteAll(fd, contents) && fsync(fd) == 0;
    const int error = errno;
    close(fd);
    if (!ok) {
        unlink(file.c_str());
        Fail("cannot write the file", file, error);
    }
    return true;
}

}  // namespace

LinkRefusedError::LinkRefusedError(const std::filesystem::path& link)
    : std::filesystem::filesystem_error("a symbolic link is refused", link,
                                        std::error_code(ELOOP, std::generic_category())),
      _message(link.string() +
               " is a symbolic link; the game never writes through links in its folders (remove "
               "the link, or pass --data-dir DIR)") {}

NotAFileError::NotAFileError(const std::filesystem::path& path)
    : std::filesystem::filesystem_error("not a regular file", path,
                                        std::error_code(EINVAL, std::generic_category())),
      _message(path.string() +
               " is not a regular file; the game writes only plain files there (move it away)") {}

std::string DescribeFileError(const std::filesystem::filesystem_error& error) {
    if (dynamic_cast<const LinkRefusedError*>(&error) ||
        dynamic_cast<const NotAFileError*>(&error)) {
        return error.what();
    }
    return error.path1().string() + ": " + error.code().message();
}

FileDescriptor::~FileDescriptor() {
    if (_fd >= 0) {
        close(_fd);
    }
}

// The descriptor held so far is closed before the new one is taken over. Without the self check,
// assigning an object to itself would close its own descriptor and keep the dead number.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) {
            close(_fd);
        }
        _fd = other.Release();
    }
    return *this;
}

// The caller must close the returned descriptor, as the destructor no longer will.
int FileDescriptor::Release() {
    int fd = _fd;
    _fd = -1;
    return fd;
}

bool IsSymbolicLink(const std::filesystem::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

FileDescriptor OpenPrivateFile(const std::filesystem::path& file, int flags) {
    // O_RDWR is left alone, since adding O_WRONLY to it would not give a valid access mode.
    if ((flags & O_ACCMODE) == O_RDONLY) {
        flags |= O_WRONLY;
    }
    return OpenRegularNoFollow(file, flags | O_CREAT, "cannot open the file");
}

std::optional<std::string> ReadFileNoFollow(const std::filesystem::path& file) {
    FileDescriptor fd;
    try {
        fd = OpenRegularNoFollow(file, O_RDONLY, "cannot read the file");
    } catch (const std::filesystem::filesystem_error& e) {
        // Matches the ENOENT that Fail stored; a refused link carries ELOOP and a non-regular file
        // EINVAL, so both are thrown on.
        if (e.code() == std::errc::no_such_file_or_directory) {
            return std::nullopt;
        }
        throw;
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Fail("cannot read the file", file, errno);
        }
        if (got == 0) {
            return contents;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

void ReplaceFile(const std::filesystem::path& file, std::string_view contents) {
    // Needed up front because rename would replace a link without complaint.
    RefuseUnlessRegularFile(file);
    std::string base = file.filename().string() + ".new";
    for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
        // The temporary file stays in the same folder because rename cannot cross file systems.
        // One left by an interrupted run counts as taken, so "a.json.new" is followed by
        // "a.json.new-2".
        std::filesystem::path temporary = file.parent_path() / Candidate(base, "", attempt);
        if (!CreateWritten(temporary, contents)) {
            continue;
        }
        if (rename(temporary.c_str(), file.c_str()) != 0) {
            const int error = errno;
            unlink(temporary.c_str());
            Fail("cannot write the file", file, error);
        }
        return;
    }
    Fail("cannot find a free name to write the file", file, EEXIST);
}

// The stamp is exact to one second, so two files made within the same second get the same base
// name; the numbered candidates tell them apart.
std::string FileTimestamp(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view tag) {
    std::string base = file.filename().string() + "." + std::string(tag) + "-" + FileTimestamp();
    for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
        std::filesystem::path target = file.parent_path() / Candidate(base, "", attempt);
        int error = RenameNoReplace(file, target);
        if (error == 0) {
            return target;
        }
        // Only a taken name is worth another try; a missing source or a denied folder would fail
        // the same way under each candidate.
        if (error != EEXIST) {
            Fail("cannot move the file aside", file, error);
        }
    }
    Fail("cannot find a free name to move the file aside", file, EEXIST);
}

void RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (int error = RenameNoReplace(from, to); error != 0) {
        Fail("cannot rename the file", from, error);
    }
}

std::filesystem::path WriteNewFile(const std::filesystem::path& folder, std::string_view stem,
                                   std::string_view extension, std::string_view contents) {
    std::string base = std::string(stem) + "-" + FileTimestamp();
    for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
        std::filesystem::path target = folder / Candidate(base, extension, attempt);
        // False means the name was taken; a failed write throws from CreateWritten and ends the
        // loop.
        if (CreateWritten(target, contents)) {
            return target;
        }
    }
    Fail("cannot find a free file name", folder / base, EEXIST);
}

}  // namespace Velmor
