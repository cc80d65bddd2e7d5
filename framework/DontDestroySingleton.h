#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/Singleton.h"

namespace Quorvel {

// A Singleton whose instance lives for the whole run: when created it becomes
// the instance, detaches its object from its parent (keeping its world place)
// and keeps it across scene loads (World::DontDestroyOnLoad), with its
// children, components, routines and tweens. The copies that later scenes
// bring along destroy their own objects at once and leave Instance() as it
// is. A destroyed instance counts as unset, so the next one created takes
// its place. A T that overrides Awake calls ClaimPersistentInstance() first
// and stops when it returns false.
template <class T>
class DontDestroySingleton : public Singleton<T> {
public:
    void Awake() override { ClaimPersistentInstance(); }

protected:
    // Becomes the kept instance, or destroys this object when another one is
    // live. Returns whether this is the instance now.
    bool ClaimPersistentInstance() {
        if (!this->ClaimInstance())
            return false;
        Velmor::GameObject& object = this->GetGameObject();
        object.GetTransform().SetParent(nullptr);
        this->GetWorld().DontDestroyOnLoad(object);
        return true;
    }
};

}  // namespace Quorvel
