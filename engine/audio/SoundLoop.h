#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

// A sound that repeats for as long as its object is active (a vacuum
// cleaner's motor), placed where the object is each frame (Sounds::Placed).
class SoundLoop final : public Component {
public:
    const std::string& Sound() const { return _sound; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<SoundLoop>& builder);
    static std::string Validate(const SoundLoop& loop);

private:
    void Place();

    std::string _sound;
    bool _playing = false;
};

}  // namespace Velmor
