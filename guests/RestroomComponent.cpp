/*
 * Holds the restroom's authored data, checks it, and shows the bought state. Unlock changes only
 * what is seen: it takes no money and records nothing, so its callers do both.
 */
#include "guests/RestroomComponent.h"

#include <utility>

#include "economy/OneShotEffect.h"
#include "economy/WallMaterials.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "guests/RestPoint.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(RestroomComponent);

void RestroomComponent::Describe(Velmor::TypeBuilder<RestroomComponent>& t) {
    t.Field("_restPoints", &RestroomComponent::_restPoints)
        .Field("_activeMaterial", &RestroomComponent::_activeMaterial)
        .Field("_walls", &RestroomComponent::_walls)
        .Field("_objectsToActivate", &RestroomComponent::_objectsToActivate)
        .Field("_objectToHide", &RestroomComponent::_objectToHide)
        .Field("_moneyVFX", &RestroomComponent::_moneyVFX)
        .Field("_price", &RestroomComponent::_price);
}

std::string RestroomComponent::Validate(const RestroomComponent& restroom) {
    if (restroom._price < 0)
        return "_price is negative: the restroom costs 0 or more";
    // Reports the first fault found; an empty string means the data is valid. An empty seat list
    // passes.
    for (const auto& seat : restroom._restPoints) {
        if (!seat)
            return "_restPoints holds an empty entry: point each at a RestPoint";
    }
    return {};
}

void RestroomComponent::Unlock() {
    WallMaterials::Open(_walls, _activeMaterial, _objectsToActivate, _objectToHide);
    OneShotEffect::Spawn(GetScene(), _moneyVFX.Get(), GetTransform().Position());
}

void RestroomComponent::Shuffle(std::vector<Velmor::Ref<RestPoint>>& seats,
                                Velmor::Random& random) {
    // The size becomes an int before the subtraction, so an empty list starts at -1 and skips the
    // loop, where an unsigned size would wrap.
    for (int i = static_cast<int>(seats.size()) - 1; i >= 1; --i) {
        // j may equal i, which leaves that seat in place. With three seats, i runs 2, 1.
        const int j = random.Range(0, i + 1);
        std::swap(seats[static_cast<size_t>(i)], seats[static_cast<size_t>(j)]);
    }
}

}  // namespace Bellhop
