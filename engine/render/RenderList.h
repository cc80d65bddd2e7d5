#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/PrimitiveShape.h"

namespace Velmor {

class MeshRenderer;
class ModelLibrary;
class Scene;
class Silhouette;
class Transform;

// What one frame draws, gathered from a scene without touching the GPU: mesh
// instances bucketed by mesh and by opaque / see-through (one instanced draw
// per bucket), blob shadows, particle sprites, the camera and the sun. Built
// once per rendered frame; the buffers are kept between frames to avoid
// allocations. Main thread only.
class RenderList {
public:
    struct Instance {
        glm::mat4 model;
        Color color;
    };
    struct Shadow {
        Vector3 centre;
        float radius;
        float opacity;
    };
    struct Sprite {
        Vector3 position;
        float size;
        Color color;
        float angle;  // degrees
        int shape;    // ParticleEmitter::Shape
    };
    struct Sun {
        Vector3 towardLight;  // unit vector from a surface toward the sun
        Color color;
        Color sky;
        Color ground;
    };

    // Gathers the active renderers, shadows and emitters of `scene`. Model
    // poses advance by `poseDeltaSeconds` (game time; 0 holds them). Unknown
    // model or material names are drawn as a magenta box / in `color` and
    // warned about once each. Pieces wholly outside the camera's view are left
    // out; round ones get the detail their size on a view `viewHeightPixels`
    // tall needs.
    void Build(Scene& scene, const ModelLibrary& models, float aspect, float poseDeltaSeconds,
               int viewHeightPixels = kDefaultViewHeight);
    static constexpr int kDefaultViewHeight = 720;

    const std::vector<Instance>& Instances(MeshKind mesh, bool seeThrough) const {
        return _buckets[static_cast<std::size_t>(mesh)][seeThrough ? 1 : 0];
    }
    // The opaque parts of objects under a Silhouette: drawn as themselves
    // after the scenery (`ghost` false), and in the silhouette's colour where
    // the scenery hides them (`ghost` true).
    const std::vector<Instance>& Kept(MeshKind mesh, bool ghost) const {
        return _kept[static_cast<std::size_t>(mesh)][ghost ? 1 : 0];
    }
    const std::vector<Shadow>& Shadows() const { return _shadows; }
    const std::vector<Sprite>& Sprites() const { return _sprites; }
    const glm::mat4& View() const { return _view; }
    const glm::mat4& Projection() const { return _projection; }
    const Vector3& CameraPosition() const { return _cameraPosition; }
    const Color& Background() const { return _background; }
    const Sun& GetSun() const { return _sun; }
    bool HasCamera() const { return _hasCamera; }

    // Instances drawn as themselves (silhouettes not counted).
    std::size_t InstanceCount() const;
    // Non-empty mesh buckets (kept and silhouette ones too), plus one each for
    // shadows and sprites when present.
    std::size_t BatchCount() const;

private:
    void AddPrimitive(const glm::mat4& world, PrimitiveKind kind, const Vector3& size,
                      const Color& color, const Color* silhouette);
    // Whether a unit mesh placed by `model` can show: its bounding sphere
    // meets the view. The software driver pays for every triangle sent, seen
    // or not, so what lies outside is left out of the list.
    bool InView(const glm::mat4& model) const;
    // The radius on screen, in pixels, of a round unit mesh placed by `model`.
    float RoundRadiusPixels(const glm::mat4& model) const;
    void Clear();
    void CollectSilhouetted(const Transform& transform, const Color& color);

    std::array<std::array<std::vector<Instance>, 2>, kMeshKindCount> _buckets;
    std::array<std::array<std::vector<Instance>, 2>, kMeshKindCount> _kept;
    // Silhouettes are searched for every kSilhouetteRefresh builds (a
    // scene-wide search); the renderers under them are collected each build.
    static constexpr int kSilhouetteRefresh = 30;
    std::vector<Ref<Silhouette>> _silhouettes;
    int _buildsToRefresh = 0;
    std::vector<std::pair<const MeshRenderer*, Color>> _silhouetted;  // sorted by renderer
    std::vector<Shadow> _shadows;
    std::vector<Sprite> _sprites;
    glm::mat4 _view{1.0f};
    glm::mat4 _projection{1.0f};
    glm::mat4 _viewProjection{1.0f};
    int _viewHeightPixels = kDefaultViewHeight;
    // The view's six planes (x, y, z normal pointing inward, w offset), unit normals.
    std::array<glm::vec4, 6> _frustum{};
    Vector3 _cameraPosition{0.0f};
    Color _background{0.5f, 0.5f, 0.5f, 1.0f};
    Sun _sun{};
    bool _hasCamera = false;
    std::set<std::string, std::less<>> _warned;
};

}  // namespace Velmor
