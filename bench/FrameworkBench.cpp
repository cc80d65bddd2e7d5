#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "framework/Bootstrap.h"
#include "framework/GameConfig.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateInstaller.h"
#include "framework/GameSystem.h"
#include "framework/InjectionsInstaller.h"
#include "framework/PlayerDataInstaller.h"

// Every allocation of this program is counted, so the dispatch benchmarks can
// show that a frame allocates nothing. A relaxed increment costs the other
// benchmarks of the binary next to nothing.
namespace {

std::atomic<std::uint64_t> gAllocations{0};

// Out of line, so the compiler does not pair a free with a new expression.
[[gnu::noinline]] void* Acquire(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return Acquire(size);
}
void* operator new[](std::size_t size) {
    return Acquire(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Acquire(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace Quorvel::Bench {

// Systems with a little work per call, so the loop measures dispatch and not
// an empty body the compiler could fold.
class BenchUpdateSystem : public GameSystem {
public:
    std::uint64_t ticks = 0;
    void OnUpdate() override { ++ticks; }
};
class BenchEveryFrameSystem : public GameSystem {
public:
    std::uint64_t ticks = 0;
    void OnUpdate() override { ++ticks; }
    void OnLateUpdate() override { ++ticks; }
    void OnFixedUpdate() override { ++ticks; }
};
class BenchInitOnlySystem : public GameSystem {
public:
    void OnInit() override {}
};

QUORVEL_REGISTER_SYSTEM(BenchUpdateSystem);
QUORVEL_REGISTER_SYSTEM(BenchEveryFrameSystem);
QUORVEL_REGISTER_SYSTEM(BenchInitOnlySystem);

constexpr int kSystems = 1000;

// A started scene with one Game state of kSystems systems: half override only
// OnUpdate, a quarter the three frame phases, a quarter only OnInit. They sit
// on inactive objects so that many share a type (dispatch does not look at
// activity; Bootstrap's registry keeps one active system per type).
struct DispatchScene {
    Velmor::MemoryKeyValueStore store;
    Velmor::World world{store, 1};
    Bootstrap* bootstrap = nullptr;

    DispatchScene() {
        Velmor::Scene& scene = world.GetScene();
        Velmor::GameObject& root = scene.CreateObject("Bootstrap");
        bootstrap = &root.AddComponent<Bootstrap>();
        root.AddComponent<GameConfig>();
        root.AddComponent<GameStateInstaller>().SetLaunchStates({GameStateID::Game});
        root.AddComponent<PlayerDataInstaller>();
        root.AddComponent<InjectionsInstaller>();
        Velmor::GameObject& stateObject = scene.CreateObject("Game");
        stateObject.AddComponent<GameStateComponent>().SetID(GameStateID::Game);
        for (int i = 0; i < kSystems; ++i) {
            Velmor::GameObject& o =
                scene.CreateObject("System" + std::to_string(i), &stateObject.GetTransform());
            o.SetActive(false);
            switch (i % 4) {
                case 0:
                case 1:
                    o.AddComponent<BenchUpdateSystem>();
                    break;
                case 2:
                    o.AddComponent<BenchEveryFrameSystem>();
                    break;
                default:
                    o.AddComponent<BenchInitOnlySystem>();
                    break;
            }
        }
        // Start-up, then the deferred turn that fills the per-frame lists.
        world.Frame(1.0f / 60.0f);
        world.Frame(1.0f / 60.0f);
    }
};

// One frame of the framework's dispatch: physics step, frame and late frame
// forwarded by Bootstrap to the current state and on to its systems.
void BM_FrameworkDispatch(benchmark::State& state) {
    DispatchScene scene;
    const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        scene.bootstrap->FixedUpdate();
        scene.bootstrap->Update();
        scene.bootstrap->LateUpdate();
    }
    const std::uint64_t allocations = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["calls_per_frame"] = kSystems / 2 + 3 * (kSystems / 4);
}
BENCHMARK(BM_FrameworkDispatch)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The same scene through the whole world frame (the engine's passes included).
void BM_FrameworkWorldFrame(benchmark::State& state) {
    DispatchScene scene;
    const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        scene.world.Frame(1.0f / 50.0f);
    const std::uint64_t allocations = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameworkWorldFrame)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace Quorvel::Bench
