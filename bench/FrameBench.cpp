// One frame of the engine's loop (World::Frame and EndFrame) on a settled scene:
// BM_HotelFrame loads the game as a headless run does (the start-up scene, which
// loads the authored hotel through the scene loader), BM_GeneratedFrame/N a
// scene of N objects built in code with the hotel's kind of mix: most
// components only hold data, a few step every frame, and a fifth of the rooms
// sit inactive (locked parts) with their components waiting for Start.
// Each iteration is one frame; the scene is built and warmed up once per run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Platform.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using namespace Velmor;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kWarmupFrames = 300;

void RunFrames(benchmark::State& state, World& world) {
    for (int f = 0; f < kWarmupFrames; ++f) {
        world.Frame(kFrameSeconds);
        world.EndFrame();
    }
    for (auto _ : state) {
        world.Frame(kFrameSeconds);
        world.EndFrame();
    }
    state.counters["objects"] = static_cast<double>(world.GetScene().ObjectCount());
    state.counters["components"] = static_cast<double>(world.GetScene().AllComponents().size());
}

void BM_HotelFrame(benchmark::State& state) {
    MemoryKeyValueStore store;
    World world(store, 1);
    // As the host does: without a Platform the start-up scene fails quietly and
    // the benchmark would time an empty scene.
    world.SetPlatform(std::make_shared<Platform>(world.GetTime()));
    world.AddModule<PhysicsModule>();
    world.AddModule<NavigationModule>();
    world.AddModule<SceneManager>(world, ContentRoot(fs::path(BELLHOP_SOURCE_DIR) / "content"));
    world.LoadScene(SceneManager::kStartupScene);
    RunFrames(state, world);
    if (world.GetScene().ObjectCount() < 100)
        state.SkipWithError("the hotel did not load: the start-up scene is still running");
    state.SetLabel(world.GetScene().Name());
}
BENCHMARK(BM_HotelFrame)->Unit(benchmark::kMicrosecond);

// Authored data only: a marker, a price tag, a socket.
class Prop final : public Component {
public:
    int value = 0;
};

// Turns its object a little every frame.
class Spinner final : public Component {
public:
    void Update() override {
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() * Euler(0.0f, 0.5f, 0.0f));
    }
};

// Keeps a label over its object after everything has moved.
class Label final : public Component {
public:
    void LateUpdate() override { position = GetTransform().Position() + Vector3(0.0f, 2.0f, 0.0f); }
    Vector3 position{0.0f};
};

// Rooms of ten objects under wings of ten rooms: Hotel/Wing/Room/Item. Every
// object holds a Prop, every tenth a Spinner, every fiftieth a Label; every
// fifth room is inactive.
void BuildGenerated(Scene& scene, int objectCount) {
    constexpr int kItemsPerRoom = 10;
    constexpr int kRoomsPerWing = 10;
    GameObject& hotel = scene.CreateObject("Hotel");
    int made = 1;
    int room = 0;
    GameObject* wing = nullptr;
    while (made < objectCount) {
        if (room % kRoomsPerWing == 0) {
            wing = &scene.CreateObject("Wing", &hotel.GetTransform());
            ++made;
        }
        GameObject& roomObject = scene.CreateObject("Room", &wing->GetTransform());
        roomObject.GetTransform().SetLocalPosition(
            Vector3(6.0f * static_cast<float>(room % kRoomsPerWing), 0.0f, 0.0f));
        roomObject.AddComponent<Prop>();
        ++made;
        for (int i = 0; i < kItemsPerRoom && made < objectCount; ++i, ++made) {
            GameObject& item = scene.CreateObject("Item", &roomObject.GetTransform());
            item.GetTransform().SetLocalPosition(Vector3(0.5f * static_cast<float>(i), 0.0f, 1.0f));
            item.AddComponent<Prop>().value = made;
            if (made % 10 == 0)
                item.AddComponent<Spinner>();
            if (made % 50 == 0)
                item.AddComponent<Label>();
        }
        if (room % 5 == 4)
            roomObject.SetActive(false);
        ++room;
    }
}

void BM_GeneratedFrame(benchmark::State& state) {
    MemoryKeyValueStore store;
    World world(store, 1);
    world.AddModule<PhysicsModule>();
    world.AddModule<NavigationModule>();
    Scene& scene = world.ResetScene("Generated");
    scene.BeginBatch();
    BuildGenerated(scene, static_cast<int>(state.range(0)));
    scene.EndBatch();
    world.SceneLoaded();
    RunFrames(state, world);
}
BENCHMARK(BM_GeneratedFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
