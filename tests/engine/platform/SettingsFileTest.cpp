/*
 * Checks how settings travel between the struct, the JSON file and --set style text. Save is given
 * the settings as they were on file, as the run started with them and as they are now, so that it
 * can tell a player's change from an override meant for one run. Load never fails on bad content:
 * it keeps the damaged file aside, writes defaults in its place and returns one message. Key
 * bindings have a rule of their own, that one key serves one direction, which holds for binding
 * and loading alike.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/SettingsFile.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Velmor {
namespace {

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened yields an
// empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(file, std::ios::binary) << text;
}

// Settings that differ from the defaults, for the round trip. A new setting needs a non-default
// value here and a matching Set call in the test below; otherwise losing it on the way through the
// file would go unnoticed.
Settings Changed() {
    Settings s;
    s.musicVolume = 0.25f;
    s.effectsVolume = 0.0f;
    s.muted = true;
    s.uiScalePercent = 150;
    s.fullscreen = true;
    s.vsync = false;
    s.moveKeys[static_cast<int>(MoveDirection::Up)] = {Key::I, Key::None};
    s.moveKeys[static_cast<int>(MoveDirection::Right)] = {Key::L, Key::Digit6};
    s.colourSafe = true;
    s.gameSpeed = 3;
    s.earnWhileAway = false;
    return s;
}

TEST(SettingsFile, EverySettingSurvivesTheFileAndEveryKeyIsListed) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / SettingsFile::kFileName;
    EXPECT_EQ(SettingsFile::Load(file).settings, Settings{}) << "no file: the defaults";
    EXPECT_TRUE(SettingsFile::Load(file).message.empty());

    const Settings changed = Changed();
    ASSERT_NE(changed, Settings{});
    // On-file and started settings are both the defaults, so whatever differs in changed counts as
    // a change made during the run and is written.
    SettingsFile::Save(file, Settings{}, Settings{}, changed);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    SettingsFile::Loaded loaded = SettingsFile::Load(file);
    EXPECT_TRUE(loaded.message.empty()) << loaded.message;
    EXPECT_EQ(loaded.settings, changed);
    EXPECT_NE(ReadAll(file).find(R"("keys.right": [)"), std::string::npos) << ReadAll(file);

    // The file and --set take the same keys, each listed for --help.
    const std::string json = SettingsFile::ToJson(changed);
    for (const SettingsFile::KeyInfo& key : SettingsFile::Keys())
        EXPECT_NE(json.find("\"" + key.name + "\""), std::string::npos) << key.name;
    // Starts from defaults and must reach the same struct through text alone. The values vary
    // their spelling on purpose: flags as true, on, 1, false and off, a key name in lower case,
    // and a list with a space after the comma. A single name, as for keys.up, leaves the second
    // slot at Key::None.
    Settings viaSet;
    SettingsFile::Set(viaSet, "audio.music", "0.25");
    SettingsFile::Set(viaSet, "audio.effects", "0");
    SettingsFile::Set(viaSet, "audio.muted", "true");
    SettingsFile::Set(viaSet, "ui.scale", "150");
    SettingsFile::Set(viaSet, "video.fullscreen", "on");
    SettingsFile::Set(viaSet, "video.vsync", "false");
    SettingsFile::Set(viaSet, "keys.up", "i");
    SettingsFile::Set(viaSet, "keys.right", "L, Digit6");
    SettingsFile::Set(viaSet, "ui.colourSafe", "1");
    SettingsFile::Set(viaSet, "game.speed", "3");
    SettingsFile::Set(viaSet, "game.earnWhileAway", "off");
    EXPECT_EQ(viaSet, changed);
}

TEST(SettingsFile, AnOverrideForOneRunNeverReachesTheFile) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / SettingsFile::kFileName;
    Settings onFile;
    onFile.musicVolume = 0.8f;
    Settings started = onFile;
    SettingsFile::Set(started, "audio.music", "0");     // --set audio.music=0
    SettingsFile::Set(started, "keys.left", "J,Left");  // --set keys.left=J,Left
    Settings now = started;
    now.effectsVolume = 0.5f;  // changed in the pause menu
    // Music is 0 both at the start and now, so it was not changed during the run and the file
    // keeps its 0.8. Effects differ from the start, so 0.5 is written.
    SettingsFile::Save(file, onFile, started, now);
    Settings expected = onFile;
    expected.effectsVolume = 0.5f;
    EXPECT_EQ(SettingsFile::Load(file).settings, expected);

    // A key bound now that the file's keys would clash with: the keys bound now go in whole.
    now = started;
    // A is free in this run because the override moved left to J and Left, while the bindings on
    // file still clash with it. Merging the up binding alone would make a file that Load rejects,
    // so the whole set of bindings is saved.
    ASSERT_EQ(SettingsFile::BindMoveKey(now, MoveDirection::Up, 1, Key::A), "");
    SettingsFile::Save(file, onFile, started, now);
    SettingsFile::Loaded loaded = SettingsFile::Load(file);
    EXPECT_TRUE(loaded.message.empty()) << loaded.message;
    EXPECT_EQ(loaded.settings.moveKeys, now.moveKeys);
}

TEST(SettingsFile, BindingRefusesAKeyAnotherDirectionHolds) {
    Settings s;
    // An empty string means the key was bound; otherwise the result is the reason for the refusal,
    // and the settings stay as they were.
    EXPECT_EQ(SettingsFile::BindMoveKey(s, MoveDirection::Up, 0, Key::D),
              "D is bound to both keys.up and keys.right; one key moves one way");
    EXPECT_EQ(s, Settings{}) << "a refused key changes nothing";
    EXPECT_NE(SettingsFile::BindMoveKey(s, MoveDirection::Up, 0, Key::Escape), "");
    EXPECT_EQ(SettingsFile::BindMoveKey(s, MoveDirection::Up, 0, Key::Up), "");
    // The first index is the direction, 0 for up and 2 for left, and the second is the slot.
    EXPECT_EQ(s.moveKeys[0][0], Key::Up);
    EXPECT_EQ(s.moveKeys[0][1], Key::None) << "one key in both slots counts once";
    EXPECT_EQ(SettingsFile::BindMoveKey(s, MoveDirection::Left, 1, Key::Space), "");
    EXPECT_EQ(s.moveKeys[2][1], Key::Space);
}

struct DamagedFile {
    const char* name;
    std::string text;
    std::string reason;  // part of the message
};

// Lets GoogleTest show a failing row by its name.
void PrintTo(const DamagedFile& row, std::ostream* out) {
    *out << row.name;
}

class SettingsFileDamaged : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(SettingsFileDamaged, IsKeptAsideAndReplacedByTheDefaultsWithOneMessage) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / SettingsFile::kFileName;
    Write(file, GetParam().text);
    SettingsFile::Loaded loaded = SettingsFile::Load(file);
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_NE(loaded.message.find("is damaged"), std::string::npos) << loaded.message;
    EXPECT_NE(loaded.message.find(GetParam().reason), std::string::npos) << loaded.message;
    // The message has to fit on one line, even when the damaged text or a parser's error would
    // bring line breaks along.
    EXPECT_EQ(loaded.message.find('\n'), std::string::npos) << loaded.message;
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().starts_with("settings-damaged-")) {
            ++copies;
            // The copy must match byte for byte, so that a player can still recover settings from
            // it by hand.
            EXPECT_EQ(ReadAll(entry.path()), GetParam().text);
        }
    }
    EXPECT_EQ(copies, 1);
    // Load itself has already written the defaults back, which is why the second Load finds
    // nothing to complain about.
    EXPECT_EQ(ReadAll(file), SettingsFile::ToJson(Settings{}));
    SettingsFile::Loaded again = SettingsFile::Load(file);
    EXPECT_TRUE(again.message.empty()) << "said once: " << again.message;
}

// The first two rows are not JSON, the third is JSON of the wrong shape, and the others are
// objects with a bad value. One bad value is enough to set the whole file aside. In
// TwoDirectionsShareAKey each list is fine alone; the clash shows when they are compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileDamaged,
    ::testing::Values(
        DamagedFile{"NotJson", "{\"audio.music\": 0.5,", "not JSON"},
        DamagedFile{"Empty", "", "not JSON"}, DamagedFile{"AnArray", "[1, 2]", "not a JSON object"},
        DamagedFile{"AVolumeOutOfRange", R"({"audio.music": 7})",
                    "audio.music takes a volume from 0 to 1"},
        DamagedFile{"AFlagAsAnObject", R"({"video.vsync": {}})", "video.vsync takes"},
        DamagedFile{"TwoDirectionsShareAKey", R"({"keys.up": ["W"], "keys.down": ["W"]})",
                    "W is bound to both keys.up and keys.down"},
        DamagedFile{"AnUnknownKeyName", R"({"keys.left": ["Hyper"]})", "keys.left takes"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsFile, AKeyThisVersionDoesNotKnowIsLeftOut) {
    // The unknown key is skipped without an error, and the whole number 0 is accepted as a volume.
    Settings s = SettingsFile::FromJson(R"({"audio.music": 0, "video.hdr": true})");
    EXPECT_EQ(s.musicVolume, 0.0f);
    EXPECT_EQ(s.effectsVolume, Settings{}.effectsVolume) << "a missing key keeps its default";
}

}  // namespace
}  // namespace Velmor
