#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Velmor {

Scene::Scene(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

Scene::~Scene() {
    _freeing = true;
    // Snapshot: OnDestroy may still create or destroy things; all of it goes.
    const std::vector<Component*> all = _components;
    for (Component* c : all) {
        if (c->_awoken && !c->_destroyed) {
            c->_destroyed = true;
            _world->Guarded("OnDestroy", [&] { c->OnDestroy(); });
        }
        c->StopAllRoutines();
    }
    for (const auto& o : _objects) _world->Tweens().Kill(*o);
    _components.clear();
    _roots.clear();
    _objects.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *_objects.back();
    _roots.push_back(&go.GetTransform());
    if (parent) go.GetTransform().SetParent(parent, false);
    return go;
}

void Scene::Register(Component& c) {
    _components.push_back(&c);
    if (_batchDepth > 0) {
        _pendingAwake.push_back(&c);
    } else {
        Awaken(c);
    }
}

void Scene::Awaken(Component& c) {
    if (c._destroyed || c._awoken) return;
    c._awoken = true;
    _world->Guarded("Awake", [&] { c.Awake(); });
    if (!c._destroyed) c.SetActiveState(c.IsActiveAndEnabled());
    _pendingStart.push_back(&c);
}

void Scene::EndBatch() {
    if (_batchDepth == 0) throw std::logic_error("Scene::EndBatch without BeginBatch");
    if (--_batchDepth > 0) return;
    std::vector<Component*> pending;
    pending.swap(_pendingAwake);
    for (Component* c : pending) Awaken(*c);
}

namespace {

using ObjectMap = std::unordered_map<const Object*, Object*>;

void RemapField(const FieldType& type, void* field, const ObjectMap& map) {
    if (type.kind == FieldKind::ObjectRef || type.kind == FieldKind::ComponentRef) {
        Object* target = type.getRef(field);
        if (auto it = map.find(target); target && it != map.end()) type.assignRef(field, it->second);
    } else if (type.kind == FieldKind::Array) {
        const FieldKind ek = type.element->kind;
        if (ek != FieldKind::ObjectRef && ek != FieldKind::ComponentRef && ek != FieldKind::Array) return;
        for (size_t i = 0; i < type.size(field); ++i) RemapField(*type.element, type.at(field, i), map);
    }
}

}  // namespace

static GameObject& CloneTree(Scene& scene, const GameObject& src, Transform* parent, ObjectMap& map,
                             std::vector<Component*>& copies) {
    GameObject& dst = scene.CreateObject(src.Name(), parent);
    Transform& t = dst.GetTransform();
    t.SetLocalPosition(src.GetTransform().LocalPosition());
    t.SetLocalRotation(src.GetTransform().LocalRotation());
    t.SetLocalScale(src.GetTransform().LocalScale());
    dst.SetActive(src.ActiveSelf());
    map[&src] = &dst;
    for (const auto& comp : src.Components()) {
        if (comp->IsDestroyed()) continue;
        const TypeInfo* type = comp->Type();
        if (!type || !type->create) {
            throw std::logic_error("cannot copy '" + src.Path() + "': its component " +
                                   std::string(typeid(*comp).name()) + " is not a registered concrete type");
        }
        std::unique_ptr<Component> copy = type->Create();
        for (const FieldInfo& f : type->fields) {
            f.type->copy(f.access(*copy), f.access(const_cast<Component&>(*comp)));
        }
        copy->SetEnabled(comp->Enabled());
        Component& added = dst.AddComponent(std::move(copy));
        map[comp.get()] = &added;
        copies.push_back(&added);
    }
    for (Transform* child : src.GetTransform().Children()) {
        if (!child->GetGameObject().IsDestroying()) CloneTree(scene, child->GetGameObject(), &t, map, copies);
    }
    return dst;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    BeginBatch();
    struct Guard {
        Scene* s;
        ~Guard() { s->EndBatch(); }
    } guard{this};
    ObjectMap map;
    std::vector<Component*> copies;
    GameObject& root = CloneTree(*this, original, parent, map, copies);
    for (Component* c : copies) {
        for (const FieldInfo& f : c->Type()->fields) RemapField(*f.type, f.access(*c), map);
    }
    return root;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    BeginBatch();
    struct Guard {
        Scene* s;
        ~Guard() { s->EndBatch(); }
    } guard{this};
    GameObject& root = Instantiate(original, parent);
    root.GetTransform().SetPositionAndRotation(position, rotation);
    return root;
}

void Scene::Destroy(GameObject& object, float delaySeconds) {
    if (object._destroying) return;
    if (delaySeconds <= 0.0f) {
        MarkDestroying(object);
        return;
    }
    _scheduled.push_back({Ref<GameObject>(&object), _world->GetTime().GameTime() + delaySeconds});
}

void Scene::Destroy(Component& component) {
    if (component._destroyed) return;
    component._destroyed = true;
    _componentsToRemove.push_back(&component);
}

void Scene::MarkDestroying(GameObject& object) {
    object._destroying = true;
    for (Transform* child : object.GetTransform().Children()) MarkDestroying(child->GetGameObject());
}

GameObject* Scene::FindObject(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (Transform* root : _roots) {
        if (root->GetGameObject().Name() != rootName || root->GetGameObject().IsDestroying()) continue;
        if (slash == std::string::npos) return &root->GetGameObject();
        if (Transform* t = root->Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    return nullptr;
}

template <class F>
void Scene::ForEachActive(F&& call) {
    // New components join the next pass.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        // _lastActive tracks "active in hierarchy and enabled" without walking the parents.
        if (c->_destroyed || !c->_started || c->_owner->_destroying || !c->_lastActive) continue;
        call(*c);
    }
}

void Scene::RunStarts() {
    if (_pendingStart.empty()) return;
    // Member buffers keep their capacity: components waiting on inactive
    // objects are looked at every pass and must not cost an allocation each time.
    std::vector<Component*>& waiting = _startWaiting;
    std::vector<Component*>& batch = _startBatch;
    waiting.clear();
    batch.clear();
    batch.swap(_pendingStart);
    for (Component* c : batch) {
        if (c->_destroyed) continue;
        if (c->_owner->_destroying) continue;
        if (!c->IsActiveAndEnabled()) {
            waiting.push_back(c);
            continue;
        }
        c->_started = true;
        _world->Guarded("Start", [&] { c->Start(); });
    }
    // Keep creation order: still-inactive ones first, then any created by the Starts.
    waiting.insert(waiting.end(), _pendingStart.begin(), _pendingStart.end());
    _pendingStart.swap(waiting);
}

void Scene::RunFixedUpdate() {
    ForEachActive([&](Component& c) { _world->Guarded("FixedUpdate", [&] { c.FixedUpdate(); }); });
}

void Scene::RunUpdate() {
    RunStarts();
    ForEachActive([&](Component& c) { _world->Guarded("Update", [&] { c.Update(); }); });
}

void Scene::RunLateUpdate() {
    ForEachActive([&](Component& c) { _world->Guarded("LateUpdate", [&] { c.LateUpdate(); }); });
}

void Scene::RunDestroys() {
    const double now = _world->GetTime().GameTime();
    std::vector<Scheduled> later;
    for (Scheduled& s : _scheduled) {
        GameObject* go = s.object.Get();
        if (!go) continue;
        if (s.at <= now + 1e-9) {
            MarkDestroying(*go);
        } else {
            later.push_back(s);
        }
    }
    _scheduled.swap(later);
    // OnDestroy may destroy more; a few rounds settle any chain.
    for (int round = 0; round < 16; ++round) {
        const bool anyObject = std::any_of(_objects.begin(), _objects.end(),
                                           [](const auto& o) { return o->_destroying; });
        if (!anyObject && _componentsToRemove.empty()) break;
        FreeMarked();
    }
}

void Scene::FreeMarked() {
    std::vector<GameObject*> dying;
    for (const auto& o : _objects) {
        if (o->_destroying) dying.push_back(o.get());
    }
    std::vector<Component*> removed;
    removed.swap(_componentsToRemove);
    for (GameObject* go : dying) {
        for (const auto& c : go->_components) {
            if (!c->_destroyed) {
                c->_destroyed = true;
                removed.push_back(c.get());
            }
        }
    }
    for (Component* c : removed) {
        if (c->_awoken) {
            if (c->_lastActive) _world->Guarded("OnDisable", [&] { c->OnDisable(); });
            _world->Guarded("OnDestroy", [&] { c->OnDestroy(); });
        }
        c->StopAllRoutines();
        _world->Tweens().Kill(*c);
    }
    for (GameObject* go : dying) {
        _world->Tweens().Kill(*go);
        // Parents that die too are detached from their own parents in this loop.
        go->GetTransform().Detach();
    }
    auto isRemoved = [&](Component* c) { return std::find(removed.begin(), removed.end(), c) != removed.end(); };
    std::erase_if(_components, isRemoved);
    std::erase_if(_pendingStart, isRemoved);
    std::erase_if(_pendingAwake, isRemoved);
    for (Component* c : removed) {
        if (!c->_owner->_destroying) {
            std::erase_if(c->_owner->_components, [c](const auto& p) { return p.get() == c; });
        }
    }
    std::erase_if(_objects, [](const auto& o) { return o->_destroying; });
}

}  // namespace Velmor
