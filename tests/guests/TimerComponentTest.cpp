/*
 * Checks the guests' countdown on a bare scene: when it ends, how its fill falls and what it does
 * when restarted, hidden, frozen or destroyed. Each end is recorded as the game time at which
 * TimeIsOver fired, so the tests compare exact moments as well as counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "guests/TimerComponent.h"
#include "tests/engine/core/CoreFixture.h"

namespace Bellhop::Testing {
namespace {

// Frames of a quarter second: exact in binary, so countdown ends land on whole
// frames.
constexpr float kFrame = 0.25f;

class TimerComponentTest : public Velmor::Testing::CoreTest {
protected:
    void SetUp() override {
        timer = &scene().CreateObject("Timer").AddComponent<TimerComponent>();
        timer->SetTimerLength(10.0f);
        timer->TimeIsOver.Subscribe([this] { endings.push_back(world.GetTime().GameTime()); });
    }
    // The message is built only when the check fails, so front() is never called on an empty list.
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame), kFrame); }

    TimerComponent* timer = nullptr;
    std::vector<double> endings;
};

TEST_F(TimerComponentTest, CountdownEndsOnceAfterItsLengthAndEmptiesTheCircle) {
    timer->StartTimer();
    Run(5.0f);
    EXPECT_NEAR(timer->FillAmount(), 0.5f, 1e-5f);
    // Reaches 9.75 s, one frame before the end; the longer run after it would reveal a second
    // ending.
    Run(4.75f);
    EXPECT_TRUE(endings.empty()) << "ended early";
    Run(10.0f);
    EXPECT_EQ(endings, std::vector<double>{10.0});
    EXPECT_EQ(timer->FillAmount(), 0.0f);
}

TEST_F(TimerComponentTest, OverlappingCountdownsEachEndOnTheirOwnTime) {
    timer->StartTimer();
    Run(4.0f);
    // The restart at 4 s does not cancel the first countdown, so the ends fall at 10 and 4 + 10 =
    // 14.
    timer->StartTimer();
    EXPECT_EQ(timer->FillAmount(), 1.0f) << "a new countdown starts full";
    Run(20.0f);
    EXPECT_EQ(endings, (std::vector<double>{10.0, 14.0}));
}

TEST_F(TimerComponentTest, ChangingTheLengthMidRunOnlyAffectsLaterCountdowns) {
    timer->StartTimer();
    Run(2.0f);
    timer->SetTimerLength(3.0f);
    Run(10.0f);
    EXPECT_EQ(endings, std::vector<double>{10.0});
    // Starts at 2 + 10 = 12 s with the new length of 3, hence the end at 15.
    timer->StartTimer();
    Run(3.0f);
    EXPECT_EQ(endings, (std::vector<double>{10.0, 15.0}));
}

TEST_F(TimerComponentTest, HiddenTimerKeepsCountingAndFrozenTimeHoldsIt) {
    timer->StartTimer();
    timer->GetGameObject().SetActive(false);
    Run(4.0f);
    world.GetTime().SetTimeScale(0.0f);
    // With a time scale of 0 these 30 s add nothing: 4 s before and 6 s after make up the full 10.
    Run(30.0f);
    EXPECT_TRUE(endings.empty()) << "game time was stopped";
    world.GetTime().SetTimeScale(1.0f);
    Run(6.0f);
    EXPECT_EQ(endings.size(), 1u);
}

TEST_F(TimerComponentTest, DestroyedTimerEndsNothing) {
    timer->StartTimer();
    Run(2.0f);
    scene().Destroy(timer->GetGameObject());
    Run(12.0f);
    EXPECT_TRUE(endings.empty());
}

TEST_F(TimerComponentTest, CircleImageShowsTheFill) {
    Velmor::GameObject& circle = scene().CreateObject("Circle");
    auto& image = circle.AddComponent<Velmor::Image>();
    image.SetFillAmount(0.3f);
    const Velmor::FieldInfo* field = timer->Type()->FindField("_circle");
    ASSERT_NE(field, nullptr);
    // Sets the private reference through the type registry, as authored content does. The image
    // starts at 0.3, so the later 1.0 must come from StartTimer.
    ASSERT_TRUE(field->type->assignRef(field->access(*timer), &circle));
    timer->StartTimer();
    EXPECT_EQ(image.FillAmount(), 1.0f);
    Run(2.5f);
    EXPECT_NEAR(image.FillAmount(), 0.75f, 1e-5f);
    Run(10.0f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
}

TEST_F(TimerComponentTest, LengthIsAnAuthoredField) {
    const Velmor::TypeInfo* info = timer->Type();
    ASSERT_NE(info, nullptr);
    // Authored content finds the field by this exact spelling, so renaming it would cut the link.
    EXPECT_NE(info->FindField("_timerLenght"), nullptr);
    EXPECT_NE(info->FindField("_circle"), nullptr);
}

}  // namespace
}  // namespace Bellhop::Testing
