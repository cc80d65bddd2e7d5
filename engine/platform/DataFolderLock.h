#pragma once

#include <filesystem>
#include <stdexcept>

#include "engine/platform/SafeFiles.h"

namespace Velmor {

// Another process holds the data folder's lock: a game is running on it.
class DataFolderBusyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An exclusive lock on a data folder, held while this object lives, so that
// one game (or one `save reset`) at a time writes the folder's progress. It is
// an flock on a lock file in the folder; the kernel lets go of it when the
// process ends however it ends, so a crashed game never leaves a stale lock.
// The lock file itself stays (removing it would let two processes lock two
// different files).
class DataFolderLock {
public:
    // Takes the lock on `lockFile` (created 0600 when missing, in a folder that
    // exists) without waiting. Throws DataFolderBusyError when another process
    // holds it, LinkRefusedError when the lock file is a link,
    // std::filesystem::filesystem_error when it cannot be opened.
    explicit DataFolderLock(const std::filesystem::path& lockFile);

    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    FileDescriptor _fd;
};

}  // namespace Velmor
