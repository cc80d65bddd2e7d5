#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

class Scene;

// The scene's sun: a directional light shining along its object's forward,
// with a soft two-tone ambient (sky colour from above, ground colour from
// below) so faces away from the sun are never black. The first active one is
// used; without one the renderer uses these defaults with a sun from the
// upper left.
class Light final : public Component {
public:
    const Color& GetColor() const { return _color; }
    float Intensity() const { return _intensity; }
    const Color& AmbientSky() const { return _ambientSky; }
    const Color& AmbientGround() const { return _ambientGround; }
    void SetColor(const Color& color) { _color = color; }
    void SetIntensity(float intensity) { _intensity = intensity; }

    static Light* Main(const Scene& scene);
    static void Describe(TypeBuilder<Light>& builder);

private:
    Color _color{1.0f, 0.97f, 0.92f, 1.0f};
    float _intensity = 0.85f;
    Color _ambientSky{0.62f, 0.66f, 0.75f, 1.0f};
    Color _ambientGround{0.42f, 0.38f, 0.36f, 1.0f};
};

}  // namespace Velmor
