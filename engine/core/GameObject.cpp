/*
 * Derives an object's active state from its own flag and its ancestors', carries changes down the
 * subtree, and takes in new components. SetActive compares the state before and after its flag
 * changes; only a real difference reaches RefreshActiveState, which passes it to the components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Velmor {

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

// Defined here because the header's templates see Component only as a forward declaration.
bool GameObject::IsGone(const Component& c) {
    return c._destroyed;
}

std::string GameObject::Path() const {
    std::string path = _name;
    for (const Transform* t = _transform.Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        if (!t->GetGameObject()._activeSelf)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // nothing is sent.
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    OnHierarchyActiveMaybeChanged(wasActive);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    if (wasActive == ActiveInHierarchy())
        return;
    RefreshActiveState();
}

void GameObject::RefreshActiveState() {
    const bool active = ActiveInHierarchy();
    for (const auto& c : _components) {
        if (c->_destroyed || !c->_awoken)
            continue;
        // A deactivated object's routines end, as they would on destruction.
        if (!active)
            c->StopAllRoutines();
        c->SetActiveState(active && c->_enabled);
    }
    for (Transform* child : _transform.Children()) {
        // A child switched off itself was inactive before and remains so, with everything below
        // it.
        if (child->GetGameObject()._activeSelf)
            child->GetGameObject().RefreshActiveState();
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    return AddComponent(std::move(component), FramePhaseBits::kUnset);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component,
                                    std::uint8_t framePhases) {
    Component& c = *component;
    c._owner = this;
    if (!c._type)
        c._type = TypeRegistry::Instance().Find(std::type_index(typeid(c)));
    c._phases = framePhases;
    // An unregistered type added without known phases gets all three steps, since its overrides
    // cannot be looked up.
    if (c._phases == FramePhaseBits::kUnset)
        c._phases = c._type ? c._type->framePhases : FramePhaseBits::kAll;
    // Moving the pointer leaves the component where it is, so c stays valid.
    _components.push_back(std::move(component));
    _scene->Register(c);
    return c;
}

}  // namespace Velmor
