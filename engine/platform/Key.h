#pragma once

#include <optional>
#include <string_view>

namespace Velmor {

// Keyboard keys by position on a US layout; the value is the key's code.
// clang-format off
enum class Key {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

// "A", "Digit0", "Space", "LeftShift", "F1"...; "None" for Key::None.
std::string_view KeyName(Key key);
// The key with this name, ignoring letter case; nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
// The key with this code; nullopt outside the enumeration (None included).
std::optional<Key> KeyFromCode(int code);

}  // namespace Velmor
