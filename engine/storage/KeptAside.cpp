/*
 * Saves a damaged stored value as a text file and prepares keys and values for file names and
 * one-line messages. KeepAside first looks for an identical copy under the same stem and writes a
 * new file only when there is none. The two text helpers stand alone and share only the byte
 * limits at the top.
 */
#include "engine/storage/KeptAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "engine/platform/SafeFiles.h"

namespace Velmor {
namespace {

constexpr const char* kExtension = ".txt";
constexpr std::size_t kMaxStemBytes = 48;
constexpr std::size_t kMaxShownBytes = 80;

// Reads a file without following a link, at most `limit` bytes; nullopt when
// it cannot be read or is longer.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t limit) {
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string contents;
    char buffer[4096];
    ssize_t got = 0;
    // The size test runs after a read, so a file longer than the limit is noticed after at most
    // one extra buffer rather than being loaded whole.
    while ((got = read(fd, buffer, sizeof buffer)) > 0 && contents.size() <= limit) {
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (got < 0 || contents.size() > limit) {
        return std::nullopt;
    }
    return contents;
}

std::optional<std::filesystem::path> FindIdenticalCopy(const std::filesystem::path& folder,
                                                       const std::string& prefix,
                                                       std::string_view contents) {
    std::error_code error;
    // A folder that cannot be opened yields no entries here, so the search finds no copy and the
    // later write reports the problem.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // The cheap tests come first, and a file is read only when its size already matches. The
        // link test is needed as well, because is_regular_file follows links.
        if (!name.starts_with(prefix) || !name.ends_with(kExtension) ||
            !entry.is_regular_file(error) || entry.is_symlink(error) ||
            entry.file_size(error) != contents.size()) {
            continue;
        }
        if (ReadSmallFile(entry.path(), contents.size()) == contents) {
            return entry.path();
        }
    }
    return std::nullopt;
}

}  // namespace

std::string KeepAside(const std::filesystem::path& folder, std::string_view stem,
                      std::string_view contents) {
    if (auto existing = FindIdenticalCopy(folder, std::string(stem) + "-", contents)) {
        return "a copy is already kept in " + existing->string();
    }
    try {
        return "kept a copy in " + WriteNewFile(folder, stem, kExtension, contents).string();
    } catch (const std::filesystem::filesystem_error& e) {
        return std::string("could not keep a copy (") + e.what() +
               "), so it stays only in the store until it is next written";
    }
}

std::string FileStemForKey(std::string_view key) {
    std::string stem;
    // Works byte by byte, so a two-byte UTF-8 character becomes two underscores. Different keys
    // can share a stem: "a/b" and "a.b" both give "a_b".
    for (char c : key.substr(0, kMaxStemBytes)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_';
        stem += plain ? c : '_';
    }
    return stem.empty() ? "_" : stem;
}

std::string ShownStoredText(std::string_view text) {
    std::string_view shown = text;
    if (shown.size() > kMaxShownBytes) {
        // Cut before a character, not inside one.
        std::size_t cut = kMaxShownBytes;
        // UTF-8 continuation bytes look like 10xxxxxx. If a three-byte character starts at byte
        // 79, byte 80 is a continuation, so the cut moves back to 79 and drops the whole
        // character.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        shown = text.substr(0, cut);
    }
    std::string quoted = "\"";
    // The loop variable is unsigned so that bytes from 0x80 up do not compare as below 0x20 and
    // UTF-8 text passes through unescaped.
    for (unsigned char c : shown) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += '"';
    if (shown.size() < text.size()) {
        quoted += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return quoted;
}

}  // namespace Velmor
