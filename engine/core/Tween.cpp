/*
 * Animates values over time by calling a stored function with progress from 0 to 1. The factory
 * methods capture the start value when the tween is created and pass a setter to Add; Tick then
 * advances each tween, applies its eased progress and finishes it at its duration. Finished tweens
 * are only flagged and stay in the list until Tick erases them after its loop. Callbacks may add
 * or kill tweens, so the loops that run them work on copies.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Velmor {

// The clamp also keeps the square root's argument within 0 to 1. OutCirc starts fast and slows
// down: t = 0.5 gives sqrt(0.75), about 0.87.
float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    }
    return t;
}

void Tween::Apply(float linearT) {
    // The end skips the easing, so the last call receives exactly 1.
    if (_apply)
        _apply(linearT >= 1.0f ? 1.0f : Evaluate(_ease, linearT));
}

void Tween::Finish(bool complete) {
    if (_finished)
        return;
    // Set before any callback runs, so one that kills this tween again returns at once and
    // completion happens only once.
    _finished = true;
    if (complete) {
        Apply(1.0f);
        if (_onComplete) {
            // Moved out first, so the tween no longer holds the callback or what it captured once
            // it has run.
            auto callback = std::move(_onComplete);
            callback();
        }
    }
}

void Tween::Kill(bool complete) {
    Finish(complete);
}

// Nothing is applied here; even a tween of duration 0 first acts in a later Tick. The token tells
// whether the target is still alive, while the pointer serves to match it in Kill.
TweenHandle TweenManager::Add(const Object& target, float duration,
                              std::function<void(float)> apply) {
    auto tween = std::make_shared<Tween>();
    tween->_target = &target;
    tween->_targetToken = target.Token();
    tween->_duration = std::max(0.0f, duration);
    tween->_apply = std::move(apply);
    _tweens.push_back(tween);
    return tween;
}

// Transform tweens hold a Ref so a freed transform is never touched.
static Ref<GameObject> OwnerRef(Transform& t) {
    return Ref<GameObject>(&t.GetGameObject());
}

// The tween is registered on the GameObject, so Kill needs that object as its target. The world
// position is converted through the parent on every step, so the path stays fixed in the world
// while the parent moves; LocalMove travels with the parent instead.
TweenHandle TweenManager::Move(Transform& t, const Vector3& worldTo, float duration) {
    const Vector3 from = t.Position();
    auto owner = OwnerRef(t);
    return Add(t.GetGameObject(), duration, [owner, from, worldTo](float k) {
        if (GameObject* go = owner.Get())
            go->GetTransform().SetPosition(from + (worldTo - from) * k);
    });
}

TweenHandle TweenManager::LocalMove(Transform& t, const Vector3& localTo, float duration) {
    const Vector3 from = t.LocalPosition();
    auto owner = OwnerRef(t);
    return Add(t.GetGameObject(), duration, [owner, from, localTo](float k) {
        if (GameObject* go = owner.Get())
            go->GetTransform().SetLocalPosition(from + (localTo - from) * k);
    });
}

TweenHandle TweenManager::LocalPath(Transform& t, std::vector<Vector3> waypoints, float duration) {
    std::vector<Vector3> points;
    points.reserve(waypoints.size() + 1);
    points.push_back(t.LocalPosition());
    points.insert(points.end(), waypoints.begin(), waypoints.end());
    // Distance from the start to each point, which gives constant speed along the path under
    // linear easing however unevenly the waypoints lie.
    std::vector<float> cumulative(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        cumulative[i] = cumulative[i - 1] + Distance(points[i - 1], points[i]);
    }
    auto owner = OwnerRef(t);
    return Add(t.GetGameObject(), duration, [owner, points, cumulative](float k) {
        GameObject* go = owner.Get();
        if (!go)
            return;
        const float total = cumulative.back();
        // Also covers an empty waypoint list, where only the start point exists and points[1]
        // below would be out of range.
        if (k >= 1.0f || total <= 0.0f) {
            go->GetTransform().SetLocalPosition(points.back());
            return;
        }
        // For points at x = 0, 3 and 4 the distances are 0, 3 and 4. Progress 0.875 gives 3.5,
        // which falls in the second segment with u = 0.5, so x = 3.5.
        const float at = k * total;
        size_t seg = 1;
        while (seg + 1 < points.size() && cumulative[seg] < at)
            ++seg;
        const float len = cumulative[seg] - cumulative[seg - 1];
        // The length is 0 when the first waypoint equals the start and progress is 0.
        const float u = len > 0.0f ? (at - cumulative[seg - 1]) / len : 1.0f;
        go->GetTransform().SetLocalPosition(points[seg - 1] + (points[seg] - points[seg - 1]) * u);
    });
}

TweenHandle TweenManager::Scale(Transform& t, const Vector3& localTo, float duration) {
    const Vector3 from = t.LocalScale();
    auto owner = OwnerRef(t);
    return Add(t.GetGameObject(), duration, [owner, from, localTo](float k) {
        if (GameObject* go = owner.Get())
            go->GetTransform().SetLocalScale(from + (localTo - from) * k);
    });
}

TweenHandle TweenManager::LocalRotate(Transform& t, const Vector3& localEulerTo, float duration) {
    const Quaternion from = t.LocalRotation();
    const Quaternion to = Euler(localEulerTo);
    auto owner = OwnerRef(t);
    return Add(t.GetGameObject(), duration, [owner, from, to](float k) {
        if (GameObject* go = owner.Get()) {
            // Slerp takes the shorter way round, so a turn from 0 to 270 degrees runs 90 degrees
            // backwards. The end sets the target rotation itself.
            go->GetTransform().SetLocalRotation(k >= 1.0f ? to : glm::slerp(from, to, k));
        }
    });
}

TweenHandle TweenManager::Value(const Object& target, float from, float to, float duration,
                                std::function<void(float)> setter) {
    return Add(target, duration,
               [from, to, setter = std::move(setter)](float k) { setter(from + (to - from) * k); });
}

// With complete, each match jumps to its end value and runs its callback; otherwise it stops where
// it is. Tweens that a callback adds are not in the snapshot and survive. Those already finished,
// even by an earlier callback in this loop, are not counted.
int TweenManager::Kill(const Object& target, bool complete) {
    int killed = 0;
    // Completion callbacks may create or kill tweens: work on a snapshot.
    const std::vector<std::shared_ptr<Tween>> snapshot = _tweens;
    for (const std::shared_ptr<Tween>& tw : snapshot) {
        if (tw->_target == &target && !tw->_finished) {
            tw->Finish(complete);
            ++killed;
        }
    }
    return killed;
}

// Ends tweens of dead targets without an end value or completion callback.
int TweenManager::DropOrphans() {
    int dropped = 0;
    for (const std::shared_ptr<Tween>& tw : _tweens) {
        if (!tw->_finished && !IsAlive(tw->_targetToken)) {
            tw->_finished = true;
            ++dropped;
        }
    }
    // The next Tick erases them; it may be running now.
    return dropped;
}

void TweenManager::KillAll() {
    // The flag makes a later Kill through a reference held elsewhere do nothing.
    for (const std::shared_ptr<Tween>& tw : _tweens)
        tw->_finished = true;
    _tweens.clear();
}

void TweenManager::Tick(float dt) {
    // Tweens added during the loop land beyond this count and wait for the next Tick.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Copy: a completion callback may add tweens and reallocate the vector.
        std::shared_ptr<Tween> tw = _tweens[i];
        if (tw->_finished)
            continue;
        if (!IsAlive(tw->_targetToken)) {
            tw->_finished = true;
            continue;
        }
        tw->_elapsed += dt;
        // A negative elapsed time works as a delay: nothing is applied until it reaches 0.
        if (tw->_elapsed < 0.0f)
            continue;
        try {
            if (tw->_elapsed >= tw->_duration) {
                tw->Finish(true);
            } else {
                // Elapsed is at least 0 and below the duration here, so the divisor is positive:
                // 0.2 s of 0.5 s gives 0.4.
                tw->Apply(tw->_elapsed / tw->_duration);
            }
        } catch (const std::exception& error) {
            // A tween that throws is ended, so it does not report the same error every frame, and
            // the others still run.
            tw->_finished = true;
            if (World* w = World::TryCurrent())
                w->ReportError("tween", error);
        }
    }
    _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(),
                                 [](const std::shared_ptr<Tween>& tw) { return tw->_finished; }),
                  _tweens.end());
}

// Skips finished tweens that still wait for Tick to erase them.
size_t TweenManager::Count() const {
    return static_cast<size_t>(
        std::count_if(_tweens.begin(), _tweens.end(),
                      [](const std::shared_ptr<Tween>& tw) { return !tw->_finished; }));
}

}  // namespace Velmor
