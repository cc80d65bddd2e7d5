#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/HapticKind.h"
#include "engine/platform/sdl/ControllerHaptics.h"
#include "engine/platform/sdl/RumblePattern.h"
#include "engine/platform/sdl/SdlController.h"
#include "engine/ui/StickInput.h"
#include "tests/content/HotelFixture.h"

namespace Bellhop::Testing {
namespace {

struct Rumble {
    Uint16 low;
    Uint16 high;
};
std::vector<Rumble> gRumbles;

int RecordRumble(void* /*userdata*/, Uint16 low, Uint16 high) {
    gRumbles.push_back({low, high});
    return 0;
}

// The controller path for real: an SDL virtual game controller is plugged in,
// its left stick steers the bellhop through the window's reading of it, and
// the pulses of a payment come back out of it as rumble.
class VirtualControllerTest : public HotelSceneTest {
protected:
    void SetUp() override {
        gRumbles.clear();
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no game-controller subsystem here: " << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Bellhop test pad";
        desc.Rumble = &RecordRumble;
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        controller = std::make_unique<Velmor::SdlController>();
        Pump();
        ASSERT_TRUE(controller->Connected())
            << "the virtual pad was not taken as a game controller";
    }
    void TearDown() override {
        controller.reset();
        if (pad) {
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(0);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        HotelSceneTest::TearDown();
    }

    // What the window does each frame: events to the controller, its stick to the joystick.
    void Pump() {
        SDL_Event event;
        SDL_PumpEvents();
        while (SDL_PollEvent(&event))
            controller->Handle(event);
        const Velmor::Vector2 stick = controller->LeftStick();
        const Velmor::Vector2 value = Velmor::StickInput::Combine(
            false, {}, Velmor::StickInput::FromPad(stick.x, stick.y), {});
        world.GetPlatform().GetJoystick().Set(value.x, value.y);
    }
    void Tilt(float x, float y) {
        auto level = [](float v) { return static_cast<Sint16>(std::lround(v * 32767.0f)); };
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, level(x));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, level(y));
    }
    // Steers with the pad straight at (x, z) until within `reach`, then lets go.
    bool PadTo(float x, float z, float reach) {
        for (int i = 0; i < static_cast<int>(20.0f / kFrame); ++i) {
            const Vector3 at = AvatarAt();
            if (std::hypot(x - at.x, z - at.z) <= reach)
                break;
            const float angle =
                (std::atan2(x - at.x, z - at.z) * Velmor::kRadToDeg - kHeadingOffset) *
                Velmor::kDegToRad;
            Tilt(std::sin(angle), -std::cos(angle));  // a pad's +y is down
            Pump();
            Frames(1);
        }
        Tilt(0, 0);
        Pump();
        Frames(1);
        const Vector3 at = AvatarAt();
        return std::hypot(x - at.x, z - at.z) <= reach + 0.2f;
    }

    SDL_Joystick* pad = nullptr;
    std::unique_ptr<Velmor::SdlController> controller;
};

TEST_F(VirtualControllerTest, TheLeftStickWalksTheBellhopAndAPaymentRumblesAsDocumented) {
    world.GetPlatform().SetHaptics(std::make_unique<Velmor::ControllerHaptics>(*controller));
    Launch();
    const Vector3 start = AvatarAt();
    Tilt(1.0f, 0.0f);
    for (int i = 0; i < 30; ++i) {
        Pump();
        Frames(1);
    }
    EXPECT_GT(Velmor::Distance(AvatarAt(), start), 1.0f) << "the stick did not walk the bellhop";
    EXPECT_NEAR(controller->LeftStick().x, 1.0f, 1e-3f);

    // The tutorial's first payment: the pile, then the hall.
    ASSERT_TRUE(PadTo(-0.5f, 3.6f, 0.6f)) << "could not reach the pile";
    Frames(static_cast<int>(5.0f / kFrame));  // every ingot hops onto the bellhop
    gRumbles.clear();
    ASSERT_TRUE(PadTo(5.0f, 3.4f, 0.6f)) << "could not reach the hall's buy point";
    // A pulse starts the motors; SDL stops them later with a zero rumble.
    auto pulse = [] {
        for (const Rumble& r : gRumbles) {
            if (r.low != 0 || r.high != 0)
                return &r;
        }
        return static_cast<const Rumble*>(nullptr);
    };
    ASSERT_TRUE(RunUntil([&] { return pulse() != nullptr; }, 3.0f)) << "the payment did not rumble";
    const Velmor::RumblePattern pattern =
        Velmor::RumblePattern::For(Velmor::HapticKind::RigidImpact);
    EXPECT_EQ(pulse()->low, Velmor::RumblePattern::MotorLevel(pattern.low));
    EXPECT_EQ(pulse()->high, Velmor::RumblePattern::MotorLevel(pattern.high));
    EXPECT_TRUE(RunUntil([this] { return Money() < 50; }, 3.0f)) << "the hall took no ingots";
}

}  // namespace
}  // namespace Bellhop::Testing
