// The progress record as the game reads it back: the text stored under
// "saveKey" (Base64, then the binary layout), from a store that may hold
// anything. Whatever the text, the reader returns a record or a reason; one it
// accepts must come back the same after being written again.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/storage/MemoryKeyValueStore.h"
#include "framework/Base64.h"
#include "framework/PlayerDataFormat.h"
#include "framework/ProgressStore.h"
#include "framework/SaveExtension.h"

namespace {

using Quorvel::PlayerData;
using Quorvel::SaveExtension;

void Require(bool holds) {
    if (!holds)
        std::abort();
}

void CheckBase64(std::string_view text) {
    const auto decoded = Quorvel::DecodeBase64(text);
    if (!decoded)
        return;
    // Unused low bits of the last group may differ, so compare bytes, not text.
    const std::string again = Quorvel::EncodeBase64(*decoded);
    Require(again.size() == text.size());
    Require(Quorvel::DecodeBase64(again) == decoded);
}

void CheckStoredText(const std::string& text) {
    Velmor::MemoryKeyValueStore store;
    store.SetString(Quorvel::kSaveKey, text);
    const SaveExtension::LoadResult loaded = SaveExtension::Load(store, Quorvel::kSaveKey, {});
    if (loaded.Status != SaveExtension::LoadStatus::Loaded) {
        Require(loaded.Status == SaveExtension::LoadStatus::Damaged);
        Require(!loaded.Error.empty());
        Require(loaded.StoredText == text);
        Require(loaded.Value == PlayerData{});
        return;
    }
    SaveExtension::Save(store, loaded.Value, Quorvel::kSaveKey);
    const SaveExtension::LoadResult again = SaveExtension::Load(store, Quorvel::kSaveKey, {});
    Require(again.Status == SaveExtension::LoadStatus::Loaded);
    Require(again.Value == loaded.Value);
}

void CheckRecordBytes(std::span<const std::uint8_t> bytes) {
    const Quorvel::RecordDecodeResult decoded = Quorvel::DecodeRecord(bytes);
    if (!decoded) {
        Require(!decoded.Error.empty());
        return;
    }
    const Quorvel::RecordDecodeResult again =
        Quorvel::DecodeRecord(Quorvel::EncodeRecord(*decoded.Record));
    Require(again && *again.Record == *decoded.Record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckBase64(text);
    CheckStoredText(text);
    // The layout below the Base64, reached directly: random Base64 rarely
    // decodes to bytes that get far into it.
    CheckRecordBytes(std::span<const std::uint8_t>(data, size));
    return 0;
}
