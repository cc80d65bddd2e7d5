/*
 * Turns a scene into flat lists that a renderer can draw without looking at the scene again. Build
 * settles the camera, its frustum and the sun first, because the culling and detail choices made
 * for the meshes depend on them. It then finds which renderers lie under a silhouette, resolves
 * the colour, model and pose of each enabled renderer, and passes the resulting primitives to
 * AddPrimitive, which culls them, picks their detail and files them in a bucket. Shadows and
 * particle sprites follow, in lists of their own. The lists are emptied at the next Build, while
 * the silhouette search and the set of given warnings carry over.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelVariant.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Silhouette.h"

namespace Velmor {
namespace {

constexpr Color kMissingColor{1.0f, 0.0f, 1.0f, 1.0f};
constexpr float kShadowLift = 0.015f;  // above the floor, below feet
constexpr float kFadeFraction = 0.3f;  // of a particle's life spent fading out
// Opaque colours with an alpha above 1 tell the mesh shader to skip lighting.
constexpr float kGlowAlpha = 2.0f;

// The glow alpha of 2 counts as opaque here, so glowing parts land in the opaque buckets.
bool SeeThrough(const Color& c) {
    return c.w < 0.999f;
}

// Every unit mesh lies within this distance of its centre (a box's corner).
constexpr float kUnitMeshRadius = 0.8661f;
// A round piece is drawn with the fewest facets whose outline strays at most
// this far from the true circle, r (1 - cos(pi / facets)).
constexpr float kMaxFacetErrorPixels = 1.0f;

// The level of kRoundFacets for a round piece of `radiusPixels` on screen.
int DetailLevel(float radiusPixels) {
    // Tries the coarsest level first. Eight facets stray by 0.076 of the radius and so serve up to
    // about 13 pixels, twelve stray by 0.034 and serve up to about 29, and anything larger,
    // infinity included, falls through to level 0.
    for (int level = static_cast<int>(kRoundFacets.size()) - 1; level > 0; --level) {
        const float stray = 1.0f - std::cos(3.14159265f / static_cast<float>(kRoundFacets[level]));
        if (radiusPixels * stray <= kMaxFacetErrorPixels)
            return level;
    }
    return 0;
}

// The planes bounding what a view-projection matrix shows, normals inward
// (rows of the matrix added and subtracted; clip depth from -w to w).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProjection) {
    // glm stores columns, so after the transpose m[i] is row i of the matrix.
    const glm::mat4 m = glm::transpose(viewProjection);
    std::array<glm::vec4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                       m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // Dividing all four components by the normal's length makes dot(normal, point) + w a distance
    // in world units, which InView can compare with a radius.
    for (glm::vec4& plane : planes)
        plane /= glm::length(glm::vec3(plane));
    return planes;
}

float BoundingRadius(const glm::mat4& model) {
    // Takes the longest of the three axis columns, comparing squared lengths so that one square
    // root is enough. A scale of (1, 2, 1) gives 2, hence a radius of about 1.73.
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    return kUnitMeshRadius * scale;
}

glm::mat4 Place(const Vector3& offset, const Quaternion& rotation) {
    return glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(rotation);
}

}  // namespace

// Empties the vectors but keeps their capacity for the next frame. _silhouettes and _warned are
// left alone because they must outlive a single build.
void RenderList::Clear() {
    for (auto& mesh : _buckets) {
        for (auto& bucket : mesh)
            bucket.clear();
    }
    for (auto& mesh : _kept) {
        for (auto& bucket : mesh)
            bucket.clear();
    }
    _shadows.clear();
    _sprites.clear();
}

float RenderList::RoundRadiusPixels(const glm::mat4& model) const {
    // The fourth column is the mesh's centre in world space; its clip w is what the perspective
    // divide uses.
    const glm::vec4 clip = _viewProjection * model[3];
    // Round meshes have radius 0.5 in their unit cube; the largest axis scale bounds it.
    const float radius = 0.5f * BoundingRadius(model) / kUnitMeshRadius;
    // The camera is inside or in front of the sphere here, where the division below would give a
    // huge or negative size; infinity makes DetailLevel choose the finest mesh.
    if (clip.w <= radius)
        return std::numeric_limits<float>::infinity();
    // Projection[1][1] scales height to the -1..1 range, and half the view height turns that into
    // pixels. Radius 0.5 at w 12 with a 60 degree view 720 pixels tall gives 0.5 * 1.732 / 12 *
    // 360, about 26 pixels, which DetailLevel answers with twelve facets.
    return radius * _projection[1][1] / clip.w * 0.5f * static_cast<float>(_viewHeightPixels);
}

bool RenderList::InView(const glm::mat4& model) const {
    const glm::vec3 centre(model[3]);
    const float radius = BoundingRadius(model);
    for (const glm::vec4& plane : _frustum) {
        // Rejects a sphere that lies wholly behind one plane. One that is outside near a corner of
        // the view may still pass, which costs some triangles but loses nothing visible.
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius)
            return false;
    }
    return true;
}

void RenderList::AddPrimitive(const glm::mat4& world, PrimitiveKind kind, const Vector3& size,
                              const Color& color, const Color* silhouette) {
    PrimitiveShape shape = PrimitiveShape::Of(kind, size);
    for (std::size_t i = 0; i < shape.count; ++i) {
        const auto& piece = shape.pieces[i];
        // The piece's matrix acts first, taking the unit mesh into the primitive's local space,
        // and world then takes it into the scene.
        glm::mat4 model = world * piece.local;
        // A mirroring scale would turn the triangles inside out for culling;
        // every mesh is symmetric across x = 0, so mirror it back there.
        if (glm::determinant(glm::mat3(model)) < 0.0f)
            model[0] = -model[0];
        if (!InView(model))
            continue;
        // Meshes other than the round ones come back from AtDetail unchanged, whatever level is
        // passed.
        const auto mesh =
            static_cast<std::size_t>(AtDetail(piece.mesh, DetailLevel(RoundRadiusPixels(model))));
        // An opaque piece under a silhouette is stored twice, in its own colour and in the
        // silhouette's, and stays out of the ordinary buckets so it can be drawn after the
        // scenery. A see-through piece goes to the ordinary buckets and gets no silhouette.
        if (silhouette && !SeeThrough(color)) {
            _kept[mesh][0].push_back({model, color});
            _kept[mesh][1].push_back({model, *silhouette});
            continue;
        }
        _buckets[mesh][SeeThrough(color) ? 1 : 0].push_back({model, color});
    }
}

// Walks the whole subtree and records its renderers, disabled ones too; those are harmless because
// Build looks up enabled renderers only. The pointers are raw, so the list is made anew in each
// build.
void RenderList::CollectSilhouetted(const Transform& transform, const Color& color) {
    for (const std::unique_ptr<Component>& component : transform.GetGameObject().Components()) {
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get()))
            _silhouetted.emplace_back(renderer, color);
    }
    for (const Transform* child : transform.Children())
        CollectSilhouetted(*child, color);
}

void RenderList::Build(Scene& scene, const ModelLibrary& models, float aspect,
                       float poseDeltaSeconds, int viewHeightPixels) {
    // Clear, the view height and the matrices below must all be in place before the first
    // AddPrimitive, since InView and RoundRadiusPixels read them.
    Clear();
    _viewHeightPixels = viewHeightPixels;

    Camera* camera = Camera::Main(scene);
    _hasCamera = camera != nullptr;
    if (camera) {
        _view = camera->ViewMatrix();
        _projection = camera->ProjectionMatrix(aspect);
        _cameraPosition = camera->GetTransform().Position();
        _background = camera->BackgroundColor();
    } else {
        // Nothing authored: look at the origin from above and behind.
        _cameraPosition = Vector3(0.0f, 12.0f, -12.0f);
        _view = glm::lookAtLH(_cameraPosition, Vector3(0.0f), Vectors::kUp);
        // An aspect of 0, as Screen::Aspect gives without a window, would divide by zero in the
        // projection, so 1 stands in for it.
        _projection =
            glm::perspectiveLH_NO(60.0f * kDegToRad, aspect > 0.0f ? aspect : 1.0f, 0.3f, 1000.0f);
        _background = Color(0.5f, 0.5f, 0.5f, 1.0f);
    }
    _viewProjection = _projection * _view;
    _frustum = FrustumPlanes(_viewProjection);

    // Without a light in the scene, this default object supplies the colours and intensity, while
    // the direction comes from the fixed vector below.
    Light defaults;
    const Light* light = Light::Main(scene);
    const Light& sun = light ? *light : defaults;
    Vector3 shining =
        light ? light->GetTransform().Forward() : Normalized(Vector3(0.45f, -1.0f, 0.3f));
    // The light's direction runs from the sun to the surface; shading wants the opposite.
    _sun.towardLight = -Normalized(shining);
    _sun.color = sun.GetColor() * sun.Intensity();
    _sun.sky = sun.AmbientSky();
    _sun.ground = sun.AmbientGround();

    // The counter starts at 0, so the first build searches and sets it to 30. The next 29 builds
    // count down to 1 and the one after searches again, so a newly added Silhouette can take up to
    // 30 builds to show.
    if (--_buildsToRefresh <= 0) {
        _buildsToRefresh = kSilhouetteRefresh;
        _silhouettes.clear();
        for (Silhouette* silhouette : scene.FindAll<Silhouette>())
            _silhouettes.emplace_back(silhouette);
    }
    _silhouetted.clear();
    for (const Ref<Silhouette>& silhouette : _silhouettes) {
        // The list may be many builds old, so each reference is tested before it is used;
        // disabling a Silhouette takes effect at once.
        if (silhouette && silhouette->Enabled())
            CollectSilhouetted(silhouette->GetTransform(), silhouette->GetColor());
    }
    // Sorted by renderer pointer so the loop below can use a binary search; the order must match
    // the comparison in lower_bound.
    std::sort(_silhouetted.begin(), _silhouetted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (MeshRenderer* renderer : scene.FindAll<MeshRenderer>()) {
        if (!renderer->Enabled())
            continue;
        const Color* silhouette = nullptr;
        if (!_silhouetted.empty()) {
            auto it = std::lower_bound(
                _silhouetted.begin(), _silhouetted.end(), renderer,
                [](const auto& entry, const MeshRenderer* r) { return entry.first < r; });
            if (it != _silhouetted.end() && it->first == renderer)
                silhouette = &it->second;
        }
        // Later sources win: the renderer's own colour, then its material if found, then the
        // variant's main tint, which is looked up for models only.
        Color color = renderer->GetColor();
        if (!renderer->Material().empty()) {
            if (const Color* found = models.FindMaterial(renderer->Material())) {
                // Inserting into _warned succeeds once per name, so a missing material logs one
                // line and not one per frame. The prefix keeps material, variant and model names
                // apart.
                color = *found;
            } else if (_warned.insert("material:" + renderer->Material()).second) {
                Log::Warning("no material \"" + renderer->Material() +
                             "\" in the model files (used by " + renderer->GetGameObject().Path() +
                             "); drawing its colour");
            }
        }
        // The offset and rotation apply in the object's local space, before its own transform.
        glm::mat4 world = renderer->GetTransform().LocalToWorldMatrix() *
                          Place(renderer->Offset(), renderer->Rotation());
        if (renderer->ModelName().empty()) {
            AddPrimitive(world, renderer->Primitive(), renderer->Size(), color, silhouette);
            continue;
        }
        ModelVariant::Look look;
        if (const ModelVariant* variant = renderer->GetGameObject().GetComponent<ModelVariant>()) {
            // A variant without a set name uses the set named after the renderer's model.
            const std::string& setName =
                variant->Set().empty() ? renderer->ModelName() : variant->Set();
            if (const ModelVariantSet* set = models.FindVariants(setName)) {
                look = ModelVariant::Pick(*set, variant->Key());
                if (look.tints[static_cast<int>(Model::Tint::Main)])
                    color = *look.tints[static_cast<int>(Model::Tint::Main)];
            } else if (_warned.insert("variants:" + setName).second) {
                Log::Warning("no variant set \"" + setName + "\" in content/models (used by " +
                             renderer->GetGameObject().Path() + "); drawing the model as it is");
            }
        }
        // A variant may swap the model as well as its tints, so the lookup and the warning below
        // use the swapped name.
        const std::string& modelName = look.model ? *look.model : renderer->ModelName();
        const Model* model = models.Find(modelName);
        if (!model) {
            if (_warned.insert("model:" + modelName).second) {
                Log::Warning("no model \"" + modelName + "\" in content/models (used by " +
                             renderer->GetGameObject().Path() + "); drawing a magenta box");
            }
            AddPrimitive(world, PrimitiveKind::Box, renderer->Size(), kMissingColor, silhouette);
            continue;
        }
        // Scaled only now because the primitive and the fallback box above hand Size() to
        // AddPrimitive, which would otherwise count it twice.
        world = glm::scale(world, renderer->Size());
        ModelPose& pose = renderer->Pose();
        if (!model->poses.empty()) {
            auto wanted = ModelPose::Wanted(
                *model, renderer->GetGameObject().GetComponentInParent<Animator>());
            // The first build with a posed model snaps straight to the wanted pose, so the figure
            // does not blend in from a default one. The flag set at the end keeps later builds
            // from restarting the walk cycle.
            if (!renderer->PoseStarted()) {
                pose.Snap(wanted);
                // Each figure starts at its own point of the cycle, so a crowd does not march.
                pose.SetWalkPhase(
                    static_cast<float>(ModelVariant::KeyOf(0, renderer->InstanceId()) >> 8) /
                    16777216.0f);
                renderer->SetPoseStarted();
            }
            // Runs before any culling, so figures outside the view keep moving and are in step
            // when they come back into it.
            pose.Advance(*model, wanted, poseDeltaSeconds);
        }
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            const Model::Part& part = model->parts[i];
            // Main takes the colour settled above, and Own keeps the part's colour. Any other tint
            // replaces it only if the variant's look supplies one.
            Color partColor = part.color;
            if (part.tint == Model::Tint::Main)
                partColor = color;
            else if (part.tint != Model::Tint::Own && look.tints[static_cast<int>(part.tint)])
                partColor = *look.tints[static_cast<int>(part.tint)];
            // A see-through part keeps its alpha for blending, so the glow mark goes to opaque
            // parts only.
            if (part.glow && !SeeThrough(partColor))
                partColor.w = kGlowAlpha;
            AddPrimitive(world * pose.PartMatrix(*model, i), part.primitive, part.size, partColor,
                         silhouette);
        }
    }

    for (BlobShadow* shadow : scene.FindAll<BlobShadow>()) {
        if (!shadow->Enabled())
            continue;
        Vector3 at = shadow->GetTransform().Position();
        // The height above the ground decides the footprint; one that has faded or shrunk to
        // nothing is dropped.
        BlobShadow::Footprint footprint = shadow->At(at.y - shadow->GroundHeight());
        if (footprint.opacity <= 0.0f || footprint.radius <= 0.0f)
            continue;
        _shadows.push_back({Vector3(at.x, shadow->GroundHeight() + kShadowLift, at.z),
                            footprint.radius, footprint.opacity});
    }

    for (ParticleEmitter* emitter : scene.FindAll<ParticleEmitter>()) {
        if (!emitter->Enabled())
            continue;
        for (const ParticleEmitter::Particle& p : emitter->Particles()) {
            // A lifetime of 0 counts as fully spent, which avoids the division and gives alpha 0.
            float left = p.lifetime > 0.0f ? 1.0f - p.age / p.lifetime : 0.0f;
            Color c = p.color;
            // At age 0.85 of a lifetime of 1, 0.15 is left; divided by 0.3 that halves the alpha.
            // Before age 0.7 the clamp holds the factor at 1.
            c.w *= std::clamp(left / kFadeFraction, 0.0f, 1.0f);
            _sprites.push_back({p.position, p.size, c, p.angle, static_cast<int>(p.shape)});
        }
    }
}

std::size_t RenderList::InstanceCount() const {
    std::size_t n = 0;
    for (const auto& mesh : _buckets) {
        for (const auto& bucket : mesh)
            n += bucket.size();
    }
    // Index 0 holds the objects themselves and index 1 their silhouette copies, which would count
    // them twice.
    for (const auto& mesh : _kept)
        n += mesh[0].size();
    return n;
}

// GlRenderer::Draw issues one instanced draw per batch counted here, so its return value matches
// this number for the same list.
std::size_t RenderList::BatchCount() const {
    std::size_t n = 0;
    for (const auto& mesh : _buckets) {
        for (const auto& bucket : mesh)
            n += bucket.empty() ? 0 : 1;
    }
    for (const auto& mesh : _kept) {
        for (const auto& bucket : mesh)
            n += bucket.empty() ? 0 : 1;
    }
    return n + (_shadows.empty() ? 0 : 1) + (_sprites.empty() ? 0 : 1);
}

}  // namespace Velmor
