#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// Root of the trash set copied into a trashed room. Every frame it counts the
// pieces left (the direct children of TrashMainObject): at kFewPieces or fewer
// the first dirt effect goes off; at none the second goes off, the room is
// reported clean (RoomCleanedSignal with the LivingRoom it sits in) and the
// set deactivates itself, which ends the checks, and is destroyed at the end
// of the frame.
class TrashParentComponent final : public Velmor::Component {
public:
    static constexpr int kFewPieces = 25;

    Velmor::GameObject* TrashMainObject() const { return _trashMainObject.Get(); }
    const std::vector<Velmor::Ref<Velmor::GameObject>>& VFXS() const { return _vfxs; }

    void Update() override;

    static void Describe(Velmor::TypeBuilder<TrashParentComponent>& t);

private:
    Velmor::Ref<Velmor::GameObject> _trashMainObject;
    std::vector<Velmor::Ref<Velmor::GameObject>> _vfxs;
};

}  // namespace Bellhop
