/*
 * Runs the built hotel without a screen and checks the sounds it records: ingot clinks that climb
 * in pitch, the purchase sound that ends a payment, and the loop of the held cleaner. The scene
 * tests launch the hotel, move the avatar or switch the cleaner, then read the recorder. A
 * separate test needs no scene: it loads the sound library from the source tree and measures the
 * rendered samples.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cleaning/VacuumCleanerComponent.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLibrary.h"
#include "framework/SoundNames.h"
#include "tests/content/HotelFixture.h"

namespace Bellhop::Testing {
namespace {

// The sounds a player hears, as a headless run records them.
class HotelSoundsTest : public HotelSceneTest {
protected:
    Velmor::RecordingAudio& Audio() { return *world.GetPlatform().AudioRecorder(); }
    // The effects heard since the last Clear, footsteps left out.
    std::vector<Velmor::RecordingAudio::Record> Heard() {
        // Builds a copy, so a list taken earlier stays valid after the recorder is cleared.
        std::vector<Velmor::RecordingAudio::Record> out;
        for (const auto& r : Audio().Effects()) {
            if (r.sound.name != "step")
                out.push_back(r);
        }
        return out;
    }
};

TEST_F(HotelSoundsTest, APaymentClinksEachIngotOnARisingPitchThenPopsThePurchase) {
    Launch();
    WalkTo(-0.5f, 3.6f, 0.6f);
    ASSERT_TRUE(RunUntil([&] { return Money() == 50; }, 3.0f));
    std::vector<Velmor::RecordingAudio::Record> pickup = Heard();
    ASSERT_EQ(pickup.size(), 50u) << "one clink per ingot picked up";
    for (std::size_t k = 0; k < pickup.size(); ++k) {
        EXPECT_EQ(pickup[k].sound.name, Quorvel::SoundNames::kClink) << k;
        // The pitch starts again after twelve clinks: k = 11 expects 11 semitones, k = 12 expects
        // 0, and the last one, k = 49, expects 1.
        EXPECT_EQ(pickup[k].sound.semitones, static_cast<int>(k % 12)) << k;
        EXPECT_GT(pickup[k].sound.gain, 0.5f) << "the pile is beside the avatar";
    }
    EXPECT_GT(Audio().CountOf("step"), 0u) << "the walk to the pile is heard";

    // Cleared before the walk, so index 0 below is the first clink of the payment and its pitch
    // run is checked from 0 again.
    Audio().Clear();
    WalkTo(5.0f, 3.4f, 0.6f);
    ASSERT_TRUE(RunUntil([&] { return Money() == 10; }, 3.0f));
    Frames(40);  // the last ingots land
    std::vector<Velmor::RecordingAudio::Record> payment = Heard();
    ASSERT_EQ(payment.size(), 41u) << "40 ingots into the hall, then the purchase";
    for (std::size_t k = 0; k < 40; ++k) {
        EXPECT_EQ(payment[k].sound.name, Quorvel::SoundNames::kClink) << k;
        EXPECT_EQ(payment[k].sound.semitones, static_cast<int>(k % 12)) << k;
        // A clink may share the frame of the purchase sound but may not come in a later one.
        EXPECT_LE(payment[k].frame, payment[40].frame);
    }
    EXPECT_EQ(payment[40].sound.name, Quorvel::SoundNames::kPurchase);
    // The hall lies to the camera's right of the pile: heard further right.
    EXPECT_GT(payment[40].sound.pan, pickup[0].sound.pan);
}

TEST_F(HotelSoundsTest, TheHeldCleanerHumsUntilItIsPutBack) {
    Launch();
    Velmor::GameObject& cleaner = Avatar().VacuumCleaner()->GetGameObject();
    EXPECT_TRUE(Audio().Loops().empty());
    cleaner.SetActive(true);
    // The loop gets one frame to start, but no frame runs after SetActive(false) below, so the hum
    // has to stop at once.
    Frames(1);
    ASSERT_EQ(Audio().Loops().size(), 1u);
    EXPECT_EQ(Audio().Loops().begin()->second.name, "vacuum");
    cleaner.SetActive(false);
    EXPECT_TRUE(Audio().Loops().empty());
}

// Every name the game, the avatar's template, the window and the host ask for
// is authored, and each renders as a short, audible, unclipped sound.
TEST(SoundContent, EverySoundTheGameAsksForIsAuthoredAndAudible) {
    const std::filesystem::path file =
        Velmor::SoundLibrary::FileIn(std::filesystem::path(BELLHOP_SOURCE_DIR) / "content");
    const Velmor::SoundLibrary library = Velmor::SoundLibrary::Load(file, "content/sounds.json");
    std::vector<std::string> names(Quorvel::SoundNames::kAll.begin(),
                                   Quorvel::SoundNames::kAll.end());
    for (const char* more : {"vacuum", "step", "button"})
        names.push_back(more);
    for (const std::string& name : names) {
        ASSERT_TRUE(library.HasEffect(name)) << name << " is not in content/sounds.json";
        // 11 is the highest step that the k % 12 run above reaches.
        const std::vector<float> samples =
            library.RenderEffect(name, 11, Velmor::SoundSynth::kSampleRate);
        // Starting from 0 makes an empty render fail the silence check.
        float peak = 0.0f;
        for (float v : samples)
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.02f) << name << " is silent";
        EXPECT_LT(peak, 0.99f) << name << " clips";
        EXPECT_LT(samples.size(), static_cast<std::size_t>(Velmor::SoundSynth::kSampleRate * 2))
            << name << " is over two seconds";
    }
    EXPECT_TRUE(library.HasMusic("music"));
    EXPECT_GT(library.RenderMusic("music", Velmor::SoundSynth::kSampleRate).size(),
              static_cast<std::size_t>(Velmor::SoundSynth::kSampleRate * 4));
}

}  // namespace
}  // namespace Bellhop::Testing
