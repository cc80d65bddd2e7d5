#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy/HallRoomComponent.h"
#include "economy/LivingRoom.h"
#include "economy/MoneyStackComponent.h"
#include "economy/PartToUnlock.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Joystick.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/WorldHints.h"
#include "engine/ui/WorldLabel.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "framework/signals/HotelPartOpenSignal.h"
#include "player/PlayerComponent.h"
#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Bellhop::Testing {

namespace fs = std::filesystem;
using Velmor::Vector3;

inline fs::path ContentFolder() {
    return fs::path(BELLHOP_SOURCE_DIR) / "content";
}
inline fs::path HotelFile() {
    return ContentFolder() / "scenes" / "hotel.json";
}

// The hotel as shipped, loaded through the SceneManager into a world with the
// game's engine modules over a memory store. The avatar is driven only through
// the engine's joystick, as a player drives it; the store is what the game
// keeps.
class HotelSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Stick heading + this is where the avatar walks.
    static constexpr float kHeadingOffset = 25.0f;

    HotelSceneTest() {
        world.SetPlatform(std::make_shared<Velmor::Platform>(world.GetTime()));
        world.SetErrorHandler([this](const std::string& e) { errors.push_back(e); });
        world.AddModule<Velmor::PhysicsModule>();
        navigation = &world.AddModule<Velmor::NavigationModule>();
        hints = &world.AddModule<Velmor::WorldHints>();
        scenes =
            &world.AddModule<Velmor::SceneManager>(world, Velmor::ContentRoot(ContentFolder()));
    }
    void TearDown() override {
        for (const std::string& e : errors)
            ADD_FAILURE() << "error while running the hotel: " << e;
    }

    // Loads the hotel (again, over the same store: the next launch of the game)
    // and runs its start-up frames.
    void Launch() {
        scenes->LoadFile(HotelFile());
        Frames(3);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Frame(kFrame);
            world.EndFrame();
        }
    }
    // Runs frames until `done` holds; false when it does not within `seconds`.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }

    PlayerComponent& Avatar() {
        auto* avatar = world.GetScene().Find<PlayerComponent>();
        if (!avatar)
            throw std::logic_error("the hotel has no avatar");
        return *avatar;
    }
    Vector3 AvatarAt() { return Avatar().GetTransform().Position(); }

    // Steers with the stick straight at (x, z) until the avatar is within
    // `reach`, then lets go. A wall in the way shows as a timeout.
    void WalkTo(float x, float z, float reach = 0.35f) {
        Velmor::Joystick& stick = world.GetPlatform().GetJoystick();
        const Vector3 start = AvatarAt();
        for (int i = 0; i < static_cast<int>(20.0f / kFrame); ++i) {
            const Vector3 at = AvatarAt();
            const float dx = x - at.x;
            const float dz = z - at.z;
            if (std::hypot(dx, dz) <= reach) {
                stick.Release();
                Frames(1);
                return;
            }
            const float stickAngle = std::atan2(dx, dz) * Velmor::kRadToDeg - kHeadingOffset;
            stick.Set(std::sin(stickAngle * Velmor::kDegToRad),
                      std::cos(stickAngle * Velmor::kDegToRad));
            Frames(1);
        }
        stick.Release();
        const Vector3 at = AvatarAt();
        ADD_FAILURE() << "the avatar did not get from (" << start.x << ", " << start.z << ") to ("
                      << x << ", " << z << "); it is stuck at (" << at.x << ", " << at.z
                      << "): a wall or desk is in the way";
    }
    // Pushes the stick toward (x, z) for `seconds` whatever is in the way.
    Vector3 PushToward(float x, float z, float seconds) {
        Velmor::Joystick& stick = world.GetPlatform().GetJoystick();
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            const Vector3 at = AvatarAt();
            const float stickAngle =
                std::atan2(x - at.x, z - at.z) * Velmor::kRadToDeg - kHeadingOffset;
            stick.Set(std::sin(stickAngle * Velmor::kDegToRad),
                      std::cos(stickAngle * Velmor::kDegToRad));
            Frames(1);
        }
        stick.Release();
        Frames(1);
        return AvatarAt();
    }

    struct Point {
        float x, z;
    };
    void Walk(const std::vector<Point>& route) {
        for (const Point& p : route)
            WalkTo(p.x, p.z);
    }

    // From the middle of the hall into a room and back. The way in enters the
    // room's trigger; the way out is the same road back.
    std::vector<Point> RouteTo(const std::string& room) {
        static const std::map<std::string, std::vector<Point>> kRoutes = {
            {"Room_1", {{8.3f, 6.5f}, {13, 6.5f}}},
            {"Room_2", {{8.3f, -0.5f}, {13, -0.5f}}},
            {"Room_3", {{-8.3f, 4}, {-8.3f, 6.5f}, {-13, 6.5f}}},
            {"Room_4", {{-8.3f, -0.5f}, {-13, -0.5f}}},
            {"Room_5", {{0, 12}, {0, 21.5f}, {-6, 21.5f}}},
            {"Room_6", {{0, 12}, {0, 28.5f}, {-6, 28.5f}}},
            {"Room_7", {{0, 12}, {0, 21.5f}, {6, 21.5f}}},
            {"Room_8", {{0, 12}, {0, 28.5f}, {6, 28.5f}}},
            {"Room_9", {{0, 12}, {0, 34}, {-6, 34}, {-6, 39.5f}}},
            {"Room_22", {{0, 12}, {0, 34}, {-12.5f, 34}, {-12.5f, 28.5f}}},
        };
        return kRoutes.at(room);
    }
    void Visit(const std::string& room) {
        std::vector<Point> route = RouteTo(room);
        WalkTo(0, 4);
        Walk(route);
        route.pop_back();
        for (auto it = route.rbegin(); it != route.rend(); ++it)
            WalkTo(it->x, it->z);
        WalkTo(0, 4);
    }

    Velmor::GameObject& Object(const std::string& path) {
        Velmor::GameObject* object = world.GetScene().FindObject(path);
        if (!object)
            throw std::logic_error("the hotel has no object " + path);
        return *object;
    }
    LivingRoom& Room(const std::string& id) {
        for (LivingRoom* room : world.GetScene().FindAll<LivingRoom>(true)) {
            if (room->ID() == id)
                return *room;
        }
        throw std::logic_error("the hotel has no room " + id);
    }
    bool IsOwnedLook(LivingRoom& room) {
        return room.RoomProps()->ActiveSelf() && !room.Lock()->ActiveSelf() &&
               room.Walls().front()->Material() == "WallRoom";
    }

    int Money() const { return store.GetInt("Money"); }

    std::vector<std::string> errors;
    Velmor::MemoryKeyValueStore store;
    Velmor::World world{store, 1};
    Velmor::NavigationModule* navigation = nullptr;
    Velmor::WorldHints* hints = nullptr;
    Velmor::SceneManager* scenes = nullptr;
};

}  // namespace Bellhop::Testing
