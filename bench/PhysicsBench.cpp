// Physics on the shared benchmark floor: the library alone (BM_RawBox2D) and the
// same scenario through the engine's components (BM_Physics). Each iteration
// builds the floor, runs the warm-up frames untimed, then times the frames and
// reports microseconds per frame in the "us_per_frame" counter.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "bench/PhysicsFloor.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a hand-written game on the library would do: record sensor begin/end
// pairs during the step, handle them after it.
class RawSensorListener final : public b2ContactListener {
public:
    struct Pair {
        bool began;
        b2Fixture* a;
        b2Fixture* b;
    };
    std::vector<Pair> pairs;

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

private:
    // Runs inside _world.Step, while Box2D has the world locked, so it just stores the pair and
    // leaves the handling to Frame. One sensor in the pair is enough: an agent in a room is
    // recorded, while an agent touching a wall or another agent's circle is dropped.
    void Record(b2Contact* contact, bool began) {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (a->IsSensor() || b->IsSensor())
            pairs.push_back({began, a, b});
    }
};

class RawFloor {
public:
    // Gravity is zero because the plane is seen from above: Box2D's y axis carries the floor's z
    // here, in the start positions, the boxes and the velocities alike.
    explicit RawFloor(int agentCount) : _world(b2Vec2(0.0f, 0.0f)), _walk(agentCount) {
        using namespace PhysicsFloor;
        _world.SetContactListener(&_listener);
        for (int i = 0; i < kWallCount; ++i)
            AddStaticBox(Wall(i), false);
        for (int row = 0; row < kRoomRows; ++row) {
            for (int column = 0; column < kRoomColumns; ++column)
                AddStaticBox(Room(column, row), true);
        }
        // Count() is agentCount + 1. With 25 agents the indices run from 0 to 25, and index 25 is
        // the avatar, which gets the larger circle and the sensor ring.
        for (int i = 0; i < _walk.Count(); ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(_walk.StartX(i), _walk.StartZ(i));
            def.fixedRotation = true;
            // Box2D skips sleeping bodies, so allowing sleep could make a frame cheaper whenever
            // walkers are held up.
            def.allowSleep = false;
            b2Body* body = _world.CreateBody(&def);
            const bool avatar = i == agentCount;
            b2CircleShape circle;
            circle.m_radius = avatar ? kAvatarRadius : kAgentRadius;
            // The fixture clones the shape, so the local circle may go out of scope. The density
            // only yields a provisional mass that SetMassData replaces below.
            body->CreateFixture(&circle, 1.0f);
            if (avatar) {
                b2CircleShape ring;
                ring.m_radius = kAvatarSensorRadius;
                b2FixtureDef ringDef;
                ringDef.shape = &ring;
                ringDef.isSensor = true;
                body->CreateFixture(&ringDef);
            }
            // The engine's default Rigidbody mass, so both runs simulate the same.
            b2MassData mass;
            mass.mass = 1.0f;
            mass.center.SetZero();
            mass.I = 0.0f;
            // Has to follow the circle fixture, because creating a fixture with a positive density
            // recomputes the body's mass from its area. The zero inertia goes with fixedRotation,
            // so collisions push a walker but never spin it.
            body->SetMassData(&mass);
            _bodies.push_back(body);
        }
    }

    // Out of line in both floors, so profilers can find the frame.
    [[gnu::noinline]] void Frame() {
        // Velocities are set from the positions the previous step left, then the step moves the
        // bodies. All walkers draw their turns from one random generator, so the order of these
        // calls decides who gets which heading; here it is index order.
        for (int i = 0; i < static_cast<int>(_bodies.size()); ++i) {
            b2Body* body = _bodies[static_cast<std::size_t>(i)];
            const b2Vec2 position = body->GetPosition();
            float vx = 0.0f, vz = 0.0f;
            _walk.Velocity(i, position.x, position.y, vx, vz);
            body->SetLinearVelocity(b2Vec2(vx, vz));
        }
        // Eight velocity and three position iterations of the solver. Changing them alters both
        // the cost and the path the bodies take, and so position_sum.
        _world.Step(PhysicsFloor::kFrameSeconds, 8, 3);
        for (const RawSensorListener::Pair& pair : _listener.pairs) {
            // Keeps the number of overlaps open at the moment, not a running total: three begins
            // and one end leave 2.
            _events += pair.began ? 1 : -1;
            benchmark::DoNotOptimize(pair.a->GetUserData().pointer);
        }
        // Without this the next frame would count the same pairs again. The vector keeps its
        // capacity, so later frames rarely allocate.
        _listener.pairs.clear();
    }

    long Events() const { return _events; }
    // The weight of 2 tells the axes apart: a body at (1, 2) adds 5, one at (2, 1) adds 4.
    // EngineFloor uses the same formula, so that the two sums can be compared.
    double PositionSum() const {
        double sum = 0.0;
        for (const b2Body* body : _bodies)
            sum += body->GetPosition().x + 2.0 * body->GetPosition().y;
        return sum;
    }

private:
    // A b2BodyDef is static unless told otherwise, so walls and rooms never move. SetAsBox takes
    // half extents, which is how PhysicsFloor::Box stores them.
    void AddStaticBox(const PhysicsFloor::Box& box, bool sensor) {
        b2BodyDef def;
        def.position.Set(box.centreX, box.centreZ);
        b2Body* body = _world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(box.halfX, box.halfZ);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = sensor;
        body->CreateFixture(&fixture);
    }

    b2World _world;
    RawSensorListener _listener;
    PhysicsFloor::RandomWalk _walk;
    // Borrowed pointers; the world owns the bodies and frees them with itself. Index i here is
    // walker i in _walk.
    std::vector<b2Body*> _bodies;
    long _events = 0;
};

// The same floor as scene objects with the engine's components. Each frame is
// what the World's fixed step does: FixedUpdate (the walkers set velocities),
// then the physics module's step with its trigger calls.
class Walker final : public Velmor::Component {
public:
    Walker(PhysicsFloor::RandomWalk& walk, int index) : _walk(walk), _index(index) {}

    // FixedUpdate uses _body without a null check, so the object must already have its Rigidbody
    // when this runs. EngineFloor adds it before the Walker and inside the batch.
    void Awake() override { _body = GetComponent<Velmor::Rigidbody>(); }
    void FixedUpdate() override {
        // Feeds the transform's position back into the walk, where RawFloor reads the body's. The
        // walk turns a walker round near the edge based on this value, so a stale position would
        // change its path.
        const Velmor::Vector3 position = GetTransform().Position();
        float vx = 0.0f, vz = 0.0f;
        _walk.Velocity(_index, position.x, position.z, vx, vz);
        _body->SetVelocity({vx, 0.0f, vz});
    }
    void OnTriggerEnter(Velmor::Collider& /*other*/) override { ++events; }
    void OnTriggerExit(Velmor::Collider& /*other*/) override { --events; }

    long events = 0;

private:
    PhysicsFloor::RandomWalk& _walk;
    int _index;
    Velmor::Rigidbody* _body = nullptr;
};

class EngineFloor {
public:
    // Members are built in declaration order, and the order matters: the world takes the store,
    // and the physics reference comes from a module added to that world.
    explicit EngineFloor(int agentCount)
        : _world(_store, PhysicsFloor::kSeed),
          _physics(_world.AddModule<Velmor::PhysicsModule>()),
          _walk(agentCount) {
        using namespace PhysicsFloor;
        Velmor::Scene& scene = _world.GetScene();
        // As a scene file loads: authored values first, then the components wake.
        scene.BeginBatch();
        for (int i = 0; i < kWallCount; ++i)
            AddBox(scene, "Wall", Wall(i), kWallHeight, false);
        for (int row = 0; row < kRoomRows; ++row) {
            for (int column = 0; column < kRoomColumns; ++column)
                AddBox(scene, "Room", Room(column, row), kRoomHeight, true);
        }
        for (int i = 0; i < _walk.Count(); ++i) {
            const bool avatar = i == agentCount;
            Velmor::GameObject& object = scene.CreateObject(avatar ? "Avatar" : "Agent");
            object.GetTransform().SetPosition({_walk.StartX(i), 0.0f, _walk.StartZ(i)});
            object.AddComponent<Velmor::Rigidbody>();
            object.AddComponent<Velmor::CircleCollider>().SetRadius(avatar ? kAvatarRadius
                                                                           : kAgentRadius);
            if (avatar) {
                auto& ring = object.AddComponent<Velmor::CircleCollider>();
                ring.SetRadius(kAvatarSensorRadius);
                ring.SetTrigger(true);
            }
            // The walkers share _walk by reference and keep their own index. The vector only
            // borrows them for adding up events and positions later.
            _walkers.push_back(&object.AddComponent<Walker>(_walk, i));
        }
        scene.EndBatch();
        _world.SceneLoaded();
    }

    // Out of line in both floors, so profilers can find the frame.
    [[gnu::noinline]] void Frame() {
        // Calls the parts of the fixed step directly instead of World::Frame, so one call here
        // advances exactly one kFrameSeconds, as in RawFloor. RunFixedUpdate has to come before
        // FixedStep, or the step would move the bodies with the previous frame's velocities.
        Velmor::Scene& scene = _world.GetScene();
        scene.RunStarts();
        scene.RunFixedUpdate();
        _physics.FixedStep(PhysicsFloor::kFrameSeconds);
    }

    long Events() const {
        long total = 0;
        for (const Walker* walker : _walkers)
            total += walker->events;
        return total;
    }
    double PositionSum() const {
        double sum = 0.0;
        for (const Walker* walker : _walkers) {
            const Velmor::Vector3 p = walker->GetTransform().Position();
            sum += p.x + 2.0 * p.z;
        }
        return sum;
    }

private:
    // Turns the flat box into a solid one standing on y = 0: a height of 3 puts the centre at 1.5.
    // SetSize takes full lengths, so the half extents are doubled. No Rigidbody is added, as these
    // boxes are not meant to move.
    static void AddBox(Velmor::Scene& scene, const char* name, const PhysicsFloor::Box& box,
                       float height, bool trigger) {
        Velmor::GameObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition({box.centreX, height / 2.0f, box.centreZ});
        auto& collider = object.AddComponent<Velmor::BoxCollider>();
        collider.SetSize({box.halfX * 2.0f, height, box.halfZ * 2.0f});
        collider.SetTrigger(trigger);
    }

    Velmor::MemoryKeyValueStore _store;
    Velmor::World _world;
    Velmor::PhysicsModule& _physics;
    PhysicsFloor::RandomWalk _walk;
    std::vector<Walker*> _walkers;
};

// Runs one floor type through the warm-up and timed frames per iteration.
template <class Floor>
void RunFloor(benchmark::State& state) {
    // The argument counts agents only; the floor simulates one body more, the avatar.
    const int agentCount = static_cast<int>(state.range(0));
    double timedMicros = 0.0;
    long timedFrames = 0;
    double positionSum = 0.0;
    for (auto _ : state) {
        // A fresh floor from the same seed every time, so each iteration repeats the same walk
        // instead of continuing the last one.
        Floor floor(agentCount);
        // Overlaps present at the start positions begin in these frames, which keeps that burst of
        // events out of the timing.
        for (int f = 0; f < PhysicsFloor::kWarmupFrames; ++f)
            floor.Frame();
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < PhysicsFloor::kTimedFrames; ++f)
            floor.Frame();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        // Expects seconds, and counts only because the benchmarks are registered with
        // UseManualTime.
        state.SetIterationTime(elapsed.count());
        timedMicros += elapsed.count() * 1e6;
        timedFrames += PhysicsFloor::kTimedFrames;
        benchmark::DoNotOptimize(floor.Events());
        positionSum = floor.PositionSum();
    }
    // An average over all iterations: 10 iterations of 500 frames taking 2.5 s in total would give
    // 2,500,000 / 5,000 = 500.
    state.counters["us_per_frame"] = timedMicros / static_cast<double>(timedFrames);
    // Equal for both floors at the same N when they simulate the same.
    state.counters["position_sum"] = positionSum;
}

void BM_RawBox2D(benchmark::State& state) {
    RunFloor<RawFloor>(state);
}
void BM_Physics(benchmark::State& state) {
    RunFloor<EngineFloor>(state);
}

}  // namespace

// Without UseManualTime the reported time would include building the floor and the warm-up. Keep
// the arguments equal to those of BM_Physics, since position_sum can be compared only at the same
// agent count.
BENCHMARK(BM_RawBox2D)
    ->Arg(25)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Physics)->Arg(25)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
