#pragma once

#include <array>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/PrimitiveShape.h"
#include "engine/render/RenderList.h"

namespace Velmor {

class GlProgram;

// Draws a RenderList with OpenGL 3.3 core: one instanced draw per non-empty
// mesh bucket (opaque first, then see-through), one for all blob shadows and
// one for all particle sprites. Needs the context that was current at
// construction to be current for every call and at destruction.
class GlRenderer {
public:
    GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Clears and draws into the bound framebuffer of `width` x `height`
    // pixels. Returns the number of draw calls made.
    int Draw(const RenderList& list, int width, int height);

    struct ShadowVertex {
        float centreRadius[4];
        float opacity;
    };
    struct SpriteVertex {
        float positionSize[4];
        float color[4];
        float angleShape[2];
    };

private:
    struct Mesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };
    void UploadInstances(const void* data, std::size_t bytes);
    void PointInstances(std::size_t byteOffset);

    std::unique_ptr<GlProgram> _meshProgram;
    std::unique_ptr<GlProgram> _shadowProgram;
    std::unique_ptr<GlProgram> _spriteProgram;
    std::array<Mesh, kMeshKindCount> _meshes{};
    GLuint _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    GLuint _quadBuffer = 0;
    GLuint _shadowVao = 0;
    GLuint _shadowBuffer = 0;
    GLuint _spriteVao = 0;
    GLuint _spriteBuffer = 0;
    // Kept between frames so a steady scene allocates nothing.
    std::vector<RenderList::Instance> _packed;
    std::vector<ShadowVertex> _shadows;
    std::vector<SpriteVertex> _sprites;
};

}  // namespace Velmor
