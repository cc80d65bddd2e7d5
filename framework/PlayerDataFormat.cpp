/*
 * Turns a progress record into the stored text and back. Encoding runs a Writer over the fixed
 * node layout and hands its bytes to Base64; decoding undoes the Base64 and walks the same layout
 * with a Reader. Both directions take entry codes and names from one table, kFields, so its order
 * is the order on disk. The Reader keeps its first error, which lets the decoder chain reads and
 * look at the outcome afterwards, and a record comes back only when the whole input was consumed
 * without a failure.
 */
#include "framework/PlayerDataFormat.h"

#include <algorithm>

#include "framework/Base64.h"

namespace Quorvel {
namespace {

enum class EntryCode : std::uint8_t {
    StartOfReferenceNode = 2,
    EndOfNode = 5,
    NamedInt32 = 23,
    NamedBoolean = 43,
    TypeName = 47,
};

constexpr std::uint8_t kWideString = 1;
constexpr std::uint8_t kNarrowString = 0;
// A record takes 308 bytes: 69 up to the type name and reference id, 238 for the six fields and 1
// for the end code. Reserving 320 therefore lets the Writer fill its buffer without reallocating;
// a longer name or a new field changes the sum, not the result.
constexpr std::size_t kRecordSizeHint = 320;

struct FieldLayout {
    EntryCode code;
    std::string_view name;
};

// The two counts must stay in front of the four flags: the encoder and the decoder treat indexes 0
// and 1 as integers and subtract 2 from the index to reach a flag. Reordering or renaming an entry
// makes records already stored unreadable, because names are matched in sequence.
constexpr FieldLayout kFields[] = {
    {EntryCode::NamedInt32, "GuestCollectedCount"},   {EntryCode::NamedInt32, "RoomsOpenedCount"},
    {EntryCode::NamedBoolean, "KitchenUnlocked"},     {EntryCode::NamedBoolean, "RestroomUnlocked"},
    {EntryCode::NamedBoolean, "TutorialIsCompleted"}, {EntryCode::NamedBoolean, "HasEntered"},
};

class Writer {
public:
    void Byte(std::uint8_t value) { _bytes.push_back(value); }
    void Code(EntryCode code) { Byte(static_cast<std::uint8_t>(code)); }
    void Int32(std::int32_t value) {
        // Shifting is done on the unsigned form, lowest byte first, so the result does not depend
        // on the machine's byte order: 300 becomes 2C 01 00 00.
        auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            Byte(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    // Our names are ASCII, so each character is one UTF-16 code unit.
    void String(std::string_view text) {
        Byte(kWideString);
        Int32(static_cast<std::int32_t>(text.size()));
        for (char c : text) {
            Byte(static_cast<std::uint8_t>(c));
            Byte(0);
        }
    }
    Writer() { _bytes.reserve(kRecordSizeHint); }
    // Moves the buffer out, so the Writer is finished after this call.
    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

// Reads with every length checked against what is left; the first failure
// sticks and later reads return zeros.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    std::size_t Left() const { return _bytes.size() - _offset; }

    // The message takes the offset at the moment of the call, so callers that have already read
    // past the faulty item step _offset back first.
    void Fail(const std::string& what) {
        if (_error.empty()) {
            _error = what + " at byte " + std::to_string(_offset);
        }
    }

    std::uint8_t Byte(const char* what) {
        if (Failed()) {
            return 0;
        }
        if (Left() < 1) {
            Fail(std::string("the data ends before ") + what);
            return 0;
        }
        return _bytes[_offset++];
    }

    std::int32_t Int32(const char* what) {
        if (Failed()) {
            return 0;
        }
        if (Left() < 4) {
            Fail(std::string("the data ends before ") + what);
            return 0;
        }
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= std::uint32_t{_bytes[_offset++]} << (8 * i);
        }
        return static_cast<std::int32_t>(bits);
    }

    // A code that was read but does not match is stepped back over, so the error names that code's
    // own byte. When the data had already run out, Byte has recorded the failure and its 0 is not
    // compared.
    void Expect(EntryCode code, const char* what) {
        std::uint8_t got = Byte(what);
        if (!Failed() && got != static_cast<std::uint8_t>(code)) {
            --_offset;
            Fail(std::string("expected ") + what + " (entry code " +
                 std::to_string(static_cast<int>(code)) + "), found code " + std::to_string(got));
        }
    }

    // Compares against `expected` when given; otherwise just skips the text.
    // Returns whether the text matched (always true when skipped).
    bool String(const char* what, std::optional<std::string_view> expected) {
        // Remembered so that a bad form or length is reported at the start of the string rather
        // than after its five-byte prefix.
        std::size_t start = _offset;
        std::uint8_t flag = Byte(what);
        std::int32_t count = Int32(what);
        if (Failed()) {
            return false;
        }
        if (flag != kWideString && flag != kNarrowString) {
            _offset = start;
            Fail(std::string("unknown string form ") + std::to_string(flag) + " in " + what);
            return false;
        }
        std::size_t unit = flag == kWideString ? 2 : 1;
        if (count < 0) {
            _offset = start;
            Fail(std::string("impossible length ") + std::to_string(count) + " of " + what);
            return false;
        }
        // Dividing what is left, instead of multiplying the count, cannot overflow. With 9 bytes
        // left, a wide string may claim 4 characters; a claim of 5 fails here before any text is
        // read.
        if (static_cast<std::size_t>(count) > Left() / unit) {
            _error = "the record ends after " + std::to_string(_bytes.size()) + " bytes, inside " +
                     what + " (its length says " + std::to_string(count) +
                     (count == 1 ? " character" : " characters") + ")";
            return false;
        }
        // Differing lengths settle the mismatch at once, which also keeps the loop from indexing
        // past the end of `expected`. The loop still runs to the end, so the reader stands behind
        // the text whether or not it matched.
        bool matches = !expected || expected->size() == static_cast<std::size_t>(count);
        for (std::int32_t i = 0; i < count; ++i) {
            std::uint32_t codeUnit = _bytes[_offset];
            if (unit == 2) {
                // The high byte takes part in the comparison, so a character beyond Latin-1 cannot
                // pass for an ASCII letter that shares its low byte.
                codeUnit |= std::uint32_t{_bytes[_offset + 1]} << 8;
            }
            if (matches && expected &&
                codeUnit != static_cast<unsigned char>((*expected)[static_cast<std::size_t>(i)])) {
                matches = false;
            }
            _offset += unit;
        }
        return matches;
    }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _offset = 0;
    std::string _error;
};

}  // namespace

// Writes the layout in the exact sequence DecodeRecord expects; the two must change together. The
// local arrays line the members up with kFields, so their order matters as well.
std::vector<std::uint8_t> EncodeRecord(const PlayerData& record) {
    Writer out;
    out.Code(EntryCode::StartOfReferenceNode);
    out.Code(EntryCode::TypeName);
    out.Int32(0);
    out.String(kPlayerDataTypeName);
    out.Int32(0);
    const std::int32_t counts[] = {record.GuestCollectedCount, record.RoomsOpenedCount};
    const bool flags[] = {record.KitchenUnlocked, record.RestroomUnlocked,
                          record.TutorialIsCompleted, record.HasEntered};
    for (int i = 0; i < 2; ++i) {
        out.Code(kFields[i].code);
        out.String(kFields[i].name);
        out.Int32(counts[i]);
    }
    for (int i = 0; i < 4; ++i) {
        out.Code(kFields[2 + i].code);
        out.String(kFields[2 + i].name);
        out.Byte(flags[i] ? 1 : 0);
    }
    out.Code(EntryCode::EndOfNode);
    return out.Take();
}

RecordDecodeResult DecodeRecord(std::span<const std::uint8_t> bytes) {
    // No check is needed between these header reads: once one fails, the rest return zeros without
    // moving on.
    Reader in(bytes);
    in.Expect(EntryCode::StartOfReferenceNode, "the start of the record");
    in.Expect(EntryCode::TypeName, "the type name");
    in.Int32("the type id");
    in.String("the type name", std::nullopt);
    in.Int32("the reference id");

    PlayerData record;
    std::int32_t* counts[] = {&record.GuestCollectedCount, &record.RoomsOpenedCount};
    bool* flags[] = {&record.KitchenUnlocked, &record.RestroomUnlocked, &record.TutorialIsCompleted,
                     &record.HasEntered};
    for (int i = 0; i < 6 && !in.Failed(); ++i) {
        const FieldLayout& field = kFields[i];
        std::string what = "field \"" + std::string(field.name) + "\"";
        in.Expect(field.code, what.c_str());
        // The reader's current offset, taken before the name is read because String moves past the
        // text even when it differs.
        std::size_t nameStart = bytes.size() - in.Left();
        // False can mean a failed read or merely a different name. A different name sets no error
        // in the reader, so it is reported here; a failed read falls through, and the loop
        // condition ends the loop.
        if (!in.String(what.c_str(), field.name) && !in.Failed()) {
            RecordDecodeResult result;
            result.Error = "expected the name " + what + " at byte " + std::to_string(nameStart);
            return result;
        }
        if (field.code == EntryCode::NamedInt32) {
            *counts[i] = std::max(0, in.Int32(what.c_str()));
        } else {
            *flags[i - 2] = in.Byte(what.c_str()) != 0;
        }
    }
    in.Expect(EntryCode::EndOfNode, "the end of the record");
    // Leftover bytes reject the whole record, even though all six fields were read properly.
    if (!in.Failed() && in.Left() != 0) {
        in.Fail(std::to_string(in.Left()) + " unexpected bytes after the end of the record");
    }
    // `record` may be half filled after a failure, so it is handed over only on success and the
    // caller never sees partial progress.
    RecordDecodeResult result;
    if (in.Failed()) {
        result.Error = in.Error();
    } else {
        result.Record = record;
    }
    return result;
}

std::string EncodeSaveText(const PlayerData& record) {
    return EncodeBase64(EncodeRecord(record));
}

RecordDecodeResult DecodeSaveText(std::string_view text) {
    std::optional<std::vector<std::uint8_t>> bytes = DecodeBase64(text);
    // Text that fails at this stage has no bytes to point into, so the error carries no offset.
    if (!bytes) {
        RecordDecodeResult result;
        result.Error = "the text is not valid Base64";
        return result;
    }
    return DecodeRecord(*bytes);
}

}  // namespace Quorvel
