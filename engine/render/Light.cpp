/*
 * Registers the light's authored fields and picks the light that serves as the scene's sun.
 */
#include "engine/render/Light.h"

#include "engine/core/Scene.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Light);

void Light::Describe(TypeBuilder<Light>& builder) {
    builder.Field("color", &Light::_color)
        .Field("intensity", &Light::_intensity)
        .Field("ambientSky", &Light::_ambientSky)
        .Field("ambientGround", &Light::_ambientGround);
}

Light* Light::Main(const Scene& scene) {
    // Disabled lights are passed over, and the first enabled one in search order wins; callers
    // must handle nullptr when there is none.
    for (Light* light : scene.FindAll<Light>()) {
        if (light->Enabled())
            return light;
    }
    return nullptr;
}

}  // namespace Velmor
