// Per-frame cost of the animation controllers and of sending analytics events.
// BM_Animators/N: N animators shaped like the guests' (five pose bools, a walk
// float, six states), each told its "Move" every frame, evaluated by the world.
// BM_AnalyticsSend: the main-thread cost of one design event into the file sink.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/FileAnalyticsSink.h"
#include "engine/platform/Platform.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {

using namespace Velmor;

// Drives one animator with a walk that switches every second: phase 0.5 gives 3.5, phase 1.2 gives
// 0. The animator pointer must be set before the first frame, as Update uses it unchecked.
class WalkDriver final : public Component {
public:
    Animator* animator = nullptr;
    float phase = 0.0f;
    void Update() override {
        phase += GetWorld().GetTime().DeltaTime();
        animator->SetFloat("Move", static_cast<int>(phase) % 2 == 0 ? 3.5f : 0.0f);
    }
};

// The benchmark sets none of the bools, so of these rules only the two on Move change the state,
// while the others still belong to the graph being evaluated.
AnimatorDefinition GuestGraph() {
    return {.bools = {"CarryIdle", "Sit", "Poo", "Lay", "DanceHipHop", "DanceSilly"},
            .floats = {"Move"},
            .states = {"Idle", "Walk", "Carried", "Sit", "Poo", "Lay"},
            .transitions = {"* -> Carried when CarryIdle", "Carried -> Idle when !CarryIdle",
                            "* -> Sit when Sit", "Sit -> Idle when !Sit", "* -> Poo when Poo",
                            "Poo -> Idle when !Poo", "* -> Lay when Lay", "Lay -> Idle when !Lay",
                            "Idle -> Walk when Move > 0.1", "Walk -> Idle when Move < 0.1"}};
}

void BM_Animators(benchmark::State& state) {
    MemoryKeyValueStore store;
    World world(store, 1);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& go = world.GetScene().CreateObject("Guest" + std::to_string(i));
        auto& animator = go.AddComponent<Animator>();
        animator.Define(GuestGraph());
        go.AddComponent<WalkDriver>().animator = &animator;
    }
    // One simulated second runs untimed, so setup and first-frame work stay out of the figures.
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60.0f);
    // The time covers the whole world frame, including the WalkDriver updates, not the animators
    // alone.
    for (auto _ : state)
        world.Frame(1.0f / 60.0f);
    // Counts one item per animator and frame, so the rates for 25, 200 and 1000 animators can be
    // compared.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Animators)->Arg(25)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsSend(benchmark::State& state) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and folder
    // then holds the real name.
    std::string folder = (std::filesystem::temp_directory_path() / "bellhop-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // This inner scope destroys the world and its sink before the folder is removed.
        MemoryKeyValueStore store;
        World world(store, 1);
        world.SetPlatform(std::make_shared<Platform>(world.GetTime()));
        AnalyticsClient& analytics = world.GetPlatform().GetAnalytics();
        analytics.SetSink(std::make_unique<FileAnalyticsSink>(FileAnalyticsSink::FileIn(folder)));
        for (auto _ : state)
            analytics.SendDesignEvent("tutorial_step3_guest_collect");
        // Flushed after the timed loop, so this call is not part of the cost per event.
        analytics.Flush();
    }
    std::filesystem::remove_all(folder);
}
// A fixed count makes every run send 20000 events, instead of letting the library choose a number
// from the measured speed.
BENCHMARK(BM_AnalyticsSend)->Iterations(20000)->Unit(benchmark::kNanosecond);

}  // namespace
