/*
 * Converts keys to and from names and codes through one table indexed by the enum's value, so the
 * table must list its names in the same order as Key.
 */
#include "engine/platform/Key.h"

#include <array>
#include <cctype>

namespace Velmor {

namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Space", "Return", "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte
        // may be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    const int code = static_cast<int>(key);
    // Keeps the index inside the table; Key::Count itself also gives "None".
    if (code < 0 || code >= static_cast<int>(Key::Count))
        return "None";
    return kNames[code];
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts at 1, so the text "None" counts as unknown and KeyName(Key::None) does not convert
    // back.
    for (int code = 1; code < static_cast<int>(Key::Count); ++code) {
        if (SameIgnoringCase(kNames[code], name))
            return static_cast<Key>(code);
    }
    return std::nullopt;
}

std::optional<Key> KeyFromCode(int code) {
    if (code <= 0 || code >= static_cast<int>(Key::Count))
        return std::nullopt;
    return static_cast<Key>(code);
}

}  // namespace Velmor
