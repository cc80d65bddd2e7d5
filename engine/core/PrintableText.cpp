/*
 * Turns untrusted text into a displayable form; both public functions feed one shared byte-by-byte
 * escaper, and only the quoted form also escapes quotes and backslashes.
 */
#include "engine/core/PrintableText.h"

#include <cstdio>

namespace Velmor {
namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

void AppendEscaped(std::string& out, std::string_view text, bool quoting) {
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes would compare below 0x20 and be escaped; unsigned,
        // they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (quoting && (c == '"' || c == '\\')) {
            out += '\\';
            out += c;
        } else if (IsControl(byte)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text, false);
    return out;
}

std::string QuotedText(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    AppendEscaped(out, text, true);
    return out + "\"";
}

}  // namespace Velmor
