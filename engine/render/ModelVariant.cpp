/*
 * Turns a run's seed and an object's creation number into a key, and a key into a body model and
 * tint colours. Awake stores the key once, and Pick depends on nothing but the set and the key, so
 * equal inputs give equal looks.
 */
#include "engine/render/ModelVariant.h"

#include <string>

#include "engine/core/World.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(ModelVariant);

namespace {

// A 32-bit finaliser: neighbouring inputs land far apart.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

}  // namespace

void ModelVariant::Describe(TypeBuilder<ModelVariant>& builder) {
    builder.Field("set", &ModelVariant::_set).Field("index", &ModelVariant::_index);
}

std::string ModelVariant::Validate(const ModelVariant& variant) {
    if (variant._index < -1)
        return "index: " + std::to_string(variant._index) +
               " is not a look; give -1 (picked per object) or 0 and up";
    return {};
}

std::uint32_t ModelVariant::KeyOf(std::uint32_t seed, std::uint64_t creation) {
    // Folds both halves of the 64-bit number into the hash; multiplying the high half first keeps
    // equal halves from cancelling to zero.
    return Mix(seed ^ Mix(static_cast<std::uint32_t>(creation) ^
                          static_cast<std::uint32_t>(creation >> 32) * 0x9e3779b9u));
}

ModelVariant::Look ModelVariant::Pick(const ModelVariantSet& set, std::uint32_t key) {
    Look look;
    // A forced index walks the models in order, so previews show each body.
    if (!set.models.empty())
        look.model = &set.models[key % set.models.size()];
    for (int slot = 0; slot < ModelVariantSet::kSlotCount; ++slot) {
        const auto& colours = set.tints[slot];
        if (!colours.empty()) {
            // The slot number changes the hash input, so slots with equally long lists are not
            // tied to the same index. An empty list leaves its tint unset.
            std::uint32_t roll = Mix(key * 0x9e3779b9u + static_cast<std::uint32_t>(slot) + 1u);
            look.tints[slot] = colours[roll % colours.size()];
        }
    }
    return look;
}

void ModelVariant::Awake() {
    _key = KeyOf(GetWorld().Seed(), InstanceId());
}

}  // namespace Velmor
