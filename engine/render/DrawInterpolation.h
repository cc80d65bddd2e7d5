#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Velmor {

class GameObject;

// Draws what moves in fixed steps between its last two steps. Physics moves
// dynamic bodies, and the game may move a camera, only in fixed steps (50 a
// second) while the window draws at its own rate; drawn where they stand they
// would hold still in about one frame of six. For every dynamic Rigidbody and
// every Camera this keeps the world pose before and after the last fixed step;
// Apply puts each at the pose interpolated by the share of a step game time
// has run past that step, and Restore puts everything back exactly (values and
// transform versions), so only the picture sees the drawn poses. An object
// moved outside the fixed steps since (a teleport in Update, a new parent) is
// drawn where it is. The set of tracked objects is found again every
// kRefreshSteps steps (a scene-wide search costs more than a step), so a
// body made since is drawn where it stands until then. The window adds this
// module; headless runs have none. Main thread only.
class DrawInterpolation final : public WorldModule {
public:
    static constexpr int kRefreshSteps = 25;

    explicit DrawInterpolation(World& world) : _world(world) {}

    void BeforeFixedStep() override;
    void FixedStep(float fixedDeltaSeconds) override;
    void OnSceneUnloading(Scene& scene) override;

    // Puts the tracked objects at their drawn pose for `fraction` of a step
    // past the last one ([0, 1], Time::FixedStepFraction). Restore before
    // the next frame runs; Apply twice without Restore is a bug.
    void Apply(float fraction);
    void Restore();

    struct Track {
        Ref<GameObject> object;
        Vector3 fromPosition{0.0f};
        Quaternion fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 toPosition{0.0f};
        Quaternion toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // What the last fixed step recorded, in finding order.
    const std::vector<Track>& Tracks() const { return _tracks; }

private:
    World& _world;
    std::vector<Track> _tracks;
    bool _stepped = false;  // the tracks' "to" poses are recorded
    int _stepsToRefresh = 0;
    std::vector<std::pair<Transform*, Transform::SavedPose>> _saved;
};

}  // namespace Velmor
