/*
 * Owns a scene's objects and takes their components through life. A registered component is filed
 * in the lists of the phases it uses, woken at once or when the open batch closes, and queued for
 * its Start, without which the update passes skip it. Destroying merely marks; RunDestroys later
 * calls the callbacks and frees memory. The phase and queue lists hold raw pointers, so whatever
 * frees or moves an object must also take its components out of them.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Velmor {

Scene::Scene(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

Scene::~Scene() {
    _freeing = true;
    // Snapshot: OnDestroy may still create or destroy things; all of it goes.
    const std::vector<Component*> all = _components;
    for (Component* c : all) {
        // Components that never woke get no OnDestroy, and the flag is set before the call so that
        // a nested destroy of the same component returns early. Routines are stopped in either
        // case.
        if (c->_awoken && !c->_destroyed) {
            c->_destroyed = true;
            _world->Guarded("OnDestroy", [&] { c->OnDestroy(); });
        }
        c->StopAllRoutines();
    }
    for (const auto& o : _objects)
        _world->Tweens().Kill(*o);
    // Lists of raw pointers are emptied before _objects releases the memory they point to.
    _components.clear();
    _roots.clear();
    _objects.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    // The parent's scene takes over, so that a child is created in the scene that holds its
    // parent.
    if (parent && parent->GetGameObject()._scene != this) {
        return parent->GetGameObject()._scene->CreateObject(std::move(name), parent);
    }
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *_objects.back();
    _roots.push_back(&go.GetTransform());
    if (parent)
        go.GetTransform().SetParent(parent, false);
    return go;
}

std::uint32_t Scene::ConcreteTypeSlot(const std::type_info& type) {
    // One table serves all scenes, so a type has the same slot everywhere. The size is read before
    // the insertion: the first type seen gets 0, the second 1, and a known type keeps its number.
    static std::unordered_map<std::type_index, std::uint32_t> slots;
    const auto [slot, added] =
        slots.try_emplace(std::type_index(type), static_cast<std::uint32_t>(slots.size()));
    return slot->second;
}

void Scene::Register(Component& c) {
    // typeid gives the most derived type only once construction has finished, so registration
    // cannot happen in a base constructor.
    c._concreteType = ConcreteTypeSlot(typeid(c));
    _components.push_back(&c);
    if (c._phases & FramePhaseBits::kFixedUpdate)
        _fixedUpdates.push_back(&c);
    if (c._phases & FramePhaseBits::kUpdate)
        _updates.push_back(&c);
    if (c._phases & FramePhaseBits::kLateUpdate)
        _lateUpdates.push_back(&c);
    // Inside a batch the component already stands in its phase lists, but Awake waits until the
    // batch closes.
    if (_batchDepth > 0) {
        _pendingAwake.push_back(&c);
    } else {
        Awaken(c);
    }
}

void Scene::Awaken(Component& c) {
    if (c._destroyed || c._awoken)
        return;
    // Set before Awake runs, so a nested attempt to wake the component returns above. Awake may
    // also destroy it, in which case its active state is left alone and RunStarts later drops the
    // queued entry.
    c._awoken = true;
    _world->Guarded("Awake", [&] { c.Awake(); });
    if (!c._destroyed)
        c.SetActiveState(c.IsActiveAndEnabled());
    QueueStart(c);
}

void Scene::QueueStart(Component& c) {
    // Numbers only grow, so appending keeps _pendingStart sorted, which the binary search in
    // Unpark relies on.
    c._startOrder = _nextStartOrder++;
    _pendingStart.push_back(&c);
}

void Scene::Unpark(Component& c) {
    c._parked = false;
    auto before = [](const Component* a, const Component* b) {
        return a->_startOrder < b->_startOrder;
    };
    // Later in the running pass than the component being started: the pass
    // reaches it, as it would have had it waited in the list.
    if (_inStartPass && c._startOrder > _startBatch[_startCursor]->_startOrder) {
        // With orders 3, 5 and 9 in the batch and 5 being started, an unparked 7 goes between 5
        // and 9 and starts in this pass. An unparked 4 has missed its turn and is put in
        // _pendingStart for the next one. Inserting behind the cursor leaves the cursor's index
        // valid.
        const auto from = _startBatch.begin() + static_cast<std::ptrdiff_t>(_startCursor + 1);
        _startBatch.insert(std::upper_bound(from, _startBatch.end(), &c, before), &c);
        return;
    }
    _pendingStart.insert(std::upper_bound(_pendingStart.begin(), _pendingStart.end(), &c, before),
                         &c);
}

void Scene::EndBatch() {
    if (_batchDepth == 0)
        throw std::logic_error("Scene::EndBatch without BeginBatch");
    // Batches nest, and only the outermost close wakes anything.
    if (--_batchDepth > 0)
        return;
    std::vector<Component*> pending;
    // Swapped out first, because an Awake may open a batch of its own and fill _pendingAwake while
    // this loop runs.
    pending.swap(_pendingAwake);
    for (Component* c : pending)
        Awaken(*c);
}

namespace {

using ObjectMap = std::unordered_map<const Object*, Object*>;

// Redirects a copied reference from an original to its clone. References to things outside the
// cloned tree are not in the map and keep their target: a copied turret aims its own barrel but
// still follows the same player. Arrays are walked element by element, nested ones recursively.
void RemapField(const FieldType& type, void* field, const ObjectMap& map) {
    if (type.kind == FieldKind::ObjectRef || type.kind == FieldKind::ComponentRef) {
        Object* target = type.getRef(field);
        if (auto it = map.find(target); target && it != map.end())
            type.assignRef(field, it->second);
    } else if (type.kind == FieldKind::Array) {
        const FieldKind ek = type.element->kind;
        // Arrays of plain values hold no references, so their elements need no visit.
        if (ek != FieldKind::ObjectRef && ek != FieldKind::ComponentRef && ek != FieldKind::Array)
            return;
        for (size_t i = 0; i < type.size(field); ++i)
            RemapField(*type.element, type.at(field, i), map);
    }
}

}  // namespace

// Copies one object with its components, then recurses into its children, recording each original
// and its clone in the map. References still point at the originals when it returns; Instantiate
// corrects them. Components and children already being destroyed are left out.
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
        if (comp->IsDestroyed())
            continue;
        const TypeInfo* type = comp->Type();
        // Copying works through the registered field list and factory, so a component without them
        // cannot be cloned.
        if (!type || !type->create) {
            throw std::logic_error("cannot copy '" + src.Path() + "': its component " +
                                   std::string(typeid(*comp).name()) +
                                   " is not a registered concrete type");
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
        if (!child->GetGameObject().IsDestroying())
            CloneTree(scene, child->GetGameObject(), &t, map, copies);
    }
    return dst;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    if (parent && parent->GetGameObject()._scene != this) {
        return parent->GetGameObject()._scene->Instantiate(original, parent);
    }
    // The batch holds back every Awake until fields are copied and references redirected;
    // otherwise a clone could wake while still pointing into the original. The guard closes the
    // batch on return and on an exception alike.
    BeginBatch();
    struct Guard {
        Scene* s;
        ~Guard() { s->EndBatch(); }
    } guard{this};
    ObjectMap map;
    std::vector<Component*> copies;
    GameObject& root = CloneTree(*this, original, parent, map, copies);
    // A separate pass after the whole tree exists, since a component may refer to an object that
    // is cloned after it.
    for (Component* c : copies) {
        for (const FieldInfo& f : c->Type()->fields)
            RemapField(*f.type, f.access(*c), map);
    }
    return root;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    if (parent && parent->GetGameObject()._scene != this) {
        return parent->GetGameObject()._scene->Instantiate(original, position, rotation, parent);
    }
    // This outer batch keeps the depth at 1 when the inner Instantiate closes its own, so Awake
    // already sees the requested position and rotation.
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
    // Its own scene frees it; a delay scheduled here would go with this scene.
    if (object._scene != this) {
        object._scene->Destroy(object, delaySeconds);
        return;
    }
    if (object._destroying)
        return;
    // Even without a delay the object is only marked here; its memory stays valid until
    // RunDestroys.
    if (delaySeconds <= 0.0f) {
        MarkDestroying(object);
        return;
    }
    // A weak handle, because the object may be freed by other means before its time comes; the
    // entry then reads as none and is dropped.
    _scheduled.push_back({Ref<GameObject>(&object), _world->GetTime().GameTime() + delaySeconds});
}

void Scene::Destroy(Component& component) {
    if (component._owner->_scene != this) {
        component._owner->_scene->Destroy(component);
        return;
    }
    if (component._destroyed)
        return;
    // Set at once, so the passes skip the component from now on, while its callbacks and removal
    // wait for FreeMarked.
    component._destroyed = true;
    _componentsToRemove.push_back(&component);
}

void Scene::MarkDestroying(GameObject& object) {
    object._destroying = true;
    // Tells RunDestroys that a search through the objects is worthwhile.
    object._scene->_anyMarked = true;
    for (Transform* child : object.GetTransform().Children())
        MarkDestroying(child->GetGameObject());
}

std::span<Scene* const> Scene::LookupScenes() const {
    // A scene that the world does not list searches only itself; the span then covers the single
    // pointer in _self.
    const std::span<Scene* const> scenes = _world->Scenes();
    if (std::find(scenes.begin(), scenes.end(), this) != scenes.end())
        return scenes;
    return {&_self, 1};
}

GameObject* Scene::FindObject(const std::string& path) const {
    for (const Scene* scene : LookupScenes()) {
        if (GameObject* found = scene->FindOwnObject(path))
            return found;
    }
    return nullptr;
}

// Hands a root and its whole subtree to another scene, including ownership, phase lists, waiting
// Awakes and Starts, and scheduled destroys. Relative order is kept within each list. Throws if
// the object has a parent or belongs to a different scene.
void Scene::MoveRoot(GameObject& root, Scene& target) {
    if (root._scene != this || root.GetTransform().Parent()) {
        throw std::logic_error("Scene::MoveRoot: '" + root.Path() + "' is not a root of scene '" +
                               _name + "'");
    }
    std::unordered_set<const GameObject*> tree;
    std::vector<const GameObject*> open{&root};
    while (!open.empty()) {
        const GameObject* go = open.back();
        open.pop_back();
        tree.insert(go);
        for (const Transform* child : go->GetTransform().Children())
            open.push_back(&child->GetGameObject());
    }
    auto inTree = [&](const GameObject* go) { return tree.count(go) != 0; };
    for (std::unique_ptr<GameObject>& object : _objects) {
        if (!inTree(object.get()))
            continue;
        object->_scene = &target;
        // The mark on the object travels with it, so the target must be told to look for it.
        if (object->_destroying)
            target._anyMarked = true;
        target._objects.push_back(std::move(object));
    }
    // Moving ownership out left null pointers behind, which are removed here once the loop over
    // _objects is finished.
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& object) { return !object; });
    std::erase(_roots, &root.GetTransform());
    target._roots.push_back(&root.GetTransform());
    auto moveOwned = [&](std::vector<Component*>& from, std::vector<Component*>& to) {
        for (Component* c : from) {
            if (inTree(c->_owner))
                to.push_back(c);
        }
        std::erase_if(from, [&](Component* c) { return inTree(c->_owner); });
    };
    // Waiting and parked Starts keep their order among themselves and come
    // after the target's own.
    std::vector<Component*> starts;
    for (Component* c : _pendingStart) {
        if (inTree(c->_owner))
            starts.push_back(c);
    }
    // Parked components stand in no start list, so they are found through the full component list.
    for (Component* c : _components) {
        if (c->_parked && inTree(c->_owner))
            starts.push_back(c);
    }
    std::stable_sort(starts.begin(), starts.end(), [](const Component* a, const Component* b) {
        return a->_startOrder < b->_startOrder;
    });
    std::erase_if(_pendingStart, [&](Component* c) { return inTree(c->_owner); });
    for (Component* c : starts) {
        // Old numbers mean nothing in the target's sequence. If its next number is 12, components
        // with orders 3 and 7 become 12 and 13. Parked ones are renumbered too, so that Unpark can
        // place them, but are not queued.
        c->_startOrder = target._nextStartOrder++;
        if (!c->_parked)
            target._pendingStart.push_back(c);
    }
    moveOwned(_components, target._components);
    moveOwned(_fixedUpdates, target._fixedUpdates);
    moveOwned(_updates, target._updates);
    moveOwned(_lateUpdates, target._lateUpdates);
    moveOwned(_componentsToRemove, target._componentsToRemove);
    moveOwned(_pendingAwake, target._pendingAwake);
    for (const Scheduled& s : _scheduled) {
        if (const GameObject* go = s.object.Get(); go && inTree(go))
            target._scheduled.push_back(s);
    }
    std::erase_if(_scheduled, [&](const Scheduled& s) {
        const GameObject* go = s.object.Get();
        return go && inTree(go);
    });
    // Components that were waiting for this scene's batch to close wake now.
    if (target._batchDepth == 0 && !target._pendingAwake.empty()) {
        std::vector<Component*> pending;
        pending.swap(target._pendingAwake);
        for (Component* c : pending)
            target.Awaken(*c);
    }
}

// For "Ship/Gun/Muzzle" the root name is "Ship" and "Gun/Muzzle" is looked up below it. Several
// roots may share a name: when the rest of the path is missing under one, the next is tried.
GameObject* Scene::FindOwnObject(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (Transform* root : _roots) {
        if (root->GetGameObject().Name() != rootName || root->GetGameObject().IsDestroying())
            continue;
        if (slash == std::string::npos)
            return &root->GetGameObject();
        if (Transform* t = root->Find(path.substr(slash + 1)))
            return &t->GetGameObject();
    }
    return nullptr;
}

template <class F>
void Scene::ForEachActive(std::vector<Component*>& list, F&& call) {
    // New components join the next pass.
    const size_t count = list.size();
    // Access is by index because a callback may register components and reallocate the list.
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // _lastActive tracks "active in hierarchy and enabled" without walking the parents.
        if (c->_destroyed || !c->_started || c->_owner->_destroying || !c->_lastActive)
            continue;
        call(*c);
    }
}

void Scene::RunStarts() {
    if (_pendingStart.empty())
        return;
    // Starts queued by these Starts wait for the next pass. A component found
    // inactive is parked rather than kept: looking at it again every pass
    // would cost a walk up its parents, and Unpark brings it back.
    std::vector<Component*>& batch = _startBatch;
    batch.clear();
    // The queue gets the emptied buffer of the last pass, so the two vectors trade their storage
    // rather than allocate each time.
    batch.swap(_pendingStart);
    _inStartPass = true;
    struct Guard {
        Scene* s;
        ~Guard() { s->_inStartPass = false; }
    } guard{this};
    // The size is read anew on each step, since a Start that activates a parked component can
    // lengthen the batch through Unpark.
    for (_startCursor = 0; _startCursor < batch.size(); ++_startCursor) {
        Component* c = batch[_startCursor];
        if (c->_destroyed || c->_owner->_destroying)
            continue;
        if (!c->IsActiveAndEnabled()) {
            c->_parked = true;
            continue;
        }
        // Set before the call, so the component counts as started even if its Start fails.
        c->_started = true;
        _world->Guarded("Start", [&] { c->Start(); });
    }
}

void Scene::RunFixedUpdate() {
    ForEachActive(_fixedUpdates,
                  [&](Component& c) { _world->Guarded("FixedUpdate", [&] { c.FixedUpdate(); }); });
}

void Scene::RunUpdate() {
    // Starts come first, so a component started here can get its first Update in the same frame.
    RunStarts();
    ForEachActive(_updates, [&](Component& c) { _world->Guarded("Update", [&] { c.Update(); }); });
}

void Scene::RunLateUpdate() {
    ForEachActive(_lateUpdates,
                  [&](Component& c) { _world->Guarded("LateUpdate", [&] { c.LateUpdate(); }); });
}

void Scene::RunDestroys() {
    const double now = _world->GetTime().GameTime();
    std::vector<Scheduled> later;
    for (Scheduled& s : _scheduled) {
        GameObject* go = s.object.Get();
        if (!go)
            continue;
        // An object that is already marked may be marked again without harm.
        if (s.at <= now + 1e-9) {
            MarkDestroying(*go);
        } else {
            later.push_back(s);
        }
    }
    _scheduled.swap(later);
    // OnDestroy may destroy more; a few rounds settle any chain. The objects
    // are searched only when one was marked since the search last came up empty.
    for (int round = 0; round < 16; ++round) {
        // Work left after the last round is not lost: the flag and _componentsToRemove persist
        // until the next call.
        if (_anyMarked) {
            _anyMarked = std::any_of(_objects.begin(), _objects.end(),
                                     [](const auto& o) { return o->_destroying; });
        }
        if (!_anyMarked && _componentsToRemove.empty())
            break;
        FreeMarked();
    }
}

// Frees one round of marked objects and components: collect them, run their callbacks, decide
// which subtrees can go, purge the raw pointers, then release memory. The order matters, because
// callbacks can still create, attach and destroy things.
void Scene::FreeMarked() {
    // A child attached after its parent was marked dies with it rather than
    // keep a pointer to the freed parent.
    for (const auto& o : _objects) {
        // Marking restarts from each topmost marked object and covers everything below it.
        const Transform* parent = o->GetTransform().Parent();
        if (o->_destroying && !(parent && parent->GetGameObject()._destroying))
            MarkDestroying(*o);
    }
    std::vector<GameObject*> dying;
    for (const auto& o : _objects) {
        if (o->_destroying)
            dying.push_back(o.get());
    }
    std::vector<Component*> removed;
    // Components destroyed by the callbacks below land in the emptied list and wait for the next
    // round.
    removed.swap(_componentsToRemove);
    for (GameObject* go : dying) {
        for (const auto& c : go->_components) {
            // Those destroyed singly are already in the list. The flag also prevents a second set
            // of callbacks for an object that has to outlast this round.
            if (!c->_destroyed) {
                c->_destroyed = true;
                removed.push_back(c.get());
            }
        }
    }
    for (Component* c : removed) {
        // OnDisable goes only to components last known active, and comes before OnDestroy. A
        // component that never woke gets neither, yet its routines and tweens are still ended.
        if (c->_awoken) {
            if (c->_lastActive)
                _world->Guarded("OnDisable", [&] { c->OnDisable(); });
            _world->Guarded("OnDestroy", [&] { c->OnDestroy(); });
        }
        c->StopAllRoutines();
        _world->Tweens().Kill(*c);
    }
    // The callbacks above may have destroyed more objects or attached children
    // to dying ones. Those get their callbacks in the next round; until then
    // their dying ancestors stay allocated, so only whole subtrees go now.
    std::unordered_set<const GameObject*> freeing(dying.begin(), dying.end());
    // Works from the leaves up and reports whether everything below an object can be freed. Take A
    // with child B, whose child is C: if a callback attaches a new D to B, then B and A are taken
    // out of the set and stay, while C is still freed. The loop does not stop at the first
    // obstacle, so every dying child is settled.
    auto settle = [&](auto& self, GameObject& go) -> bool {
        bool whole = true;
        for (Transform* child : go.GetTransform().Children()) {
            GameObject& c = child->GetGameObject();
            if (!freeing.contains(&c) || !self(self, c))
                whole = false;
        }
        if (!whole)
            freeing.erase(&go);
        return whole;
    };
    // Collected before settle shrinks the set; otherwise the children of an object taken out would
    // look like tops themselves.
    std::vector<GameObject*> tops;
    for (GameObject* go : dying) {
        const Transform* parent = go->GetTransform().Parent();
        if (!parent || !freeing.contains(&parent->GetGameObject()))
            tops.push_back(go);
    }
    for (GameObject* go : tops)
        settle(settle, *go);
    for (GameObject* go : dying) {
        _world->Tweens().Kill(*go);
        // Parents that die too are detached from their own parents in this loop.
        if (freeing.contains(go))
            go->GetTransform().Detach();
    }
    auto isRemoved = [&](Component* c) {
        return std::find(removed.begin(), removed.end(), c) != removed.end();
    };
    std::erase_if(_components, isRemoved);
    std::erase_if(_fixedUpdates, isRemoved);
    std::erase_if(_updates, isRemoved);
    std::erase_if(_lateUpdates, isRemoved);
    std::erase_if(_pendingStart, isRemoved);
    std::erase_if(_pendingAwake, isRemoved);
    for (Component* c : removed) {
        // Components of dying objects are released with their owner. An owner marked during the
        // callbacks also keeps its component until a later round.
        if (!c->_owner->_destroying) {
            std::erase_if(c->_owner->_components, [c](const auto& p) { return p.get() == c; });
        }
    }
    // Comes last, since the loop above still reads each component's owner.
    std::erase_if(_objects, [&](const auto& o) { return freeing.contains(o.get()); });
}

}  // namespace Velmor
