/*
 * Tests the parts between SDL and the engine that work without opening a window: motor levels and
 * rumble patterns, the shown or hidden state of a window, and the translation of scancodes to
 * keys. The focus test joins several of them: WindowVisibility calls the headless SDK, the SDK
 * calls the game's callback, and that sets the time scale of the world's clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/RumblePattern.h"
#include "engine/platform/sdl/SdlKeys.h"
#include "engine/platform/sdl/WindowVisibility.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor {
namespace {

struct LevelCase {
    const char* name;
    float strength;
    std::uint16_t level;
};
class MotorLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(MotorLevelTest, ScalesWithoutWrappingAround) {
    EXPECT_EQ(RumblePattern::MotorLevel(GetParam().strength), GetParam().level);
}

// Half of 0xFFFF is 32767.5, so the expected 0x8000 is rounded up. Without a clamp 1.5 would give
// 98302, which wraps to 32766 in 16 bits and feels weaker than full. A huge finite strength
// saturates, while NaN and infinity switch the motor off.
INSTANTIATE_TEST_SUITE_P(
    Levels, MotorLevelTest,
    ::testing::Values(LevelCase{"Off", 0.0f, 0}, LevelCase{"Full", 1.0f, 0xFFFF},
                      LevelCase{"Half", 0.5f, 0x8000}, LevelCase{"TooStrong", 1.5f, 0xFFFF},
                      LevelCase{"Huge", 1e30f, 0xFFFF}, LevelCase{"Negative", -0.2f, 0},
                      LevelCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0},
                      LevelCase{"Infinite", std::numeric_limits<float>::infinity(), 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RumblePatternTest, EveryKindRumblesBriefly) {
    // The loop ends at SoftImpact, so a kind added after it needs this bound moved.
    for (int k = 0; k <= static_cast<int>(HapticKind::SoftImpact); ++k) {
        RumblePattern p = RumblePattern::For(static_cast<HapticKind>(k));
        // The sum is tested because a kind may use just one of the two motors.
        EXPECT_GT(p.low + p.high, 0.0f) << HapticKindName(static_cast<HapticKind>(k));
        EXPECT_GT(p.milliseconds, 0u);
        EXPECT_LE(p.milliseconds, 250u) << "a pulse, not a buzz";
    }
}

TEST(WindowVisibilityTest, ReportsEachChangeOnce) {
    std::vector<bool> calls;
    WindowVisibility visibility([&](bool shown) { calls.push_back(shown); });
    visibility.SetFocused(true);
    EXPECT_TRUE(calls.empty()) << "nothing changed";
    // Minimising usually also takes the focus: one hide, one show.
    visibility.SetMinimised(true);
    visibility.SetFocused(false);
    visibility.SetMinimised(false);
    // Shown needs both conditions, focused and not minimised. The callback runs when the combined
    // result flips, so four changes after the first call give just two reports.
    EXPECT_FALSE(visibility.Shown()) << "restored but not yet focused";
    visibility.SetFocused(true);
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

class FocusTest : public Testing::CoreTest {};

// The window wires its visibility to the SDK like this; the game's hide-game
// callback then stops game time.
TEST_F(FocusTest, LosingTheFocusHidesTheGameThroughTheSocialSdk) {
    HeadlessSocialSdk* sdk = world.GetPlatform().SocialSdkDriver();
    ASSERT_NE(sdk, nullptr);
    // No init callback is needed here, so null is passed; the second argument is the one that
    // reacts to hiding.
    sdk->Initialise(nullptr,
                    [this](bool shown) { world.GetTime().SetTimeScale(shown ? 1.0f : 0.0f); });
    WindowVisibility visibility([sdk](bool shown) { sdk->SetGameShown(shown); });
    Frames(5);
    const double before = world.GetTime().GameTime();
    visibility.SetFocused(false);
    Frames(30);
    EXPECT_EQ(world.GetTime().GameTime(), before) << "game time runs while the window is away";
    visibility.SetFocused(true);
    Frames(30);
    // Thirty frames must add more than 0.4 seconds, which tells a real resume from a clock that
    // moved once and stopped again.
    EXPECT_GT(world.GetTime().GameTime(), before + 0.4) << "game time did not resume on return";
}

TEST(SdlKeysTest, MapsThePlayKeys) {
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_W), Key::W);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_Z), Key::Z);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_UP), Key::Up);
    // SDL numbers the digit row from 1 to 9 with 0 last, so 0 and 1 are both checked: plain offset
    // arithmetic from 0 would go wrong.
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_0), Key::Digit0);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_1), Key::Digit1);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_F11), Key::F11);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_LSHIFT), Key::LeftShift);
    // A scancode with no engine key maps to Key::None.
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_CAPSLOCK), Key::None);
}

}  // namespace
}  // namespace Velmor
