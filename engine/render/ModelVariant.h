#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Model.h"

namespace Velmor {

// Gives the model renderer on its object one look out of a variant set of the
// model files (body model and tint colours, see ModelVariantSet), so a crowd
// of copies of one template does not look like clones. Authored:
//   set    name of the variant set ("" uses the renderer's model name);
//   index  -1 picks from the run's seed and the object's creation order; 0 or
//          more forces that look (previews). [Limit: >= -1]
// The pick is a hash, not a draw from the gameplay random source, so looks
// never change a seeded run's rolls, and one seed gives the same crowd. Read
// by the renderer only; headless runs keep it as plain data.
class ModelVariant final : public Component {
public:
    // What a look overrides: the body model, and the colour of each tint slot.
    struct Look {
        const std::string* model = nullptr;  // none: the renderer's own
        std::array<std::optional<Color>, ModelVariantSet::kSlotCount> tints{};
    };

    // The look of `key` in `set`: each choice is an independent mix of the
    // key, so every list length gets an even spread.
    static Look Pick(const ModelVariantSet& set, std::uint32_t key);
    // A key from a run's seed and an object's creation number.
    static std::uint32_t KeyOf(std::uint32_t seed, std::uint64_t creation);

    const std::string& Set() const { return _set; }
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    // The forced index, or the key drawn at creation.
    std::uint32_t Key() const { return _index >= 0 ? static_cast<std::uint32_t>(_index) : _key; }

    void Awake() override;

    static void Describe(TypeBuilder<ModelVariant>& builder);
    static std::string Validate(const ModelVariant& variant);

private:
    std::string _set;
    int _index = -1;
    std::uint32_t _key = 0;
};

}  // namespace Velmor
