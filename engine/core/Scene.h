#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Velmor {

class World;

// Owns the objects of one loaded scene and runs their steps. Objects created or
// destroyed during a pass are applied between passes: a new component joins the
// next pass; a destroyed object stops getting calls at once and is freed in the
// frame's destroy step. A World holds two: the loaded scene and the persistent
// one (World::DontDestroyOnLoad); lookups on either see the objects of both.
// Main thread only.
class Scene {
public:
    Scene(World& world, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Frees every object (each component gets OnDestroy).
    ~Scene();

    World& GetWorld() const { return *_world; }
    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    void SetBuildIndex(int index) { _buildIndex = index; }

    // Creates a root object, or a child of `parent` in the parent's own scene.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies `original` with its whole subtree and every component's authored
    // fields; references into the copied tree point at the copies. The copy is
    // placed at the given world position and rotation (the original's local ones
    // when omitted) under `parent` (root of this scene when nullptr; in the
    // parent's own scene otherwise). Throws std::logic_error
    // for a component type that is not registered.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    // Marks `object` and its subtree destroyed after `delaySeconds` of game time
    // (0: at this frame's destroy step). Destroying twice keeps the earlier time.
    // An object of another scene of the World is destroyed by its own scene.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    // Removes one component at this frame's destroy step (by its object's scene).
    void Destroy(Component& component);

    // Components of type T on objects active in the hierarchy (all objects with
    // `includeInactive`), in creation order. Disabled components count. A scene
    // of the World searches all the World's scenes in World::Scenes() order
    // (persistent objects first); any other scene (a scratch build) itself.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Scene* scene : LookupScenes())
            scene->CollectOwn(out, includeInactive);
        return out;
    }
    template <class T>
    T* Find(bool includeInactive = false) const {
        return FindFirst<T>([](const T&) { return true; }, includeInactive);
    }
    // The first of FindAll's components for which `accept` holds, without
    // collecting the rest.
    template <class T, class F>
    T* FindFirst(F&& accept, bool includeInactive = false) const {
        for (const Scene* scene : LookupScenes()) {
            if (T* t = scene->FindOwn<T>(accept, includeInactive))
                return t;
        }
        return nullptr;
    }
    // The object at a path of names from a root ("Hotel/Hall/Reception"),
    // active or not; searched like FindAll.
    GameObject* FindObject(const std::string& path) const;
    // This scene's own roots, objects and components (not the other scene's).
    const std::vector<Transform*>& RootTransforms() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }
    const std::vector<Component*>& AllComponents() const { return _components; }

    // While a batch is open, new components wait for their Awake until EndBatch
    // (loaders fill authored fields first). Batches nest.
    void BeginBatch() { ++_batchDepth; }
    void EndBatch();

    // Frame passes, called by the World in the documented order. Each update
    // pass calls only the components whose type overrides that step.
    // RunStarts starts the waiting components that are active and enabled, in
    // creation order (a component moved here from another scene counts from
    // its move); one whose object is inactive or which is disabled waits,
    // looked at again only once it becomes active.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Frees objects whose destroy time has come.
    void RunDestroys();

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class World;
    std::span<Scene* const> LookupScenes() const;
    template <class T>
    void CollectOwn(std::vector<T*>& out, bool includeInactive) const {
        for (Component* c : _components) {
            if (c->_destroyed || c->_owner->_destroying)
                continue;
            if (!IsA<T>(*c))
                continue;
            if (includeInactive || c->_owner->ActiveInHierarchy())
                out.push_back(dynamic_cast<T*>(c));
        }
    }
    template <class T, class F>
    T* FindOwn(F& accept, bool includeInactive) const {
        for (Component* c : _components) {
            if (c->_destroyed || c->_owner->_destroying)
                continue;
            if (IsA<T>(*c) && (includeInactive || c->_owner->ActiveInHierarchy())) {
                T* t = dynamic_cast<T*>(c);
                if (accept(*t))
                    return t;
            }
        }
        return nullptr;
    }
    // Whether `c` is a T. A search asks it of every component, so the answer
    // is kept per concrete type: one dynamic_cast per type and T, and a
    // lookup for each component after that (a failing dynamic_cast walks the
    // type's bases comparing type names).
    template <class T>
    static bool IsA(const Component& c) {
        enum : std::uint8_t { kUnknown, kNo, kYes };
        static std::vector<std::uint8_t> known;  // by concrete type slot
        if (c._concreteType >= known.size())
            known.resize(c._concreteType + 1, kUnknown);
        std::uint8_t& answer = known[c._concreteType];
        if (answer == kUnknown)
            answer = dynamic_cast<const T*>(&c) ? kYes : kNo;
        return answer == kYes;
    }
    // The slot of a concrete component type, the same for the life of the process.
    static std::uint32_t ConcreteTypeSlot(const std::type_info& type);
    GameObject* FindOwnObject(const std::string& path) const;
    // Hands the root object `root` with its subtree, their components and their
    // pending starts and destroys to `target`, keeping creation order. Only
    // between passes.
    void MoveRoot(GameObject& root, Scene& target);
    std::vector<Transform*>& MutableRootTransforms() { return _roots; }
    void Register(Component& c);
    void Awaken(Component& c);
    void QueueStart(Component& c);
    // A parked component became active: back among the waiting Starts.
    void Unpark(Component& c);
    void MarkDestroying(GameObject& object);
    void FreeMarked();
    template <class F>
    void ForEachActive(std::vector<Component*>& list, F&& call);

    World* _world;
    std::string _name;
    int _buildIndex = -1;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<Component*> _components;  // creation order
    // The components whose type overrides FixedUpdate, Update, LateUpdate, in
    // the order of _components.
    std::vector<Component*> _fixedUpdates;
    std::vector<Component*> _updates;
    std::vector<Component*> _lateUpdates;
    std::vector<Component*> _pendingAwake;
    // Starts to try, by _startOrder. Parked components are in no list.
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startBatch;  // the pass RunStarts is in, reused
    std::size_t _startCursor = 0;
    bool _inStartPass = false;
    std::uint64_t _nextStartOrder = 0;
    struct Scheduled {
        Ref<GameObject> object;
        double at;
    };
    std::vector<Scheduled> _scheduled;
    std::vector<Component*> _componentsToRemove;
    int _batchDepth = 0;
    bool _freeing = false;
    // An object of this scene may be marked destroying (RunDestroys looks).
    bool _anyMarked = false;
    Scene* const _self = this;  // LookupScenes() of a scene the World does not hold
};

}  // namespace Velmor
