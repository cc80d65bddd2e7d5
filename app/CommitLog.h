#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/SafeFiles.h"

namespace Velmor {
class KeyValueStore;
}

namespace Bellhop {

// --commit-log FILE: one line per store commit of a headless run, so a test that
// kills the game can tell whether the store it finds is exactly one committed
// frame's state. Lines:
//   0 opened <digest>       the store as opened, before the first frame
//   <frame> pending <digest> the store as it will be once this frame commits
//   <frame> committed        that commit went through
// The digest is StoreDigest's, in 16 lowercase hex digits. Each line is one
// write(2) straight to the file, so a killed process leaves every line it
// wrote whole; a kill between "pending" and "committed" leaves the store in
// either state.
class CommitLog {
public:
    // Truncates `file` (created 0600, never through a link). Throws
    // std::filesystem::filesystem_error naming the file.
    CommitLog(const std::filesystem::path& file, const Velmor::KeyValueStore& store);

    // Around World::EndFrame; `pending` says whether the store held writes.
    void BeforeCommit(std::int64_t frame, bool pending);
    void AfterCommit(std::int64_t frame, bool pending);

private:
    void Write(const std::string& line);

    const Velmor::KeyValueStore& _store;
    Velmor::FileDescriptor _file;
    bool _announced = false;
};

// FNV-1a (64 bits) over every readable key in ascending byte order, each as
// key, NUL, 'i' or 's', NUL, the value (an integer in decimal), NUL: what a
// script computes from the sqlite3 client's view of the entries table.
std::uint64_t StoreDigest(const Velmor::KeyValueStore& store);

}  // namespace Bellhop
