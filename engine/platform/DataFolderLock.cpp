/*
 * Takes the folder lock in the constructor or throws, so an existing object means the lock was
 * obtained.
 */
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <system_error>

namespace Velmor {

// _file is declared before _fd and so initialised first, which OpenPrivateFile relies on.
DataFolderLock::DataFolderLock(const std::filesystem::path& lockFile)
    : _file(lockFile), _fd(OpenPrivateFile(_file, O_RDWR)) {
    int result = 0;
    // A signal can interrupt flock, which is no refusal, so the call is repeated. LOCK_NB makes a
    // held lock fail with EWOULDBLOCK.
    do {
        result = flock(_fd.Get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return;
    }
    if (errno == EWOULDBLOCK) {
        throw DataFolderBusyError("a game is running on the data folder " +
                                  _file.parent_path().string() +
                                  "; close it first, or pass --data-dir DIR for another folder");
    }
    throw std::filesystem::filesystem_error("cannot lock the data folder", _file,
                                            std::error_code(errno, std::generic_category()));
}

}  // namespace Velmor
