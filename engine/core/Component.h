#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Velmor {

class GameObject;
class Transform;
class Scene;
class World;
class Collider;
struct TypeInfo;

// The per-frame steps a component type overrides, as bits, so a scene lists a
// component only for the steps that do something.
namespace FramePhaseBits {
inline constexpr std::uint8_t kFixedUpdate = 1;
inline constexpr std::uint8_t kUpdate = 2;
inline constexpr std::uint8_t kLateUpdate = 4;
inline constexpr std::uint8_t kAll = kFixedUpdate | kUpdate | kLateUpdate;
// Not yet known: set when its object takes the component.
inline constexpr std::uint8_t kUnset = 0x80;
}  // namespace FramePhaseBits

// Base of every behaviour attached to a game object. The object owns it; the
// scene calls its steps:
//   Awake      once, when created (after a loader has filled its authored fields);
//   Start      once, before its first frame step (also before its first FixedUpdate);
//   Update / LateUpdate / FixedUpdate   every frame / after all updates / every physics step;
//   OnTriggerEnter / OnTriggerExit      after a physics step, with the other collider;
//   OnEnable / OnDisable                when it starts or stops being active and enabled;
//   OnDestroy  once, when the scene frees it.
// Only components that are enabled and on an object active in the hierarchy get
// frame and trigger calls, and Update, LateUpdate and FixedUpdate go only to
// types that override them (FramePhasesOf, read when the object takes the
// component): a step left empty costs nothing per frame.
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
    // Its concrete type's slot among all seen so far (Scene::IsA), set when
    // its scene registers it.
    std::uint32_t _concreteType = 0;
    // Where its Start stands in its scene's creation order (see Scene::RunStarts).
    std::uint64_t _startOrder = 0;
    std::uint8_t _phases = FramePhaseBits::kUnset;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;
    bool _lastActive = false;
    // Its Start waits for its object to activate, in no list of the scene.
    bool _parked = false;
};

// The steps T overrides, known at compile time: `&T::Update` has the type
// `void (Component::*)()` exactly when neither T nor a base between it and
// Component declares Update. A step that cannot be seen from here (declared
// private, or ambiguous) counts as overridden.
template <class T>
constexpr std::uint8_t FramePhasesOf() {
    static_assert(std::is_base_of_v<Component, T>);
    using Inherited = void (Component::*)();
    std::uint8_t phases = 0;
#define VELMOR_PHASE_BIT(method, bit)                                   \
    if constexpr (requires { &T::method; }) {                           \
        if constexpr (!std::is_same_v<decltype(&T::method), Inherited>) \
            phases |= bit;                                              \
    } else {                                                            \
        phases |= bit;                                                  \
    }
    VELMOR_PHASE_BIT(FixedUpdate, FramePhaseBits::kFixedUpdate)
    VELMOR_PHASE_BIT(Update, FramePhaseBits::kUpdate)
    VELMOR_PHASE_BIT(LateUpdate, FramePhaseBits::kLateUpdate)
#undef VELMOR_PHASE_BIT
    return phases;
}

}  // namespace Velmor

#include "engine/core/GameObject.h"

template <class T>
T* Velmor::Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
