/*
 * Writes the commit log and computes the digest it holds. The constructor logs the store as
 * opened; then BeforeCommit and AfterCommit must be called in pairs around each frame's commit,
 * linked by _announced. Every line goes through Write, which throws when it fails.
 */
#include "app/CommitLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/platform/InputRecording.h"
#include "engine/storage/KeyValueStore.h"

namespace Bellhop {
namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

// Hashes `field` and the NUL that ends it.
void Mix(std::uint64_t& hash, std::string_view field) {
    // unsigned char keeps bytes above 127 from being sign-extended, which would flip the upper
    // bits of the hash.
    for (unsigned char c : field) {
        hash ^= c;
        hash *= kFnvPrime;
    }
    hash *= kFnvPrime;  // the NUL: xor with 0 changes nothing
}

std::string Hex(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

}  // namespace

std::uint64_t StoreDigest(const Velmor::KeyValueStore& store) {
    std::uint64_t hash = kFnvOffset;
    for (const auto& [key, value] : Velmor::InputRecording::Snapshot(store)) {
        Mix(hash, key);
        // The type mark keeps the string "5" and the integer 5 from giving the same digest.
        Mix(hash, value.isString ? "s" : "i");
        Mix(hash, value.isString ? value.stringValue : std::to_string(value.intValue));
    }
    return hash;
}

CommitLog::CommitLog(const std::filesystem::path& file, const Velmor::KeyValueStore& store)
    : _store(store), _file(Velmor::OpenPrivateFile(file, O_TRUNC)) {
    Write("0 opened " + Hex(StoreDigest(_store)) + "\n");
}

void CommitLog::BeforeCommit(std::int64_t frame, bool pending) {
    // Set on every frame, so an idle frame clears what an earlier one left.
    _announced = pending;
    if (pending)
        Write(std::to_string(frame) + " pending " + Hex(StoreDigest(_store)) + "\n");
}

void CommitLog::AfterCommit(std::int64_t frame, bool pending) {
    // Writes still pending mean the commit did not go through, so no line is written.
    if (_announced && !pending)
        Write(std::to_string(frame) + " committed\n");
}

void CommitLog::Write(const std::string& line) {
    // One write per line: a kill leaves no half line behind.
    const ssize_t written = ::write(_file.Get(), line.data(), line.size());
    // A short write sets no errno, so it is reported as EIO.
    if (written != static_cast<ssize_t>(line.size())) {
        throw std::filesystem::filesystem_error(
            "cannot write the commit log",
            std::error_code(written < 0 ? errno : EIO, std::generic_category()));
    }
}

}  // namespace Bellhop
