/*
 * Records each tracked object's pose before and after a fixed step, then blends between the two
 * for drawing. A step runs BeforeFixedStep, then FixedStep; a drawn frame calls Apply, draws, then
 * calls Restore. The _stepped flag keeps Apply idle until both ends of a step are recorded.
 */
#include "engine/render/DrawInterpolation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace Velmor {

void DrawInterpolation::BeforeFixedStep() {
    _stepped = false;
    // The counter starts at 0, so the first step searches at once; the next search comes 25 steps
    // later.
    if (--_stepsToRefresh <= 0) {
        _stepsToRefresh = kRefreshSteps;
        _tracks.clear();
        Scene& scene = _world.GetScene();
        for (Rigidbody* body : scene.FindAll<Rigidbody>()) {
            if (body->Enabled() && !body->IsKinematic())
                _tracks.push_back({Ref<GameObject>(body->GetGameObject())});
        }
        for (Camera* camera : scene.FindAll<Camera>()) {
            if (camera->Enabled())
                _tracks.push_back({Ref<GameObject>(camera->GetGameObject())});
        }
    }
    for (Track& t : _tracks) {
        if (const GameObject* object = t.object.Get()) {
            t.fromPosition = object->GetTransform().Position();
            t.fromRotation = object->GetTransform().Rotation();
        }
    }
}

void DrawInterpolation::FixedStep(float /*fixedDeltaSeconds*/) {
    for (Track& t : _tracks) {
        if (const GameObject* object = t.object.Get()) {
            t.toPosition = object->GetTransform().Position();
            t.toRotation = object->GetTransform().Rotation();
        }
    }
    _stepped = true;
}

void DrawInterpolation::OnSceneUnloading(Scene& /*scene*/) {
    _tracks.clear();
    _stepped = false;
    // Makes the next fixed step search again instead of waiting out the old count.
    _stepsToRefresh = 0;
}

void DrawInterpolation::Apply(float fraction) {
    _saved.clear();
    if (!_stepped)
        return;
    fraction = Clamp01(fraction);
    for (const Track& t : _tracks) {
        GameObject* object = t.object.Get();
        if (!object)
            continue;
        Transform& transform = object->GetTransform();
        // Moved since the step by something else: that move is the truth.
        if (transform.Position() != t.toPosition || transform.Rotation() != t.toRotation)
            continue;
        // The saved entry holds a plain pointer, so the object must stay alive until Restore.
        _saved.emplace_back(&transform, transform.Save());
        // Moving from x = 0 to x = 1, a fraction of 0.25 draws the object at 0.25.
        transform.SetPositionAndRotation(Lerp(t.fromPosition, t.toPosition, fraction),
                                         Slerp(t.fromRotation, t.toRotation, fraction));
    }
}

void DrawInterpolation::Restore() {
    // Undone in reverse order, so each transform goes back to the state it had when it was saved,
    // even if an earlier change affected it.
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it)
        it->first->Restore(it->second);
    _saved.clear();
}

}  // namespace Velmor
