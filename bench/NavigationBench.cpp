// Navigation on the shared benchmark floor: DetourCrowd alone (BM_RawCrowd) and
// the same scenario through the engine's agent components (BM_Agents). Each
// iteration starts from the same seed, runs the warm-up frames untimed, then
// times the frames and reports microseconds per frame in "us_per_frame".

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/BenchFloor.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// The defaults are the benchmark's Recast numbers; spelled out so a change of
// the engine's defaults cannot move the benchmark.
Velmor::NavMeshBuildSettings FloorSettings() {
    Velmor::NavMeshBuildSettings s;
    s.cellSize = 0.2f;
    s.cellHeight = 0.2f;
    s.agentHeight = BenchFloor::kAgentHeight;
    s.agentRadius = BenchFloor::kAgentRadius;
    s.agentMaxClimb = 0.8f;
    s.agentMaxSlope = 45.0f;
    s.regionMinSize = 8;
    s.regionMergeSize = 20;
    s.edgeMaxLength = 12.0f;
    s.edgeMaxError = 1.3f;
    s.vertsPerPoly = 6;
    s.detailSampleDistance = 6.0f;
    s.detailSampleMaxError = 1.0f;
    return s;
}

Velmor::NavMeshBuildInput FloorInput() {
    Velmor::NavMeshBuildInput input;
    const BenchFloor::Box slab = BenchFloor::Slab();
    input.floors.push_back(Velmor::NavMeshBox::FromMinMax(slab.min, slab.max));
    for (const BenchFloor::Box& wall : BenchFloor::Walls())
        input.obstacles.push_back(Velmor::NavMeshBox::FromMinMax(wall.min, wall.max));
    return input;
}

Velmor::NavMesh& FloorMesh() {
    static std::unique_ptr<Velmor::NavMesh> mesh = [] {
        Velmor::NavMeshBuildResult result =
            Velmor::NavMeshBuilder::Build(FloorInput(), FloorSettings());
        if (!result) {
            std::fprintf(stderr, "benchmark floor: %s\n", result.message.c_str());
            std::abort();
        }
        return std::move(result.navMesh);
    }();
    return *mesh;
}

// Detour wants a plain function for its random points.
BenchFloor::Random* gRandom = nullptr;
float RawUniform01() {
    return gRandom->Next01();
}

class RawCrowdScenario {
public:
    explicit RawCrowdScenario(int agentCount) : _mesh(FloorMesh()), _random(BenchFloor::kSeed) {
        gRandom = &_random;
        _crowd = dtAllocCrowd();
        _crowd->init(agentCount, BenchFloor::kAgentRadius, _mesh.Detour());
        dtCrowdAgentParams params{};
        params.radius = BenchFloor::kAgentRadius;
        params.height = BenchFloor::kAgentHeight;
        params.maxAcceleration = BenchFloor::kAgentAcceleration;
        params.maxSpeed = BenchFloor::kAgentSpeed;
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                             DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        params.obstacleAvoidanceType = BenchFloor::kAvoidanceType;
        for (int i = 0; i < agentCount; ++i) {
            dtPolyRef ref = 0;
            float pos[3];
            _mesh.Query()->findRandomPoint(&_mesh.Filter(), &RawUniform01, &ref, pos);
            _crowd->addAgent(pos, &params);
        }
        for (int i = 0; i < agentCount; ++i)
            NewDestination(i);
    }
    ~RawCrowdScenario() {
        dtFreeCrowd(_crowd);
        gRandom = nullptr;
    }

    void Frame() {
        _crowd->update(BenchFloor::kFrameSeconds, nullptr);
        for (int i = 0; i < _crowd->getAgentCount(); ++i) {
            if (Arrived(*_crowd->getAgent(i)))
                NewDestination(i);
        }
    }

private:
    // The engine's arrival rule, written against the library: the end of the
    // path is among the steering corners and no further than the tolerance.
    static bool Arrived(const dtCrowdAgent& agent) {
        if (agent.targetState != DT_CROWDAGENT_TARGET_VALID)
            return false;
        const int n = agent.ncorners;
        if (n == 0)
            return dtVdist(agent.npos, agent.corridor.getTarget()) <=
                   Velmor::Crowd::kArrivalTolerance;
        if (!(agent.cornerFlags[n - 1] & DT_STRAIGHTPATH_END))
            return false;
        float ahead = dtVdist(agent.npos, agent.cornerVerts);
        for (int i = 1; i < n; ++i)
            ahead += dtVdist(&agent.cornerVerts[(i - 1) * 3], &agent.cornerVerts[i * 3]);
        return ahead <= Velmor::Crowd::kArrivalTolerance;
    }

    void NewDestination(int i) {
        dtPolyRef ref = 0;
        float pos[3];
        _mesh.Query()->findRandomPoint(&_mesh.Filter(), &RawUniform01, &ref, pos);
        _crowd->requestMoveTarget(i, ref, pos);
    }

    Velmor::NavMesh& _mesh;
    BenchFloor::Random _random;
    dtCrowd* _crowd = nullptr;
};

// What gameplay code does with an agent: a new destination once it reads 0.
class Wanderer final : public Velmor::Component {
public:
    Wanderer(const Velmor::NavMesh& mesh, BenchFloor::Random& random)
        : _mesh(mesh), _random(random) {}

    void Start() override { _agent = GetComponent<Velmor::NavMeshAgent>(); }
    void Update() override {
        if (_agent->RemainingDistance() > 0.0f)
            return;
        if (auto point = _mesh.RandomPoint([this] { return _random.Next01(); }))
            _agent->SetDestination(*point);
    }

private:
    const Velmor::NavMesh& _mesh;
    BenchFloor::Random& _random;
    Velmor::NavMeshAgent* _agent = nullptr;
};

// The floor as a scene: a surface, the walls as obstacles, and N agent objects
// each with a NavMeshAgent and a Wanderer, in a world with the navigation module.
class AgentsScenario {
public:
    explicit AgentsScenario(int agentCount)
        : _world(_store, BenchFloor::kSeed), _random(BenchFloor::kSeed) {
        Velmor::NavigationModule::Settings settings;
        settings.initialCapacity = agentCount;
        _world.AddModule<Velmor::NavigationModule>(settings);
        Velmor::Scene& scene = _world.ResetScene("BenchFloor");
        AddBox<Velmor::NavMeshSurface>(scene, "Floor", BenchFloor::Slab());
        for (const BenchFloor::Box& wall : BenchFloor::Walls())
            AddBox<Velmor::NavMeshObstacle>(scene, "Wall", wall);
        _world.SceneLoaded();
        const Velmor::NavMesh* mesh = _world.GetModule<Velmor::NavigationModule>()->Mesh();
        if (!mesh) {
            std::fprintf(stderr, "benchmark floor scene: %s\n",
                         _world.GetModule<Velmor::NavigationModule>()->LastBuild().message.c_str());
            std::abort();
        }
        for (int i = 0; i < agentCount; ++i) {
            const auto start = mesh->RandomPoint([this] { return _random.Next01(); });
            Velmor::GameObject& go = scene.CreateObject("Agent");
            go.GetTransform().SetPosition(*start);
            Velmor::NavMeshAgent& agent = go.AddComponent<Velmor::NavMeshAgent>();
            agent.SetSpeed(BenchFloor::kAgentSpeed);
            agent.SetAcceleration(BenchFloor::kAgentAcceleration);
            go.AddComponent<Wanderer>(*mesh, _random);
        }
    }

    void Frame() {
        _world.Frame(BenchFloor::kFrameSeconds);
        _world.EndFrame();
    }

private:
    template <class T>
    static void AddBox(Velmor::Scene& scene, const char* name, const BenchFloor::Box& box) {
        Velmor::GameObject& go = scene.CreateObject(name);
        // Centre and size as the raw benchmark's boxes compute them, so both meshes match.
        go.GetTransform().SetPosition((box.min + box.max) * 0.5f);
        T& volume = go.AddComponent<T>();
        volume.SetCenter(Velmor::Vector3(0.0f));
        volume.SetSize(box.max - box.min);
    }

    Velmor::MemoryKeyValueStore _store;
    Velmor::World _world;
    BenchFloor::Random _random;
};

template <class Scenario>
void RunFrames(benchmark::State& state) {
    const int agentCount = static_cast<int>(state.range(0));
    double totalMicros = 0.0;
    for (auto _ : state) {
        Scenario scenario(agentCount);
        for (int f = 0; f < BenchFloor::kWarmupFrames; ++f)
            scenario.Frame();
        const auto start = Clock::now();
        for (int f = 0; f < BenchFloor::kTimedFrames; ++f)
            scenario.Frame();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        totalMicros += elapsed.count() * 1e6;
    }
    state.counters["us_per_frame"] = benchmark::Counter(totalMicros / BenchFloor::kTimedFrames,
                                                        benchmark::Counter::kAvgIterations);
}

// Start-up cost of the walkable mesh for the whole floor.
void BM_BuildFloorMesh(benchmark::State& state) {
    const Velmor::NavMeshBuildInput input = FloorInput();
    const Velmor::NavMeshBuildSettings settings = FloorSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Velmor::NavMeshBuilder::Build(input, settings));
    }
}

void BM_RawCrowd(benchmark::State& state) {
    RunFrames<RawCrowdScenario>(state);
}
void BM_Agents(benchmark::State& state) {
    RunFrames<AgentsScenario>(state);
}

}  // namespace

BENCHMARK(BM_BuildFloorMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCrowd)
    ->Arg(25)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Agents)->Arg(25)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
