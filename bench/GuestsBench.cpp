// BM_BusyHotel: frames of the shipped hotel with every guest loop running at
// once, about thirty agents: twelve rooms occupied with staggered stays, a full
// queue of thirteen, guests waiting at the kitchen line, resting in the
// restroom and walking out. Guests are handed to rooms through their own
// Collect and Settle (no avatar walking), a third of them hungry and a third
// tired; the first leave as the timing starts. Besides the frame, it reports
// what the game's own steps cost (updates, routines, tweens) and what the crowd
// and physics steps they drive cost, per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/LivingRoom.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Platform.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "framework/Bootstrap.h"
#include "framework/PlayerData.h"
#include "framework/StoreKeys.h"
#include "guests/GuestComponent.h"
#include "guests/GuestsQueueSystem.h"
#include "player/PlayerComponent.h"
#include "player/StackContainer.h"
#include "tests/support/PastTutorialStore.h"

namespace {

namespace fs = std::filesystem;
using namespace Velmor;
using Bellhop::GuestComponent;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kRooms = 12;
// Between two settles, so that stays end one after another.
constexpr float kSettleEverySeconds = 1.0f;

void Frames(World& world, int n) {
    for (int i = 0; i < n; ++i) {
        world.Frame(kFrameSeconds);
        world.EndFrame();
    }
}

void PrepareStore(MemoryKeyValueStore& store) {
    Bellhop::Testing::PastTutorialStore{
        .rooms = kRooms, .parts = 2, .kitchen = true, .restroom = true}
        .WriteTo(store);
}

// Takes the queue's head onto the avatar and settles it in `room` at once,
// with a need by its turn: hungry, tired, or none.
void SettleHead(Bellhop::LivingRoom& room, int turn) {
    auto& queue = Quorvel::Bootstrap::GetSystem<Bellhop::GuestsQueueSystem>();
    if (queue.Queue().empty() || !queue.Queue().front())
        return;
    GuestComponent& guest = *queue.Queue().front();
    auto& player = *Quorvel::Bootstrap::PlayerData();
    auto& game = *Quorvel::Bootstrap::GameData();
    Bellhop::StackContainer& stack = *game.Player->StackContainer();
    queue.DeleteGuest(guest);
    queue.SpawnGuest();
    guest.Collect(stack.GetTransform(), player.GuestCollectedCount, game.Guests);
    guest.Settle(room, player.GuestCollectedCount, game.Guests);
    if (turn % 3 == 0)
        guest.RollNeeds(30);
    else if (turn % 3 == 1)
        guest.SetNeedRest(true);
}

int ActiveAgents(World& world) {
    int n = 0;
    for (const NavMeshAgent* agent : world.GetScene().FindAll<NavMeshAgent>())
        n += agent->Enabled() ? 1 : 0;
    return n;
}

void BM_BusyHotel(benchmark::State& state) {
    MemoryKeyValueStore store;
    PrepareStore(store);
    World world(store, 1);
    world.SetPlatform(std::make_shared<Platform>(world.GetTime()));
    world.AddModule<PhysicsModule>();
    world.AddModule<NavigationModule>();
    auto& scenes =
        world.AddModule<SceneManager>(world, ContentRoot(fs::path(BELLHOP_SOURCE_DIR) / "content"));
    scenes.LoadFile(fs::path(BELLHOP_SOURCE_DIR) / "content" / "scenes" / "hotel.json");
    // The queue fills and walks to its places.
    Frames(world, static_cast<int>(12.0f / kFrameSeconds));
    std::vector<Bellhop::LivingRoom*> rooms;
    for (Bellhop::LivingRoom* room : world.GetScene().FindAll<Bellhop::LivingRoom>()) {
        if (!room->GetRoomState())
            rooms.push_back(room);
    }
    for (size_t k = 0; k < rooms.size(); ++k) {
        SettleHead(*rooms[k], static_cast<int>(k));
        Frames(world, static_cast<int>(kSettleEverySeconds / kFrameSeconds));
    }
    // The first stays (RoomsCount + 3 s) end about now.
    Frames(world, static_cast<int>(4.0f / kFrameSeconds));

    world.ResetTimings();
    int agents = 0;
    for (auto _ : state) {
        world.Frame(kFrameSeconds);
        world.EndFrame();
        agents = std::max(agents, ActiveAgents(world));
    }
    const FrameTimings& t = world.Timings();
    const double game =
        t.MeanMicroseconds(FramePhase::FixedUpdate) + t.MeanMicroseconds(FramePhase::Update) +
        t.MeanMicroseconds(FramePhase::Routines) + t.MeanMicroseconds(FramePhase::Tweens) +
        t.MeanMicroseconds(FramePhase::LateUpdate);
    const double crowdAndPhysics =
        t.MeanMicroseconds(FramePhase::FixedStep) + t.MeanMicroseconds(FramePhase::AfterUpdate);
    state.counters["rooms"] = static_cast<double>(rooms.size());
    state.counters["agents_max"] = agents;
    state.counters["objects_end"] = static_cast<double>(world.GetScene().ObjectCount());
    state.counters["guests_end"] =
        static_cast<double>(world.GetScene().FindAll<GuestComponent>().size());
    state.counters["game_us"] = game;
    state.counters["crowd_physics_us"] = crowdAndPhysics;
}
// Ten seconds of game time: every room's stay ends in it.
BENCHMARK(BM_BusyHotel)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(3);

}  // namespace
