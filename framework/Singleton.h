#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/GameSession.h"

namespace Quorvel {

// A component type with one live instance, T being the concrete type
// (class Wallet : public Singleton<Wallet>). When created while an instance is
// live, the newcomer destroys its whole object at once. A destroyed instance
// counts as unset, so the next one created takes its place. A T that
// overrides Awake calls ClaimInstance() first and stops when it returns false.
// The instance is a run value of the World's GameSession: a fresh World has
// none.
template <class T>
class Singleton : public Velmor::Component {
public:
    // The live instance, or nullptr (none yet, or it has been destroyed).
    static T* Instance() {
        GameSession* session = GameSession::TryCurrent();
        T* instance = session ? session->RunValue<Slot>().instance.Get() : nullptr;
        if (!instance || instance->IsDestroyed() || instance->GetGameObject().IsDestroying())
            return nullptr;
        return instance;
    }

    void Awake() override { ClaimInstance(); }

protected:
    static void SetInstance(T* instance) {
        GameSession::Current().RunValue<Slot>().instance = Velmor::Ref<T>(instance);
    }

    // Becomes the instance, or destroys this object when another one is live.
    // Returns whether this is the instance now.
    bool ClaimInstance() {
        T* live = Instance();
        if (live && live != static_cast<T*>(this)) {
            GetScene().Destroy(GetGameObject());
            return false;
        }
        SetInstance(static_cast<T*>(this));
        return true;
    }

private:
    struct Slot {
        Velmor::Ref<T> instance;
    };
};

}  // namespace Quorvel
