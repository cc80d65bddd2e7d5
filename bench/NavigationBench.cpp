// Navigation on the shared benchmark floor: DetourCrowd alone (BM_RawCrowd) and
// the same scenario through the engine's agent components (BM_Agents). Each
// iteration starts from the same seed, runs the warm-up frames untimed, then
// times the frames and reports microseconds per frame in "us_per_frame".
//
// Rows: "high" (the library's default avoidance), "low" and "medium" (fewer
// velocity samples), and "off_triggers": no avoidance, each agent a kinematic body
// whose circle meets the floor's 50 room triggers, with Box2D on the raw side;
// that is the work of an engine that only follows paths and reports triggers.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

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
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {

using Clock = std::chrono::steady_clock;
using Velmor::AvoidanceQuality;

// Selects one benchmark row for both scenarios: the avoidance quality and whether the room
// triggers take part. The default members make an empty initializer the "high" row.
struct Setup {
    AvoidanceQuality avoidance = AvoidanceQuality::High;
    bool triggers = false;
};

// The engine's fixed step, which the raw floor's Box2D steps follow.
constexpr float kFixedSeconds = 0.02f;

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

// Same slab and walls that AgentsScenario adds as components, here handed straight to the builder:
// the slab is walkable ground, each wall an obstacle.
Velmor::NavMeshBuildInput FloorInput() {
    Velmor::NavMeshBuildInput input;
    const BenchFloor::Box slab = BenchFloor::Slab();
    input.floors.push_back(Velmor::NavMeshBox::FromMinMax(slab.min, slab.max));
    for (const BenchFloor::Box& wall : BenchFloor::Walls())
        input.obstacles.push_back(Velmor::NavMeshBox::FromMinMax(wall.min, wall.max));
    return input;
}

// Builds the mesh on the first call and keeps it for the rest of the run, so raw scenarios share
// one mesh and only the first pays for it. A failed build ends the program, so callers get a
// reference without having to check.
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
// Needs gRandom set. RawCrowdScenario points it at its own generator and clears it on destruction,
// so two raw scenarios must not be alive at the same time.
float RawUniform01() {
    return gRandom->Next01();
}

// Room triggers and agent bodies as a hand-written game on Box2D would make
// them: static sensor boxes, and a heavy dynamic circle per agent put where the
// crowd moved it before each step, touching only the sensors.
class RawTriggers : public b2ContactListener {
public:
    // The world keeps a pointer to this object as its listener, so the object must stay at one
    // address. Gravity is zero because the plane is the floor seen from above.
    explicit RawTriggers(int agentCount) : _world(b2Vec2(0.0f, 0.0f)) {
        _world.SetContactListener(this);
        for (int row = 0; row < BenchFloor::kRoomRows; ++row) {
            for (int column = 0; column < BenchFloor::kRoomColumns; ++column) {
                b2BodyDef def;
                // The floor's x and z become Box2D's x and y; Step maps the agents the same way.
                def.position.Set(BenchFloor::RoomCentreX(column), BenchFloor::RoomCentreZ(row));
                b2PolygonShape box;
                // SetAsBox takes half extents, hence the division: a room 4 wide would pass 2.
                box.SetAsBox(BenchFloor::kRoomSize / 2.0f, BenchFloor::kRoomSize / 2.0f);
                b2FixtureDef fixture;
                fixture.shape = &box;
                fixture.isSensor = true;
                fixture.filter.categoryBits = kSensor;
                // Box2D clones the shape and copies the definitions, so these locals may go out of
                // scope after the call.
                _world.CreateBody(&def)->CreateFixture(&fixture);
            }
        }
        for (int i = 0; i < agentCount; ++i) {
            b2BodyDef def;
            // Box2D makes no contact between a static and a kinematic body, so the agents have to
            // be dynamic for the static sensors to notice them.
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            // With its velocity zeroed before each step a body would soon fall asleep, and
            // contacts between a sleeping and a static body are no longer updated.
            def.allowSleep = false;
            b2Body* body = _world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = BenchFloor::kAgentRadius;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.filter.categoryBits = kAgent;
            // Agents accept only sensors. Box2D requires both fixtures' masks to agree, so two
            // agents never form a contact, while a sensor's default mask lets agents in.
            fixture.filter.maskBits = kSensor;
            body->CreateFixture(&fixture);
            b2MassData mass{1.0e6f, b2Vec2(0.0f, 0.0f), 0.0f};
            body->SetMassData(&mass);
            _bodies.push_back(body);
        }
    }

    // Body i mirrors crowd agent i. Contacts are refreshed inside the world step, so the events
    // belong to the positions copied just before it.
    void Step(dtCrowd& crowd) {
        for (int i = 0; i < static_cast<int>(_bodies.size()); ++i) {
            // Detour positions are x, y, z with y up; the height p[1] is dropped.
            const float* p = crowd.getAgent(i)->npos;
            _bodies[static_cast<std::size_t>(i)]->SetTransform(b2Vec2(p[0], p[2]), 0.0f);
            // Keeps the solver from carrying the body away from the place the crowd gave it.
            _bodies[static_cast<std::size_t>(i)]->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        }
        _world.Step(kFixedSeconds, 8, 3);
        // Handled after the step because Box2D locks the world during contact callbacks, as a game
        // that reacts to triggers would have to do.
        for (const auto& [began, fixture] : _pairs) {
            events += began ? 1 : -1;
            // Stands in for looking up the object behind the fixture and keeps the compiler from
            // dropping the read.
            benchmark::DoNotOptimize(fixture->GetUserData().pointer);
        }
        // Clearing keeps the vector's capacity, so later steps can queue events without allocating
        // again.
        _pairs.clear();
    }

    void BeginContact(b2Contact* contact) override {
        // Box2D orders a polygon and circle contact with the polygon first, so fixture A is the
        // room's sensor.
        _pairs.emplace_back(true, contact->GetFixtureA());
    }
    void EndContact(b2Contact* contact) override {
        _pairs.emplace_back(false, contact->GetFixtureA());
    }

    // Entries minus exits, so it is the number of agent and room overlaps right now: two agents
    // entering and one leaving again gives 1.
    long events = 0;

private:
    static constexpr std::uint16_t kAgent = 0x0004;
    static constexpr std::uint16_t kSensor = 0x0008;
    b2World _world;
    // Owned by _world; the index is the agent's index in the crowd.
    std::vector<b2Body*> _bodies;
    std::vector<std::pair<bool, b2Fixture*>> _pairs;
};

// The scenario written directly against DetourCrowd. The constructor fills the crowd and gives
// each agent a first destination; Frame then steps triggers, replaces reached destinations and
// updates the crowd.
class RawCrowdScenario {
public:
    RawCrowdScenario(int agentCount, Setup setup) : _mesh(FloorMesh()), _random(BenchFloor::kSeed) {
        // Must come before the first findRandomPoint, which draws through RawUniform01.
        gRandom = &_random;
        _crowd = dtAllocCrowd();
        _crowd->init(agentCount, BenchFloor::kAgentRadius, _mesh.Detour());
        if (setup.triggers)
            _triggers = std::make_unique<RawTriggers>(agentCount);
        // Zeroed first, so fields not set below, such as the separation weight, stay 0.
        dtCrowdAgentParams params{};
        params.radius = BenchFloor::kAgentRadius;
        params.height = BenchFloor::kAgentHeight;
        params.maxAcceleration = BenchFloor::kAgentAcceleration;
        params.maxSpeed = BenchFloor::kAgentSpeed;
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.updateFlags =
            DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        params.obstacleAvoidanceType = BenchFloor::kAvoidanceType;
        // Without this flag the crowd skips velocity sampling altogether; that is what the None
        // row measures.
        if (setup.avoidance != AvoidanceQuality::None)
            params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        if (setup.avoidance != AvoidanceQuality::High) {
            const Velmor::Crowd::AvoidanceSampling sampling =
                Velmor::Crowd::Sampling(setup.avoidance);
            // A copy of the parameters the High row uses, so the rows differ only in the three
            // sample counts and not in weights or horizon.
            dtObstacleAvoidanceParams avoidance =
                *_crowd->getObstacleAvoidanceParams(BenchFloor::kAvoidanceType);
            avoidance.adaptiveDivs = static_cast<unsigned char>(sampling.divisions);
            avoidance.adaptiveRings = static_cast<unsigned char>(sampling.rings);
            avoidance.adaptiveDepth = static_cast<unsigned char>(sampling.depth);
            _crowd->setObstacleAvoidanceParams(kOtherAvoidanceSlot, &avoidance);
            params.obstacleAvoidanceType = kOtherAvoidanceSlot;
        }
        for (int i = 0; i < agentCount; ++i) {
            dtPolyRef ref = 0;
            float pos[3];
            _mesh.Query()->findRandomPoint(&_mesh.Filter(), &RawUniform01, &ref, pos);
            _crowd->addAgent(pos, &params);
        }
        // A second loop, so all start points are drawn from the random stream before any
        // destination. AgentsScenario draws in that order too, since its wanderers pick goals only
        // in Update.
        for (int i = 0; i < agentCount; ++i)
            NewDestination(i);
    }
    ~RawCrowdScenario() {
        dtFreeCrowd(_crowd);
        gRandom = nullptr;
    }

    // In the engine's frame order: fixed steps for the elapsed time, then the
    // game's reaction to arrivals, then the crowd.
    void Frame() {
        // Steps run on accumulated time. With frames of 0.05 s, the first runs two steps and
        // leaves 0.01 s, the second runs three. The 1e-7 stops rounding from pushing a due step
        // into the next frame.
        if (_triggers) {
            _fixedAccumulator += BenchFloor::kFrameSeconds;
            while (_fixedAccumulator + 1e-7 >= kFixedSeconds) {
                _fixedAccumulator -= kFixedSeconds;
                _triggers->Step(*_crowd);
            }
        }
        // Arrival is judged on the corners left by the previous update; a destination requested
        // here is picked up by the update below.
        for (int i = 0; i < _crowd->getAgentCount(); ++i) {
            if (Arrived(*_crowd->getAgent(i)))
                NewDestination(i);
        }
        _crowd->update(BenchFloor::kFrameSeconds, nullptr);
    }
    long TriggerEvents() const { return _triggers ? _triggers->events : 0; }

private:
    static constexpr int kOtherAvoidanceSlot = 1;

    // The engine's arrival rule, written against the library: the end of the
    // path is among the steering corners and no further than the tolerance.
    static bool Arrived(const dtCrowdAgent& agent) {
        // A fresh request is not valid until the crowd has planned for it, so an agent still
        // waiting for its path does not count as arrived.
        if (agent.targetState != DT_CROWDAGENT_TARGET_VALID)
            return false;
        const int n = agent.ncorners;
        // Detour drops corners that lie almost under the agent, so an empty list can mean it
        // stands at the target; the distance is then measured directly.
        if (n == 0)
            return dtVdist(agent.npos, agent.corridor.getTarget()) <=
                   Velmor::Crowd::kArrivalTolerance;
        // The crowd keeps only the next few corners. If the last one is not the path's end, more
        // path follows and the sum below would be too short.
        if (!(agent.cornerFlags[n - 1] & DT_STRAIGHTPATH_END))
            return false;
        // Length along the corners, not the straight line: legs of 2, 3 and 1 m give 6 m. Each
        // corner takes three floats in cornerVerts.
        float ahead = dtVdist(agent.npos, agent.cornerVerts);
        for (int i = 1; i < n; ++i)
            ahead += dtVdist(&agent.cornerVerts[(i - 1) * 3], &agent.cornerVerts[i * 3]);
        return ahead <= Velmor::Crowd::kArrivalTolerance;
    }

    void NewDestination(int i) {
        dtPolyRef ref = 0;
        float pos[3];
        _mesh.Query()->findRandomPoint(&_mesh.Filter(), &RawUniform01, &ref, pos);
        // Only files the request; the path search happens in the crowd's update and so counts
        // toward the frame time.
        _crowd->requestMoveTarget(i, ref, pos);
    }

    Velmor::NavMesh& _mesh;
    // Seeded anew for each scenario, so every iteration replays the same draws.
    BenchFloor::Random _random;
    dtCrowd* _crowd = nullptr;
    std::unique_ptr<RawTriggers> _triggers;
    double _fixedAccumulator = 0.0;
};

// What gameplay code does with an agent: a new destination once it reads 0.
class Wanderer final : public Velmor::Component {
public:
    // All wanderers share one generator, so the order in which they update decides who gets which
    // point.
    Wanderer(const Velmor::NavMesh& mesh, BenchFloor::Random& random)
        : _mesh(mesh), _random(random) {}

    void Start() override { _agent = GetComponent<Velmor::NavMeshAgent>(); }
    void Update() override {
        // Nothing else hands out a first destination, so this check also sets the agent going.
        if (_agent->RemainingDistance() > 0.0f)
            return;
        // If no point is found the agent keeps its state and tries again next frame.
        if (auto point = _mesh.RandomPoint([this] { return _random.Next01(); }))
            _agent->SetDestination(*point);
    }
    void OnTriggerEnter(Velmor::Collider& /*other*/) override { ++events; }
    void OnTriggerExit(Velmor::Collider& /*other*/) override { --events; }

    long events = 0;

private:
    const Velmor::NavMesh& _mesh;
    BenchFloor::Random& _random;
    Velmor::NavMeshAgent* _agent = nullptr;
};

// The floor as a scene: a surface, the walls as obstacles, and N agent objects
// each with a NavMeshAgent and a Wanderer, in a world with the navigation module.
class AgentsScenario {
public:
    // Modules come first, then the static scene, then SceneLoaded, after which the mesh must
    // exist; agents follow last because their start points are drawn from it.
    AgentsScenario(int agentCount, Setup setup)
        : _world(_store, BenchFloor::kSeed), _random(BenchFloor::kSeed) {
        if (setup.triggers)
            _world.AddModule<Velmor::PhysicsModule>();
        Velmor::NavigationModule::Settings settings;
        settings.initialCapacity = agentCount;
        _world.AddModule<Velmor::NavigationModule>(settings);
        Velmor::Scene& scene = _world.ResetScene("BenchFloor");
        AddBox<Velmor::NavMeshSurface>(scene, "Floor", BenchFloor::Slab());
        for (const BenchFloor::Box& wall : BenchFloor::Walls())
            AddBox<Velmor::NavMeshObstacle>(scene, "Wall", wall);
        // The trigger flag sits in the loop condition, so rows without triggers create no rooms.
        for (int row = 0; setup.triggers && row < BenchFloor::kRoomRows; ++row) {
            for (int column = 0; column < BenchFloor::kRoomColumns; ++column) {
                Velmor::GameObject& room = scene.CreateObject("Room");
                room.GetTransform().SetPosition({BenchFloor::RoomCentreX(column),
                                                 BenchFloor::kRoomHeight / 2.0f,
                                                 BenchFloor::RoomCentreZ(row)});
                auto& box = room.AddComponent<Velmor::BoxCollider>();
                box.SetSize(
                    {BenchFloor::kRoomSize, BenchFloor::kRoomHeight, BenchFloor::kRoomSize});
                box.SetTrigger(true);
            }
        }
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
            agent.SetAvoidance(setup.avoidance);
            if (setup.triggers) {
                // Kinematic, so the agent's movement places the body and physics forces do not.
                go.AddComponent<Velmor::Rigidbody>().SetKinematic(true);
                go.AddComponent<Velmor::CircleCollider>().SetRadius(BenchFloor::kAgentRadius);
            }
            _wanderers.push_back(&go.AddComponent<Wanderer>(*mesh, _random));
        }
    }
    // Sums entries minus exits over all agents, which matches what RawTriggers counts in one
    // number.
    long TriggerEvents() const {
        long total = 0;
        for (const Wanderer* w : _wanderers)
            total += w->events;
        return total;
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
        // The object's position already is the box's centre, so the volume has no offset. A box
        // from (0, 0, 0) to (4, 2, 6) gets position (2, 1, 3) and size (4, 2, 6).
        volume.SetCenter(Velmor::Vector3(0.0f));
        volume.SetSize(box.max - box.min);
    }

    // Declared before _world, which takes it in its constructor; members are destroyed in reverse,
    // so the store outlives the world.
    Velmor::MemoryKeyValueStore _store;
    Velmor::World _world;
    BenchFloor::Random _random;
    std::vector<Wanderer*> _wanderers;
};

// Scenario needs a constructor taking agent count and Setup, plus Frame and TriggerEvents. A new
// one is built per iteration, so no state carries over.
template <class Scenario>
void RunFrames(benchmark::State& state, Setup setup) {
    const int agentCount = static_cast<int>(state.range(0));
    double totalMicros = 0.0;
    long events = 0;
    for (auto _ : state) {
        Scenario scenario(agentCount, setup);
        for (int f = 0; f < BenchFloor::kWarmupFrames; ++f)
            scenario.Frame();
        const auto start = Clock::now();
        for (int f = 0; f < BenchFloor::kTimedFrames; ++f)
            scenario.Frame();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        // Reports only the timed frames; construction and warm-up stay out. It takes effect
        // because the rows are registered with UseManualTime.
        state.SetIterationTime(elapsed.count());
        totalMicros += elapsed.count() * 1e6;
        // Overwritten each time, so the counter shows the last iteration and not a sum.
        events = scenario.TriggerEvents();
    }
    // kAvgIterations divides by the iteration count. Two iterations of 100 frames at 50 us total
    // 10000 us; divided by 100 and then by 2 that is 50.
    state.counters["us_per_frame"] = benchmark::Counter(totalMicros / BenchFloor::kTimedFrames,
                                                        benchmark::Counter::kAvgIterations);
    // Agents inside a room at the end; close between the raw and engine rows.
    if (setup.triggers)
        state.counters["inside_rooms"] = static_cast<double>(events);
}

// Start-up cost of the walkable mesh for the whole floor.
void BM_BuildFloorMesh(benchmark::State& state) {
    // Input and settings are prepared outside the loop, so only the build is timed.
    const Velmor::NavMeshBuildInput input = FloorInput();
    const Velmor::NavMeshBuildSettings settings = FloorSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Velmor::NavMeshBuilder::Build(input, settings));
    }
}

void BM_RawCrowd(benchmark::State& state, Setup setup) {
    RunFrames<RawCrowdScenario>(state, setup);
}
void BM_Agents(benchmark::State& state, Setup setup) {
    RunFrames<AgentsScenario>(state, setup);
}

const Setup kHigh{};
// Low and medium leave triggers off, so against the high row they differ in avoidance alone.
const Setup kLow{AvoidanceQuality::Low, false};
const Setup kMedium{AvoidanceQuality::Medium, false};
const Setup kOffWithTriggers{AvoidanceQuality::None, true};

}  // namespace

BENCHMARK(BM_BuildFloorMesh)->Unit(benchmark::kMillisecond);
// Registers one row at 25, 200 and 1000 agents. The label becomes part of the row's name, and the
// raw and engine rows below use the same labels so they can be compared pair by pair.
#define FLOOR_ROWS(name, label, setup)    \
    BENCHMARK_CAPTURE(name, label, setup) \
        ->Arg(25)                         \
        ->Arg(200)                        \
        ->Arg(1000)                       \
        ->UseManualTime()                 \
        ->Unit(benchmark::kMillisecond)
FLOOR_ROWS(BM_RawCrowd, high, kHigh);
FLOOR_ROWS(BM_Agents, high, kHigh);
FLOOR_ROWS(BM_RawCrowd, low, kLow);
FLOOR_ROWS(BM_Agents, low, kLow);
FLOOR_ROWS(BM_RawCrowd, medium, kMedium);
FLOOR_ROWS(BM_Agents, medium, kMedium);
FLOOR_ROWS(BM_RawCrowd, off_triggers, kOffWithTriggers);
FLOOR_ROWS(BM_Agents, off_triggers, kOffWithTriggers);
