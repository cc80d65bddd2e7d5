#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Velmor {

class Transform;

enum class Ease { Linear, OutCirc };

// One running tween. Start values are taken when the tween is created; it
// advances in the frame's tween step on scaled game time (frozen while the time
// scale is 0), lands exactly on its end value and then calls its completion.
class Tween {
public:
    Tween& SetEase(Ease ease) {
        _ease = ease;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        _elapsed = -seconds;
        return *this;
    }
    Tween& OnComplete(std::function<void()> callback) {
        _onComplete = std::move(callback);
        return *this;
    }
    // Stops the tween. With `complete` it jumps to its end value and calls its
    // completion first; otherwise it stays where it is and the completion never runs.
    void Kill(bool complete = false);
    bool IsActive() const { return !_finished; }
    float Duration() const { return _duration; }

private:
    friend class TweenManager;
    void Apply(float linearT);
    void Finish(bool complete);

    std::weak_ptr<LifeToken> _targetToken;
    const Object* _target = nullptr;
    std::function<void(float)> _apply;  // eased progress in [0, 1]
    std::function<void()> _onComplete;
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    Ease _ease = Ease::Linear;
    bool _finished = false;
};

// Shared handle to a tween; chains its settings (`tweens.Move(...).SetEase(...)`).
// Holding one after the tween ended is safe: it reads as inactive.
class TweenHandle : public std::shared_ptr<Tween> {
public:
    TweenHandle() = default;
    TweenHandle(std::shared_ptr<Tween> tween) : std::shared_ptr<Tween>(std::move(tween)) {}
    TweenHandle& SetEase(Ease ease) {
        (*this)->SetEase(ease);
        return *this;
    }
    TweenHandle& SetDelay(float seconds) {
        (*this)->SetDelay(seconds);
        return *this;
    }
    TweenHandle& OnComplete(std::function<void()> callback) {
        (*this)->OnComplete(std::move(callback));
        return *this;
    }
};

// The tweens of a world. Transform tweens target the transform's game object;
// destroying that object kills them without completing. Main thread only.
class TweenManager {
public:
    TweenHandle Move(Transform& t, const Vector3& worldTo, float duration);
    TweenHandle LocalMove(Transform& t, const Vector3& localTo, float duration);
    // Straight segments from the current local position through each waypoint,
    // at constant speed over the path's length; ends exactly on the last waypoint.
    TweenHandle LocalPath(Transform& t, std::vector<Vector3> localWaypoints, float duration);
    TweenHandle Scale(Transform& t, const Vector3& localTo, float duration);
    // Turns the local rotation to the given Euler angles (degrees) along the shortest arc.
    TweenHandle LocalRotate(Transform& t, const Vector3& localEulerTo, float duration);
    // A value tween bound to `target` (for example an image's fill amount).
    TweenHandle Value(const Object& target, float from, float to, float duration,
                      std::function<void(float)> setter);

    // Kills every tween of `target`; returns how many.
    int Kill(const Object& target, bool complete = false);
    // Drops, without completing, the tweens whose targets have been freed
    // (a scene was unloaded); returns how many.
    int DropOrphans();
    void KillAll();
    void Tick(float scaledDeltaSeconds);
    size_t Count() const;

private:
    TweenHandle Add(const Object& target, float duration, std::function<void(float)> apply);
    std::vector<std::shared_ptr<Tween>> _tweens;
};

float Evaluate(Ease ease, float t);

}  // namespace Velmor
