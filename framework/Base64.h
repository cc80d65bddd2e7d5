#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel {

// Base64 with the standard alphabet and '=' padding.
std::string EncodeBase64(std::span<const std::uint8_t> bytes);

// Strict: nullopt for any character outside the alphabet (white space included),
// a length that is not a multiple of four, or misplaced padding.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace Quorvel
