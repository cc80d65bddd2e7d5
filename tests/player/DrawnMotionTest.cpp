/*
 * Runs the same seeded hotel twice, once with draw interpolation applied and undone after each
 * frame, and compares text dumps of the end state. Interpolation moves objects only for the
 * picture, so a pose that Restore failed to put back would feed into the next step and make the
 * dumps differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Joystick.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawInterpolation.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "tests/content/HotelFixture.h"

namespace Bellhop::Testing {
namespace {

void DumpObject(const Velmor::GameObject& object, std::ostringstream& out) {
    const Velmor::Transform& t = object.GetTransform();
    const Velmor::Vector3 p = t.Position();
    const Velmor::Vector3 r = t.EulerAnglesWorld();
    out << object.Path() << ' ' << object.ActiveInHierarchy() << ' ' << p.x << ' ' << p.y << ' '
        << p.z << ' ' << r.x << ' ' << r.y << ' ' << r.z << '\n';
    // Children follow their parent in scene order, so a changed hierarchy shows up as well as a
    // changed pose.
    for (const Velmor::Transform* child : t.Children())
        DumpObject(child->GetGameObject(), out);
}

// A seeded hotel run with the stick walking a loop; with `drawn`, each frame
// is followed by what the window does when it draws (Apply, then Restore).
// Returns what a state dump shows: every object's pose, the store, the random source.
std::string SeededRun(bool drawn) {
    Velmor::MemoryKeyValueStore store;
    // Both runs need the same seed and a fresh store, otherwise they would differ without any
    // drawing.
    Velmor::World world(store, 7);
    world.SetPlatform(std::make_shared<Velmor::Platform>(world.GetTime()));
    world.AddModule<Velmor::PhysicsModule>();
    world.AddModule<Velmor::NavigationModule>();
    auto& scenes =
        world.AddModule<Velmor::SceneManager>(world, Velmor::ContentRoot(ContentFolder()));
    Velmor::DrawInterpolation* interpolation =
        drawn ? &world.AddModule<Velmor::DrawInterpolation>(world) : nullptr;
    scenes.LoadFile(HotelFile());
    Velmor::Joystick& stick = world.GetPlatform().GetJoystick();
    for (int frame = 0; frame < 900; ++frame) {
        const float angle = static_cast<float>(frame) * 0.01f;
        stick.Set(std::sin(angle), std::cos(angle));
        // Uneven frames, as a window has.
        world.Frame(frame % 3 == 0 ? 1.0f / 144.0f : 1.0f / 50.0f);
        if (interpolation) {
            interpolation->Apply(world.GetTime().FixedStepFraction());
            interpolation->Restore();
        }
        world.EndFrame();
    }
    std::ostringstream out;
    // Draws from a copy. Its next number still reveals whether one run used the random source more
    // often than the other.
    Velmor::Random peek = world.GetRandom();
    out << "random " << peek.Next() << '\n';
    for (const std::string& key : store.Keys()) {
        auto value = store.Get(key);
        out << key << '='
            << (value->isString ? value->stringValue : std::to_string(value->intValue)) << '\n';
    }
    for (const Velmor::Transform* root : world.GetScene().RootTransforms())
        DumpObject(root->GetGameObject(), out);
    return out.str();
}

TEST(DrawnMotionTest, DrawingBetweenStepsLeavesASeededRunAsItIs) {
    const std::string plain = SeededRun(false);
    const std::string drawn = SeededRun(true);
    // Guards against two empty or nearly empty dumps passing as equal.
    ASSERT_GT(plain.size(), 1000u);
    // Compared as a plain bool, so a failure prints the message and not two whole dumps.
    EXPECT_TRUE(plain == drawn) << "drawing between the physics steps changed the game's state";
}

}  // namespace
}  // namespace Bellhop::Testing
