/*
 * Packs bytes into text and back through a 24-bit group: three bytes on one side, four 6-bit
 * indexes on the other. Both directions share one alphabet, whose reverse table is computed from
 * it at compile time, so the two cannot drift apart.
 */
#include "framework/Base64.h"

#include <array>

namespace Quorvel {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Cannot clash with a real entry, since those run from 0 to 63.
constexpr std::uint8_t kInvalid = 0xff;

constexpr std::array<std::uint8_t, 256> MakeReverse() {
    std::array<std::uint8_t, 256> reverse{};
    reverse.fill(kInvalid);
    for (std::uint8_t i = 0; i < 64; ++i) {
        reverse[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return reverse;
}

constexpr std::array<std::uint8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    std::size_t rest = bytes.size() - i;
    // The missing low bytes stay zero. A lone 0x4D makes the group 0x4D0000, whose top indexes are
    // 19 and 16, giving "TQ==".
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) {
            group |= std::uint32_t{bytes[i + 1]} << 8;
        }
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int padding = 0;
        // '=' is absent from the reverse table, so one that is not counted here, as in "AA=A" or
        // in an earlier group, fails the lookup below.
        if (last && text[i + 3] == '=') {
            padding = text[i + 2] == '=' ? 2 : 1;
        }
        std::uint32_t group = 0;
        for (int j = 0; j < 4; ++j) {
            std::uint8_t value = 0;
            if (j < 4 - padding) {
                value = kReverse[static_cast<unsigned char>(text[i + j])];
                if (value == kInvalid) {
                    return std::nullopt;
                }
            }
            // A padded place shifts in six zero bits, which keeps the real bytes at the same
            // positions.
            group = (group << 6) | value;
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return bytes;
}

}  // namespace Quorvel
