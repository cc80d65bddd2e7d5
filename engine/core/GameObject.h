#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Velmor {

class Component;
class Scene;
template <class T>
constexpr std::uint8_t FramePhasesOf();

// A named node of the scene with a transform and components. Created and
// destroyed through its Scene, which owns it; it owns its components.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    // "Root/Child/Leaf" from the scene root.
    std::string Path() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // True from Destroy() until the scene frees the object.
    bool IsDestroying() const { return _destroying; }

    // Creates a component of type T; it is awoken at once unless the scene is
    // loading a batch (then at the batch's end).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // The exact type is known here even when it is not registered.
        AddComponent(std::move(c), FramePhasesOf<T>());
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c))
                out.push_back(t);
        }
        return out;
    }
    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : _transform.Children()) {
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (T* c = t->GetGameObject().GetComponent<T>())
                return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    static bool IsGone(const Component& c);
    // `framePhases`: the steps its type overrides (FramePhaseBits), or kUnset
    // to take them from its registered type.
    Component& AddComponent(std::unique_ptr<Component> component, std::uint8_t framePhases);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* child : _transform.Children()) {
            child->GetGameObject().CollectInChildren<T>(out, includeInactive);
        }
    }
    // Sends OnEnable/OnDisable through the subtree after a change that may flip
    // its active state (SetActive, SetParent).
    void OnHierarchyActiveMaybeChanged(bool wasActive);
    void RefreshActiveState();

    Scene* _scene;
    std::string _name;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _destroying = false;
};

}  // namespace Velmor
