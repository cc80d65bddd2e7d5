/*
 * Pins the stored form of a player record byte for byte, then checks that damaged input is
 * refused. One record is written out by hand, as bytes and as text, and the encoder and the
 * decoder are each compared with it, so a mistake made alike in both cannot hide behind a round
 * trip. Apart from the empty one, the damaged cases are cut or edited copies of those same bytes,
 * so a change to the layout must be carried through to the offset constants too. The Base64
 * helpers are tested alone at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/Base64.h"
#include "framework/PlayerDataFormat.h"

namespace {

using Quorvel::PlayerData;

// Little-endian, as the layout stores every number.
void AppendInt32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    // The cast to unsigned makes the shift plain for negative values: -5 goes out as fb ff ff ff.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

// A wide string: form flag 1, the count of UTF-16 code units, then the units.
void AppendWide(std::vector<std::uint8_t>& bytes, std::string_view ascii) {
    bytes.push_back(0x01);
    AppendInt32(bytes, static_cast<std::int32_t>(ascii.size()));
    // A zero high byte gives the right UTF-16 unit for ASCII only, where one char is one unit and
    // the text's size can serve as the count.
    for (char c : ascii) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0x00);
    }
}

// The stored form of a record with RoomsOpenedCount 4 and KitchenUnlocked true,
// written out by hand from the documented layout: entry code 23 is a named
// 32-bit integer, 43 a named one-byte boolean.
const std::vector<std::uint8_t> kFourRoomsAndKitchen = [] {
    std::vector<std::uint8_t> bytes;
    bytes.push_back(0x02);  // start of the root node
    bytes.push_back(0x2f);  // type name entry
    AppendInt32(bytes, 0);  // type id
    AppendWide(bytes, "Quorvel.PlayerData, Bellhop");
    AppendInt32(bytes, 0);  // reference id
    auto integer = [&](std::string_view name, std::int32_t value) {
        bytes.push_back(0x17);
        AppendWide(bytes, name);
        AppendInt32(bytes, value);
    };
    auto boolean = [&](std::string_view name, bool value) {
        bytes.push_back(0x2b);
        AppendWide(bytes, name);
        bytes.push_back(value ? 0x01 : 0x00);
    };
    integer("GuestCollectedCount", 0);
    integer("RoomsOpenedCount", 4);
    boolean("KitchenUnlocked", true);
    boolean("RestroomUnlocked", false);
    boolean("TutorialIsCompleted", false);
    boolean("HasEntered", false);
    bytes.push_back(0x05);  // end of node
    return bytes;
}();

const char kFourRoomsAndKitchenText[] =
    "Ai8AAAAAARsAAABRAHUAbwByAHYAZQBsAC4AUABsAGEAeQBlAHIARABhAHQAYQAsACAAQgBlAGwAbABoAG8AcAAAAAAAFw"
    "ETAAAARwB1AG"
    "UAcwB0AEMAbwBsAGwAZQBjAHQAZQBkAEMAbwB1AG4AdAAAAAAAFwEQAAAAUgBvAG8AbQBzAE8AcABlAG4AZQBkAEMAbwB1"
    "AG4AdAAEAAAA"
    "KwEPAAAASwBpAHQAYwBoAGUAbgBVAG4AbABvAGMAawBlAGQAASsBEAAAAFIAZQBzAHQAcgBvAG8AbQBVAG4AbABvAGMAaw"
    "BlAGQAACsBEw"
    "AAAFQAdQB0AG8AcgBpAGEAbABJAHMAQwBvAG0AcABsAGUAdABlAGQAACsBCgAAAEgAYQBzAEUAbgB0AGUAcgBlAGQAAAU"
    "=";

// Byte offsets in the layout above.
constexpr std::size_t kTypeNameCount = 7;
// The rooms entry starts at 117; its code, form flag and count take 6 bytes and the 16 letters of
// its name 32, so the value sits at 117 + 6 + 32 = 155. The whole record is 308 bytes long.
constexpr std::size_t kRoomsValue = 155;
constexpr std::size_t kKitchenEntry = 159;
constexpr std::size_t kRestroomEntry = 196;
constexpr std::size_t kTutorialEntry = 235;

PlayerData FourRoomsAndKitchen() {
    PlayerData record;
    record.RoomsOpenedCount = 4;
    record.KitchenUnlocked = true;
    return record;
}

// Overwrites in place, so every later offset stays valid. The four bytes from `at` must already
// exist, since the index is not checked.
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

TEST(PlayerDataFormat, WritesTheDocumentedBytes) {
    EXPECT_EQ(Quorvel::EncodeRecord(FourRoomsAndKitchen()), kFourRoomsAndKitchen);
    EXPECT_EQ(Quorvel::EncodeSaveText(FourRoomsAndKitchen()), kFourRoomsAndKitchenText);
}

TEST(PlayerDataFormat, ReadsTheDocumentedBytes) {
    auto decoded = Quorvel::DecodeSaveText(kFourRoomsAndKitchenText);
    ASSERT_TRUE(decoded) << decoded.Error;
    EXPECT_EQ(*decoded.Record, FourRoomsAndKitchen());
}

TEST(PlayerDataFormat, EveryFieldRoundTrips) {
    // The low four bits drive the flags, so all 16 combinations occur. For bits = 5 the record has
    // 8 guests, 2147483642 rooms, and the kitchen and tutorial flags set.
    for (int bits = 0; bits < 16; ++bits) {
        PlayerData record;
        record.GuestCollectedCount = 3 + bits;
        record.RoomsOpenedCount = 2147483647 - bits;
        record.KitchenUnlocked = bits & 1;
        record.RestroomUnlocked = bits & 2;
        record.TutorialIsCompleted = bits & 4;
        record.HasEntered = bits & 8;
        auto decoded = Quorvel::DecodeSaveText(Quorvel::EncodeSaveText(record));
        ASSERT_TRUE(decoded) << decoded.Error;
        EXPECT_EQ(*decoded.Record, record) << "flags " << bits;
    }
}

TEST(PlayerDataFormat, TheTypeNameTextIsNotChecked) {
    std::vector<std::uint8_t> bytes = kFourRoomsAndKitchen;
    // Offset 11 is the first letter: node code 1, entry code 1, type id 4, form flag 1 and count 4
    // bytes come before it.
    bytes[11] = 'X';  // "Xuorvel..."
    auto decoded = Quorvel::DecodeRecord(bytes);
    ASSERT_TRUE(decoded) << decoded.Error;
    EXPECT_EQ(*decoded.Record, FourRoomsAndKitchen());
}

TEST(PlayerDataFormat, ANegativeCountReadsAsZero) {
    std::vector<std::uint8_t> bytes = kFourRoomsAndKitchen;
    PutInt32(bytes, kRoomsValue, -5);
    auto decoded = Quorvel::DecodeRecord(bytes);
    ASSERT_TRUE(decoded) << decoded.Error;
    EXPECT_EQ(decoded.Record->RoomsOpenedCount, 0);
    // Shows that reading carries on past the negative count instead of giving up on the record.
    EXPECT_TRUE(decoded.Record->KitchenUnlocked);
}

// With `says` left null, the test asks only for some non-empty reason. `name` becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct DamagedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says = nullptr;  // a part of the reason, where it matters
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name instead of
// dumping the object's bytes.
void PrintTo(const DamagedCase& row, std::ostream* out) {
    *out << row.name;
}

// Each edited case starts from its own copy of the good bytes, so one case's damage never leaks
// into the next.
std::vector<DamagedCase> DamagedRecords() {
    std::vector<DamagedCase> cases;
    const auto& good = kFourRoomsAndKitchen;
    cases.push_back({"Empty", {}});
    cases.push_back({"Truncated", {good.begin(), good.begin() + 200}, "the data ends before"});
    // The name starts at 159 + 6 = 165, so 167 bytes leave just its first letter. The message must
    // still give the full name expected there.
    cases.push_back({"CutInsideAFieldName",
                     {good.begin(), good.begin() + kKitchenEntry + 8},
                     "the record ends after 167 bytes, inside field \"KitchenUnlocked\""});
    cases.push_back({"MissingEndCode", {good.begin(), good.end() - 1}});
    auto wrongEnd = good;
    wrongEnd.back() = 6;
    cases.push_back({"WrongEndCode", wrongEnd});
    auto trailing = good;
    trailing.push_back(0);
    cases.push_back({"BytesAfterTheEnd", trailing});
    auto huge = good;
    // Twice this count does not fit in a signed 32-bit integer, so the refusal must not depend on
    // a byte length computed that way.
    PutInt32(huge, kTypeNameCount, 0x7fffffff);
    cases.push_back({"HugeCharacterCount", huge});
    auto negative = good;
    PutInt32(negative, kTypeNameCount, -1);
    cases.push_back({"NegativeCharacterCount", negative, "impossible length -1"});
    auto justTooLong = good;
    PutInt32(justTooLong, kTypeNameCount, 27 + 121);
    cases.push_back({"CountOneUnitPastTheEnd", justTooLong});
    // Kitchen and restroom entries swapped: well formed, but not in the documented order.
    std::vector<std::uint8_t> swapped(good.begin(), good.begin() + kKitchenEntry);
    // The two entries differ in length, 37 and 39 bytes, so they are spliced as whole ranges and
    // the total stays 308.
    swapped.insert(swapped.end(), good.begin() + kRestroomEntry, good.begin() + kTutorialEntry);
    swapped.insert(swapped.end(), good.begin() + kKitchenEntry, good.begin() + kRestroomEntry);
    swapped.insert(swapped.end(), good.begin() + kTutorialEntry, good.end());
    cases.push_back({"FieldsOutOfOrder", swapped});
    auto renamed = good;
    // Six bytes into the entry is the 'K' of "KitchenUnlocked": field names must match in case
    // too.
    renamed[kKitchenEntry + 6] = 'k';
    cases.push_back({"FieldNameMisspelt", renamed});
    auto wrongCode = good;
    wrongCode[kKitchenEntry] = 23;
    cases.push_back({"BooleanWrittenAsInteger", wrongCode});
    auto narrowFlag = good;
    // Offset 6 is the form flag of the type name. The name's text is free, but the way it is
    // stored is not.
    narrowFlag[6] = 7;
    cases.push_back({"UnknownStringForm", narrowFlag});
    return cases;
}

class PlayerDataFormatDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(PlayerDataFormatDamaged, IsRefusedWithAReason) {
    auto decoded = Quorvel::DecodeRecord(GetParam().bytes);
    EXPECT_FALSE(decoded) << "a damaged record must not read as a record";
    EXPECT_FALSE(decoded.Error.empty());
    if (GetParam().says) {
        EXPECT_NE(decoded.Error.find(GetParam().says), std::string::npos) << decoded.Error;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerDataFormatDamaged, ::testing::ValuesIn(DamagedRecords()),
                         [](const auto& row) { return std::string(row.param.name); });

struct Base64Case {
    const char* name;
    const char* text;
};

void PrintTo(const Base64Case& row, std::ostream* out) {
    *out << row.name;
}

class Base64Refused : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Refused, IsNotDecoded) {
    EXPECT_FALSE(Quorvel::DecodeBase64(GetParam().text).has_value());
}

// "WrongLength" and "Blank" are five characters long. The others have a length divisible by four,
// so only their characters or padding can get them refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Refused,
    ::testing::Values(Base64Case{"WrongLength", "QUJD="}, Base64Case{"OutsideAlphabet", "QU*D"},
                      Base64Case{"UrlAlphabet", "QU-_"}, Base64Case{"Blank", "QU JD"},
                      Base64Case{"PaddingInside", "QQ==QUJD"}, Base64Case{"PaddingTooLong", "Q==="},
                      Base64Case{"PaddingThenData", "QQ=B"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Base64, MatchesTheStandardAlphabetWithPadding) {
    auto encode = [](std::string_view text) {
        return Quorvel::EncodeBase64(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    };
    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(encode("f"), "Zg==");
    EXPECT_EQ(encode("fo"), "Zm8=");
    EXPECT_EQ(encode("foo"), "Zm9v");
    // The bits 11111011 11111111 split into 62, 63 and a zero-padded 60, which are '+', '/' and
    // '8'. The first two are where the URL alphabet differs.
    EXPECT_EQ(encode("\xfb\xff"), "+/8=");
    auto decoded = Quorvel::DecodeBase64("+/8=");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (std::vector<std::uint8_t>{0xfb, 0xff}));
}

}  // namespace
