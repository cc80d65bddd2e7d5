// How agents at each avoidance quality get through a corridor: a 24 m long,
// 2.4 m wide walkable strip between walls (room for two agents side by side) with agents entering
// from one end in a queue ("queue") or from both ends at once ("both_ways"), each to its own spot
// past the far end, as guests and workers in a hotel hall do. One iteration runs ten crossings (the
// queue spaced 1 to 2.8 m apart) of up to 60 s of game time each; the counters say how many came
// through
// ("arrived" of "agents"), how many of the others stopped short beside their
// spot ("stalled_near_goal"), the mean arrival time in seconds, how far and
// how much an arrived agent turned on its way (wobbling shows as turning), and
// the engine time per frame. An agent that has not arrived within the 60 s stalled.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {

using namespace Velmor;
using Clock = std::chrono::steady_clock;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kLimitSeconds = 60.0f;
constexpr float kLength = 24.0f;
constexpr float kWidth = 2.4f;
constexpr float kWallThickness = 1.0f;
constexpr float kPad = 30.0f;  // strip beyond each end of the hall
constexpr int kPerSide = 6;
constexpr float kNearGoal = 1.5f;  // a stalled agent this close stopped short, not in the hall
constexpr float kQueueLength = 2 * kPerSide;  // agents in a one-way queue
// Between agents entering from one end.
constexpr float kSpacings[] = {1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f};

// Walks to its goal once the navigation has placed it; notes when it arrives.
class Crosser final : public Component {
public:
    Vector3 goal{0.0f};
    float arrivedAt = -1.0f;

    float walked = 0.0f;  // metres
    float turned = 0.0f;  // degrees of heading change while walking

    void Start() override { _agent = GetComponent<NavMeshAgent>(); }
    void Update() override {
        if (arrivedAt >= 0.0f || !_agent->IsOnNavMesh())
            return;
        const Vector3 position = GetTransform().Position();
        if (_sent)
            walked += Distance(position, _last);
        const Vector3 velocity = _agent->Velocity();
        if (SqrMagnitude(velocity) > 0.01f) {
            const float heading = std::atan2(velocity.x, velocity.z) * kRadToDeg;
            if (_moving)
                turned += std::abs(DeltaAngle(_heading, heading));
            _heading = heading;
            _moving = true;
        }
        _last = position;
        if (!_sent) {
            _sent = _agent->SetDestination(goal);
            return;
        }
        if (_agent->RemainingDistance() <= 0.0f)
            arrivedAt = static_cast<float>(GetWorld().GetTime().GameTime());
    }

private:
    NavMeshAgent* _agent = nullptr;
    bool _sent = false;
    bool _moving = false;
    float _heading = 0.0f;
    Vector3 _last{0.0f};
};

template <class T>
void AddBox(Scene& scene, const char* name, const Vector3& centre, const Vector3& size) {
    GameObject& go = scene.CreateObject(name);
    go.GetTransform().SetPosition(centre);
    T& volume = go.AddComponent<T>();
    volume.SetCenter(Vector3(0.0f));
    volume.SetSize(size);
}

void BM_CorridorCrossing(benchmark::State& state, AvoidanceQuality quality, bool bothWays) {
    int arrived = 0;
    int agents = 0;
    int nearGoal = 0;
    double walkedSum = 0.0, turnedSum = 0.0;
    double arrivalSum = 0.0;
    double micros = 0.0;
    long frames = 0;
    for (auto _ : state) {
        for (const float spacing : kSpacings) {
            MemoryKeyValueStore store;
            World world(store, 1);
            world.AddModule<NavigationModule>();
            Scene& scene = world.ResetScene("Corridor");
            // The hall runs along x at z in [-1.2, 1.2]; the strip goes on past each
            // end, where the agents wait their turn.
            AddBox<NavMeshSurface>(scene, "Floor", {kLength / 2.0f, -0.1f, 0.0f},
                                   {kLength + 2.0f * kPad, 0.2f, kWidth});
            for (const float side : {-1.0f, 1.0f}) {
                AddBox<NavMeshObstacle>(
                    scene, "Wall", {kLength / 2.0f, 1.5f, side * (kWidth + kWallThickness) / 2.0f},
                    {kLength, 3.0f, kWallThickness});
            }
            world.SceneLoaded();
            std::vector<Crosser*> crossers;
            for (int i = 0; i < kPerSide * 2; ++i) {
                const bool fromLeft = !bothWays || i % 2 == 0;
                const float back = spacing * static_cast<float>(bothWays ? i / 2 : i);
                const float lane = (i / 2) % 2 == 0 ? -0.5f : 0.5f;
                GameObject& go = scene.CreateObject("Agent");
                go.GetTransform().SetPosition(
                    {fromLeft ? -1.0f - back : kLength + 1.0f + back, 0.0f, lane});
                NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
                agent.SetAvoidance(quality);
                agent.SetAcceleration(20.0f);
                Crosser& crosser = go.AddComponent<Crosser>();
                // The first through goes farthest, so nobody has to pass one standing.
                const float ahead = 1.0f + (kQueueLength * spacing - back) / 2.0f;
                crosser.goal = {fromLeft ? kLength + ahead : -ahead, 0.0f, lane};
                crossers.push_back(&crosser);
            }
            const Clock::time_point start = Clock::now();
            for (float t = 0.0f; t < kLimitSeconds; t += kFrameSeconds) {
                world.Frame(kFrameSeconds);
                world.EndFrame();
                ++frames;
            }
            const std::chrono::duration<double> elapsed = Clock::now() - start;
            micros += elapsed.count() * 1e6;
            for (const Crosser* c : crossers) {
                ++agents;
                if (c->arrivedAt < 0.0f) {
                    if (Distance(c->GetTransform().Position(), c->goal) < kNearGoal)
                        ++nearGoal;
                    continue;
                }
                ++arrived;
                arrivalSum += c->arrivedAt;
                walkedSum += c->walked;
                turnedSum += c->turned;
            }
        }
    }
    state.counters["agents"] = agents;
    state.counters["arrived"] = arrived;
    state.counters["stalled_near_goal"] = nearGoal;
    state.counters["mean_arrival_s"] = arrived ? arrivalSum / arrived : 0.0;
    state.counters["mean_walked_m"] = arrived ? walkedSum / arrived : 0.0;
    state.counters["mean_turned_deg"] = arrived ? turnedSum / arrived : 0.0;
    state.counters["us_per_frame"] = micros / static_cast<double>(frames);
}

}  // namespace

#define CORRIDOR_ROWS(label, quality)                                        \
    BENCHMARK_CAPTURE(BM_CorridorCrossing, queue_##label, quality, false)    \
        ->Iterations(1)                                                      \
        ->Unit(benchmark::kMillisecond);                                     \
    BENCHMARK_CAPTURE(BM_CorridorCrossing, both_ways_##label, quality, true) \
        ->Iterations(1)                                                      \
        ->Unit(benchmark::kMillisecond)
CORRIDOR_ROWS(none, AvoidanceQuality::None);
CORRIDOR_ROWS(low, AvoidanceQuality::Low);
CORRIDOR_ROWS(medium, AvoidanceQuality::Medium);
CORRIDOR_ROWS(high, AvoidanceQuality::High);
