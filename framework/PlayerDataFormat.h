#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/PlayerData.h"

// The stored form of PlayerData: the binary object layout below, then Base64.
//   2 (root node), 47 (type name), int32 type id 0, type name string, int32 ref id 0,
//   23 "GuestCollectedCount" int32, 23 "RoomsOpenedCount" int32,
//   43 "KitchenUnlocked" byte, 43 "RestroomUnlocked" byte,
//   43 "TutorialIsCompleted" byte, 43 "HasEntered" byte, 5 (end of node).
// Integers are little-endian; a string is byte 1, an int32 count of UTF-16 code
// units and the code units little-endian. Pure functions, no engine state.
namespace Quorvel {

inline constexpr std::string_view kPlayerDataTypeName = "Quorvel.PlayerData, Bellhop";

// Either a record or, when the input cannot be read, why (with the byte offset).
struct RecordDecodeResult {
    std::optional<PlayerData> Record;
    std::string Error;

    explicit operator bool() const { return Record.has_value(); }
};

std::vector<std::uint8_t> EncodeRecord(const PlayerData& record);

// Reads exactly one record and nothing after it. Every count is checked against
// the bytes left; the six field names must come in the order above; the type
// name's text is not checked. A negative count of guests or rooms reads as 0.
RecordDecodeResult DecodeRecord(std::span<const std::uint8_t> bytes);

// The Base64 text stored under "saveKey", and back.
std::string EncodeSaveText(const PlayerData& record);
RecordDecodeResult DecodeSaveText(std::string_view text);

}  // namespace Quorvel
