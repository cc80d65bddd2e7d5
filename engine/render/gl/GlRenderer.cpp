/*
 * Draws a RenderList with OpenGL using three programs: meshes, blob shadows and sprites. The
 * constructor uploads the unit meshes and a shared quad once; Draw then streams the frame's
 * instances and issues one instanced call per non-empty batch. The order of passes matters: opaque
 * scenery fills the depth buffer, silhouettes are drawn where that depth hides them, the kept
 * objects follow, and the blended shadows, see-through meshes and sprites come last. The GL
 * context must be current for construction, drawing and destruction.
 */
#include "engine/render/gl/GlRenderer.h"

#include <cstddef>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderList.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"

namespace Velmor {

using ShadowVertex = GlRenderer::ShadowVertex;
using SpriteVertex = GlRenderer::SpriteVertex;

namespace {

// A mat4 attribute takes four locations in a row, 2 to 5, which puts the colour at 6. These
// numbers must agree with the mesh vertex shader.
constexpr GLuint kInstanceMatrixLocation = 2;
constexpr GLuint kInstanceColorLocation = 6;

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A bound vertex array over the shared unit quad (attribute 0), with a fresh
// per-instance buffer bound for the attributes that follow.
GLuint MakeQuadVao(GLuint quadBuffer, GLuint& instanceBuffer) {
    // Each attribute remembers the buffer bound when its pointer was set, so the quad's attribute
    // must be set up before the instance buffer is bound. The vertex array and instance buffer
    // stay bound on return for the PerInstance calls that follow.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    return vao;
}

void PerInstance(GLuint location, GLint floats, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
}

}  // namespace

GlRenderer::GlRenderer() {
    // The programs come before the raw GL buffers and arrays, so a shader that fails to build
    // throws before any of those exist to be left behind.
    _meshProgram =
        std::make_unique<GlProgram>(GlShaders::kMeshVertex, GlShaders::kMeshFragment, "mesh");
    _shadowProgram =
        std::make_unique<GlProgram>(GlShaders::kShadowVertex, GlShaders::kShadowFragment, "shadow");
    _spriteProgram =
        std::make_unique<GlProgram>(GlShaders::kSpriteVertex, GlShaders::kSpriteFragment, "sprite");

    glGenBuffers(1, &_instanceBuffer);
    // The MeshKind value is the index into _meshes, both here and in Draw.
    for (int kind = 0; kind < kMeshKindCount; ++kind) {
        PrimitiveMesh data = PrimitiveMesh::Make(static_cast<MeshKind>(kind));
        Mesh& mesh = _meshes[kind];
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(PrimitiveMesh::Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex), Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex),
                              Offset(offsetof(PrimitiveMesh::Vertex, normal)));
        glGenBuffers(1, &mesh.indices);
        // The index buffer binding is part of the vertex array's state, so it has to be made while
        // mesh.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        // The matrix and colour attributes are only enabled here. Their pointers depend on where a
        // bucket starts in the shared buffer, so PointInstances sets them before each draw.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(kInstanceMatrixLocation + i);
            glVertexAttribDivisor(kInstanceMatrixLocation + i, 1);
        }
        glEnableVertexAttribArray(kInstanceColorLocation);
        glVertexAttribDivisor(kInstanceColorLocation, 1);
    }

    // Two triangles covering -1..1 on both axes, six corners drawn without an index buffer.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &_quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);

    // MakeQuadVao leaves its array and buffer bound, so the PerInstance calls must come right
    // after it. The first attribute packs the centre and radius into four floats.
    _shadowVao = MakeQuadVao(_quadBuffer, _shadowBuffer);
    PerInstance(1, 4, sizeof(ShadowVertex), 0);
    PerInstance(2, 1, sizeof(ShadowVertex), offsetof(ShadowVertex, opacity));

    // Same pattern: position and size, then colour, then angle and shape, matching the field order
    // Draw fills in.
    _spriteVao = MakeQuadVao(_quadBuffer, _spriteBuffer);
    PerInstance(1, 4, sizeof(SpriteVertex), 0);
    PerInstance(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
    PerInstance(3, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, angleShape));

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GlRenderer::~GlRenderer() {
    for (Mesh& mesh : _meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteVertexArrays(1, &_shadowVao);
    glDeleteVertexArrays(1, &_spriteVao);
    GLuint buffers[] = {_instanceBuffer, _quadBuffer, _shadowBuffer, _spriteBuffer};
    glDeleteBuffers(4, buffers);
}

void GlRenderer::UploadInstances(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Grows to half again the needed size and does not shrink. A need of 1000 bytes sets 1500, so
    // a later frame of 1400 keeps the same size.
    if (bytes > _instanceCapacity)
        _instanceCapacity = bytes + bytes / 2;
    // Fresh storage each frame (orphaning) so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    // The store may be larger than the data, so only the used front part is filled.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlRenderer::PointInstances(std::size_t byteOffset) {
    // Changes the bound vertex array and refers to the bound array buffer, so the caller must bind
    // both first. OpenGL 3.3 has no base instance for draws; moving the pointers is how a draw
    // starts partway into the shared buffer.
    const GLsizei stride = sizeof(RenderList::Instance);
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(kInstanceMatrixLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(byteOffset + i * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kInstanceColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(byteOffset + offsetof(RenderList::Instance, color)));
}

int GlRenderer::Draw(const RenderList& list, int width, int height) {
    int calls = 0;
    glViewport(0, 0, width, height);
    const Color& bg = list.Background();
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    // The depth mask also governs glClear: if it were off, last frame's depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound outward in a left-handed world, so fronts show clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    const glm::mat4 viewProjection = list.Projection() * list.View();

    // All buckets go into one buffer; each draw points the instance attributes at its slice.
    std::vector<RenderList::Instance>& packed = _packed;
    // The vector is a member, so its memory is reused from frame to frame.
    packed.clear();
    std::array<std::array<std::size_t, 2>, kMeshKindCount> first{};
    std::array<std::array<std::size_t, 2>, kMeshKindCount> firstKept{};
    for (int kind = 0; kind < kMeshKindCount; ++kind) {
        for (int seeThrough = 0; seeThrough < 2; ++seeThrough) {
            const auto& bucket = list.Instances(static_cast<MeshKind>(kind), seeThrough == 1);
            // The size before the insert is the index of the slice's first instance. With 3 opaque
            // boxes and 2 kept ones, the boxes start at 0, the kept ones at 3 and the see-through
            // boxes at 5. For the kept lists the second index means ghost, not see-through.
            first[kind][seeThrough] = packed.size();
            packed.insert(packed.end(), bucket.begin(), bucket.end());
            const auto& kept = list.Kept(static_cast<MeshKind>(kind), seeThrough == 1);
            firstKept[kind][seeThrough] = packed.size();
            packed.insert(packed.end(), kept.begin(), kept.end());
        }
    }
    // With nothing packed the upload is skipped, and drawBuckets then passes over all the empty
    // buckets.
    if (!packed.empty())
        UploadInstances(packed.data(), packed.size() * sizeof(RenderList::Instance));

    // glUniform calls act on the program in use, so this must come first. The values stay with the
    // program, which lets the see-through pass below reuse them.
    _meshProgram->Use();
    glUniformMatrix4fv(_meshProgram->Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    const RenderList::Sun& sun = list.GetSun();
    glUniform3fv(_meshProgram->Uniform("uTowardLight"), 1, glm::value_ptr(sun.towardLight));
    glUniform3f(_meshProgram->Uniform("uSunColor"), sun.color.x, sun.color.y, sun.color.z);
    glUniform3f(_meshProgram->Uniform("uSky"), sun.sky.x, sun.sky.y, sun.sky.z);
    glUniform3f(_meshProgram->Uniform("uGround"), sun.ground.x, sun.ground.y, sun.ground.z);
    glUniform3fv(_meshProgram->Uniform("uCamera"), 1, glm::value_ptr(list.CameraPosition()));

    auto drawBuckets = [&](int seeThrough, bool kept) {
        for (int kind = 0; kind < kMeshKindCount; ++kind) {
            const auto& bucket = kept
                                     ? list.Kept(static_cast<MeshKind>(kind), seeThrough == 1)
                                     : list.Instances(static_cast<MeshKind>(kind), seeThrough == 1);
            if (bucket.empty())
                continue;
            const Mesh& mesh = _meshes[kind];
            glBindVertexArray(mesh.vao);
            glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
            // The offset has to come from the same table as the bucket, since ordinary and kept
            // slices are interleaved in the buffer.
            PointInstances((kept ? firstKept : first)[kind][seeThrough] *
                           sizeof(RenderList::Instance));
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(bucket.size()));
            ++calls;
        }
    };
    // Opaque scenery goes first, because the silhouette pass tests against the depth it leaves.
    drawBuckets(0, false);
    // Silhouettes first, where the scenery alone hides them; then the kept
    // objects themselves, which cover their silhouette wherever they show.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Silhouettes must leave no depth behind, or they would interfere with what is drawn after
    // them.
    glDepthMask(GL_FALSE);
    // The reversed test passes only where something nearer is already drawn. Over bare background
    // the cleared depth is the farthest value, so nothing passes there.
    glDepthFunc(GL_GREATER);
    drawBuckets(1, true);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Back under the normal test and writing depth, the kept objects sort themselves against the
    // scenery and each other.
    drawBuckets(0, true);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // From here on, blended surfaces test against the depth buffer without writing to it, so they
    // do not cut holes in one another.
    glDepthMask(GL_FALSE);

    if (!list.Shadows().empty()) {
        std::vector<ShadowVertex>& shadows = _shadows;
        shadows.clear();
        for (const auto& s : list.Shadows()) {
            shadows.push_back({{s.centre.x, s.centre.y, s.centre.z, s.radius}, s.opacity});
        }
        glBindBuffer(GL_ARRAY_BUFFER, _shadowBuffer);
        // Gives the buffer a new store sized to this frame's shadows, so no capacity is tracked as
        // it is for meshes.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(shadows.size() * sizeof(ShadowVertex)), shadows.data(),
                     GL_STREAM_DRAW);
        _shadowProgram->Use();
        glUniformMatrix4fv(_shadowProgram->Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the flat quads slightly toward the camera in depth, so they do not flicker against
        // the floor they lie on.
        glPolygonOffset(-1.0f, -1.0f);
        glBindVertexArray(_shadowVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows.size()));
        ++calls;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    // The shadow pass may have switched programs, so the mesh program is selected again. Drawing
    // after the shadows lets see-through meshes blend over them.
    _meshProgram->Use();
    drawBuckets(1, false);

    if (!list.Sprites().empty()) {
        std::vector<SpriteVertex>& sprites = _sprites;
        sprites.clear();
        for (const auto& s : list.Sprites()) {
            // The shape travels as a float because it shares an attribute with the angle.
            sprites.push_back({{s.position.x, s.position.y, s.position.z, s.size},
                               {s.color.x, s.color.y, s.color.z, s.color.w},
                               {s.angle, static_cast<float>(s.shape)}});
        }
        glBindBuffer(GL_ARRAY_BUFFER, _spriteBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)), sprites.data(),
                     GL_STREAM_DRAW);
        _spriteProgram->Use();
        glUniformMatrix4fv(_spriteProgram->Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        // Billboards face the camera: its right and up axes in world space.
        const glm::mat4& view = list.View();
        // The rows of the view's rotation are the camera's axes, and glm indexes by column first,
        // so the row is read across three columns. An unrotated view gives right (1, 0, 0) and up
        // (0, 1, 0).
        glUniform3f(_spriteProgram->Uniform("uCameraRight"), view[0][0], view[1][0], view[2][0]);
        glUniform3f(_spriteProgram->Uniform("uCameraUp"), view[0][1], view[1][1], view[2][1]);
        // The quads are shown whichever way their corners wind.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(_spriteVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size()));
        ++calls;
    }

    // Unbinding the vertex array keeps later buffer and attribute calls from altering it, and the
    // depth mask is turned back on so a later clear reaches the depth buffer.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return calls;
}

}  // namespace Velmor
