#include "engine/platform/SafeFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace Velmor {
namespace {

constexpr int kMaxNameTries = 1000;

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
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    if (unlink(from.c_str()) != 0) {
        int error = errno;
        unlink(to.c_str());
        return error;
    }
    return 0;
}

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

}  // namespace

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
        int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            Fail("cannot create the file", target, errno);
        }
        bool ok = WriteAll(fd, contents) && fsync(fd) == 0;
        int error = errno;
        close(fd);
        if (!ok) {
            unlink(target.c_str());
            Fail("cannot write the file", target, error);
        }
        return target;
    }
    Fail("cannot find a free file name", folder / base, EEXIST);
}

}  // namespace Velmor
