#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Velmor {

class GameObject;
class Transform;
class Scene;
class World;
class Collider;
struct TypeInfo;

// Base of every behaviour attached to a game object. The object owns it; the
// scene calls its steps:
//   Awake      once, when created (after a loader has filled its authored fields);
//   Start      once, before its first frame step (also before its first FixedUpdate);
//   Update / LateUpdate / FixedUpdate   every frame / after all updates / every physics step;
//   OnTriggerEnter / OnTriggerExit      after a physics step, with the other collider;
//   OnEnable / OnDisable                when it starts or stops being active and enabled;
//   OnDestroy  once, when the scene frees it.
// Only components that are enabled and on an object active in the hierarchy get
// frame and trigger calls.
class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& GetGameObject() const { return *_owner; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    World& GetWorld() const;
    // The registered type of this component, or nullptr for an unregistered one.
    const TypeInfo* Type() const { return _type; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True once the component (or its object) has been destroyed.
    bool IsDestroyed() const { return _destroyed; }

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Runs `routine` on this component: at once up to its first wait, then on
    // scaled game time. It stops when its handle is stopped, when this component
    // or its object is destroyed, or when the object is deactivated. Starting a
    // routine on an inactive object does nothing and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    void SetActiveState(bool activeAndEnabled);

    GameObject* _owner = nullptr;
    const TypeInfo* _type = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;
    bool _lastActive = false;
};

}  // namespace Velmor

#include "engine/core/GameObject.h"

template <class T>
T* Velmor::Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
