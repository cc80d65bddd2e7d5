#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

// A step sound each time its object has walked `stride` units over the
// ground (height changes and standing still make none), placed where the
// object is. Steps alternate a semitone up and down so a walk is not a tick.
class Footsteps final : public Component {
public:
    static constexpr float kMinStride = 0.05f;

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeBuilder<Footsteps>& builder);
    static std::string Validate(const Footsteps& steps);

private:
    std::string _sound;
    float _stride = 0.9f;  // world units, at least kMinStride

    Vector3 _last{0.0f};
    float _walked = 0.0f;
    bool _left = false;
};

}  // namespace Velmor
