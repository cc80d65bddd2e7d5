/*
 * Breaks a primitive of a given kind and size into unit meshes, each with the matrix that scales
 * and places it. Most kinds become one scaled mesh; a capsule becomes a cylinder and two domes, or
 * one sphere when it is too short for a shaft. Round pieces are named at their finest level here,
 * and RenderList::AddPrimitive swaps in a coarser one later.
 */
#include "engine/render/PrimitiveShape.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace Velmor {

PrimitiveShape PrimitiveShape::Of(PrimitiveKind kind, const Vector3& size) {
    PrimitiveShape shape;
    auto add = [&shape](MeshKind mesh, const glm::mat4& local) {
        // There is no bounds check: pieces holds three entries, and a capsule with a shaft uses
        // them all.
        shape.pieces[shape.count++] = Piece{mesh, local};
    };
    const glm::mat4 identity(1.0f);
    switch (kind) {
        case PrimitiveKind::Box:
            add(MeshKind::Box, glm::scale(identity, size));
            break;
        case PrimitiveKind::Cylinder:
            add(MeshKind::Cylinder, glm::scale(identity, size));
            break;
        case PrimitiveKind::Sphere:
            add(MeshKind::Sphere, glm::scale(identity, size));
            break;
        case PrimitiveKind::Plane:
            add(MeshKind::Plane, glm::scale(identity, Vector3(size.x, 1.0f, size.z)));
            break;
        case PrimitiveKind::Cone:
            add(MeshKind::Cone, glm::scale(identity, size));
            break;
        case PrimitiveKind::Capsule: {
            float diameter = std::min(size.x, size.z);
            // Size (1, 3, 1) gives diameter 1 and shaft 2: the cylinder spans y -1..1 and the
            // domes add 0.5 at either end, 3 in all.
            float shaft = std::max(size.y - diameter, 0.0f);
            // A capsule shorter than its width is a squashed sphere.
            float capHeight = std::min(diameter, size.y);
            Vector3 capSize(size.x, capHeight, size.z);
            if (shaft <= 0.0f) {
                add(MeshKind::Sphere, glm::scale(identity, capSize));
                break;
            }
            add(MeshKind::Cylinder, glm::scale(identity, Vector3(size.x, shaft, size.z)));
            // A dome spans y 0..0.5 of its unit cube; the lower one is turned over, not mirrored.
            glm::mat4 top = glm::translate(identity, Vector3(0.0f, shaft * 0.5f, 0.0f));
            glm::mat4 bottom =
                glm::rotate(glm::translate(identity, Vector3(0.0f, -shaft * 0.5f, 0.0f)),
                            3.14159265358979f, Vector3(1.0f, 0.0f, 0.0f));
            add(MeshKind::Dome, glm::scale(top, capSize));
            add(MeshKind::Dome, glm::scale(bottom, capSize));
            break;
        }
    }
    return shape;
}

}  // namespace Velmor
