/*
 * Checks that sound files are parsed, rendered and refused correctly, and that hushed audio drops
 * effects. The file tests write JSON to a scratch file, load it through SoundLibrary and then
 * measure the rendered samples or examine the ContentError. The last test needs no file: it drives
 * the audio through Platform and reads back what the recorder kept.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/content/ContentError.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace Velmor {
namespace {

// Counts sign changes between neighbouring samples, with zero counted as positive: {0, 1, -1, 0}
// gives 2. A sine changes sign twice in a cycle, so a one second tone gives about twice its
// frequency.
int Crossings(const std::vector<float>& samples) {
    int n = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        n += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
    return n;
}

class SoundFileTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(file) << text;
        return file;
    }
    static std::filesystem::path Scratch() {
        // Names of parameterized tests contain a '/', which would turn the file name into a folder
        // that does not exist. The process id keeps test processes running side by side apart.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return std::filesystem::temp_directory_path() /
               ("bellhop-sounds-" + std::to_string(::getpid()) + "-" + name + ".json");
    }
    std::filesystem::path file = Scratch();
    void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(SoundFileTest, PitchAndTuneLengthComeFromTheParameters) {
    const SoundLibrary library = SoundLibrary::Load(Write(R"({
        "effects": {"beep": [{"wave": "sine", "frequency": 441, "attack": 0, "hold": 1, "decay": 0}]},
        "music": {"tune": {"step": 0.5, "voices": [{"wave": "square", "notes": "A4 - C5 -  E5"}]}}})"),
                                                    "sounds.json");
    // One second of hold with no attack or decay gives 44100 samples, and at 441 Hz a cycle is
    // exactly 100 of them.
    const std::vector<float> base = library.RenderEffect("beep", 0, 44100);
    ASSERT_EQ(base.size(), 44100u);
    EXPECT_NEAR(Crossings(base), 2 * 441, 2);
    EXPECT_NEAR(Crossings(library.RenderEffect("beep", 12, 44100)), 4 * 441, 4)
        << "twelve semitones up is an octave";
    // The two dashes take a step each and the double space adds none: 5 steps of 22050 samples
    // make 110250.
    EXPECT_EQ(library.RenderMusic("tune", 44100).size(), 5u * 22050u) << "five steps of 0.5 s";
    EXPECT_TRUE(library.RenderEffect("missing", 0, 44100).empty());
}

struct BadSoundRow {
    const char* name;
    const char* text;
    const char* expected;  // in the message
};
// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const BadSoundRow& row, std::ostream* out) {
    *out << row.name;
}

class BadSoundFileTest : public SoundFileTest, public ::testing::WithParamInterface<BadSoundRow> {};

TEST_P(BadSoundFileTest, IsRefusedNamingTheSoundAndTheField) {
    try {
        SoundLibrary::Load(Write(GetParam().text), "content/sounds.json");
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
        // The message must carry the name passed to Load, not the path of the scratch file.
        EXPECT_NE(std::string(e.what()).find("content/sounds.json"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSoundFileTest,
    ::testing::Values(
        BadSoundRow{"NotJson", "{\"effects\": ", "content/sounds.json"},
        BadSoundRow{"UnknownSection", R"({"sfx": {}})", "unknown key"},
        BadSoundRow{"UnknownKey", R"({"effects": {"a": [{"pitch": 3}]}})", "[0].pitch"},
        BadSoundRow{"FrequencyOutOfRange", R"({"effects": {"a": [{"frequency": 5}]}})",
                    "must lie in [20, 20000]"},
        BadSoundRow{"NotAWave", R"({"effects": {"a": [{"wave": "organ"}]}})", "sine, square"},
        BadSoundRow{"NoLayers", R"({"effects": {"a": []}})", "effects/a"},
        BadSoundRow{"NotANote", R"({"music": {"m": {"voices": [{"notes": "C4 H4"}]}}})",
                    "\"H4\" is not a note"},
        BadSoundRow{"VoiceWithoutNotes", R"({"music": {"m": {"voices": [{"wave": "sine"}]}}})",
                    "needs \"notes\""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RecordingAudioTest, HushedEffectsAreDroppedAndAReplacementKeepsTheHush) {
    Time time;
    Platform platform(time);
    // Two reasons are set and one is lifted, so the audio must track them separately; a single
    // flag would already be clear.
    platform.GetAudio().Hush(HushReason::PauseMenu, true);
    platform.GetAudio().Hush(HushReason::Hidden, true);
    platform.GetAudio().Hush(HushReason::PauseMenu, false);
    EXPECT_TRUE(platform.GetAudio().Hushed()) << "hidden still";
    platform.SetAudio(nullptr);
    // Fetched after SetAudio, which replaces the audio object.
    RecordingAudio& audio = *platform.AudioRecorder();
    EXPECT_TRUE(audio.Holds(HushReason::Hidden)) << "a new audio keeps the reasons in force";
    audio.Play({"clink"});
    EXPECT_TRUE(audio.Effects().empty());
    EXPECT_EQ(audio.Dropped(), 1u);
    audio.Hush(HushReason::Hidden, false);
    audio.Play({"clink", 3, -0.5f, 0.8f});
    // Only the second clink is listed: an effect dropped while hushed is not played later.
    ASSERT_EQ(audio.Names(), std::vector<std::string>{"clink"});
    EXPECT_EQ(audio.Effects()[0].sound.semitones, 3);
}

}  // namespace
}  // namespace Velmor
