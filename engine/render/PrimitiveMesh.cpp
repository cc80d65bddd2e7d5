/*
 * Builds the vertex and index lists of the unit-sized meshes. Make chooses a shape function and
 * gives the cylinder, sphere and dome the facet count that Facets finds for their detail level.
 * Each shape function fills a local Builder, which stores vertices, turns triangles to match their
 * normals and gives up the finished mesh through Take. Triangles refer to vertices by index, so
 * their vertices have to be added first.
 */
#include "engine/render/PrimitiveMesh.h"

#include <cmath>

namespace Velmor {
namespace {

constexpr float kPi = 3.14159265358979f;
// Facets around a round mesh (kRoundFacets: multiples of 4, so each level
// reaches its unit cube's sides and mirrors across x = 0); a sphere has half
// as many rings from pole to pole.
constexpr int kRoundSegments = kRoundFacets[0];

class Builder {
public:
    // Normalises the normal itself, so callers may pass any non-zero length, as the cone does. The
    // returned index is what Triangle and Quad expect.
    std::uint32_t Vertex(const Vector3& p, const Vector3& n) {
        _mesh.vertices.push_back({p, Normalized(n)});
        return static_cast<std::uint32_t>(_mesh.vertices.size() - 1);
    }
    // Adds a triangle, turned if needed so it faces along its vertices' normals.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = _mesh.vertices;
        // The cross product points the way the winding a, b, c faces. If it opposes the summed
        // normals, swapping two corners reverses it, so callers can list corners in either
        // direction.
        Vector3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        Vector3 normal = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, normal) < 0.0f)
            std::swap(b, c);
        _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
    }
    // The corners must follow the outline in order, because the split runs along the diagonal from
    // a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat disc at height y facing `up` (+1) or down (-1).
    void Disc(float y, float facing, int segments) {
        std::uint32_t centre = Vertex({0.0f, y, 0.0f}, {0.0f, facing, 0.0f});
        // Runs one step past the last segment to repeat the first rim point and close the fan: 8
        // segments give 9 rim vertices and 8 triangles.
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            std::uint32_t v =
                Vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0.0f, facing, 0.0f});
            if (i > 0)
                Triangle(centre, v - 1, v);
        }
    }
    // Moves the mesh out, so the builder is finished after this call.
    PrimitiveMesh Take() { return std::move(_mesh); }

private:
    PrimitiveMesh _mesh;
};

PrimitiveMesh Box() {
    Builder b;
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    // Each face gets its own four vertices, since a corner shared between faces could hold only
    // one normal and the edges would shade as if rounded.
    for (const Vector3& n : normals) {
        // Two axes across the face.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 w = glm::cross(n, u);
        Vector3 c = n * 0.5f;
        std::uint32_t v0 = b.Vertex(c - u * 0.5f - w * 0.5f, n);
        std::uint32_t v1 = b.Vertex(c + u * 0.5f - w * 0.5f, n);
        std::uint32_t v2 = b.Vertex(c + u * 0.5f + w * 0.5f, n);
        std::uint32_t v3 = b.Vertex(c - u * 0.5f + w * 0.5f, n);
        b.Quad(v0, v1, v2, v3);
    }
    return b.Take();
}

PrimitiveMesh Plane() {
    Builder b;
    Vector3 n(0, 1, 0);
    // The order in which these arguments are evaluated does not matter, because each call returns
    // the index of its own vertex.
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n),
           b.Vertex({0.5f, 0, 0.5f}, n), b.Vertex({-0.5f, 0, 0.5f}, n));
    return b.Take();
}

// The whole sphere, or its upper half (a dome, open at y = 0).
PrimitiveMesh Sphere(bool dome, int segments, int sphereRings) {
    Builder b;
    std::vector<std::uint32_t> grid;
    const int rings = dome ? sphereRings / 2 : sphereRings;
    for (int ring = 0; ring <= rings; ++ring) {
        // Divides by the full ring count even for a dome, so that half the rings end at the
        // equator: with 8 rings the dome stops at ring 4, a quarter turn from the pole.
        float polar = kPi * static_cast<float>(ring) / static_cast<float>(sphereRings);
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 p(std::sin(polar) * std::cos(a), std::cos(polar),
                      std::sin(polar) * std::sin(a));
            grid.push_back(b.Vertex(p * 0.5f, p));
        }
    }
    // Each ring stores its first point again at the end, so a row is one longer than the segment
    // count and s + 1 needs no wrapping.
    const int row = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = grid[ring * row + s], c = grid[(ring + 1) * row + s];
            std::uint32_t d = grid[(ring + 1) * row + s + 1], e = grid[ring * row + s + 1];
            // At the top pole a and e coincide, and at the bottom pole c and d do, so those
            // triangles would have no area. The second test uses the full ring count because a
            // dome's last ring is not a pole and needs its triangles.
            if (ring > 0)
                b.Triangle(a, c, e);
            if (ring < sphereRings - 1)
                b.Triangle(e, c, d);
        }
    }
    return b.Take();
}

PrimitiveMesh Cylinder(int segments) {
    Builder b;
    for (int s = 0; s < segments; ++s) {
        float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        Vector3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
        // Neighbouring quads repeat their shared edge with the same normals, so the side still
        // shades smoothly.
        b.Quad(b.Vertex(n0 * 0.5f + Vector3(0, -0.5f, 0), n0),
               b.Vertex(n1 * 0.5f + Vector3(0, -0.5f, 0), n1),
               b.Vertex(n1 * 0.5f + Vector3(0, 0.5f, 0), n1),
               b.Vertex(n0 * 0.5f + Vector3(0, 0.5f, 0), n0));
    }
    // The caps add their own rim vertices with vertical normals, which keeps the edge to the side
    // sharp.
    b.Disc(0.5f, 1.0f, segments);
    b.Disc(-0.5f, -1.0f, segments);
    return b.Take();
}

PrimitiveMesh Cone() {
    Builder b;
    // The side normal leans up by the slope: radius 0.5 over height 1.
    const float rise = 0.5f;
    for (int s = 0; s < kRoundSegments; ++s) {
        float a0 = 2.0f * kPi * static_cast<float>(s) / kRoundSegments;
        float a1 = 2.0f * kPi * static_cast<float>(s + 1) / kRoundSegments;
        // The tip gets one vertex per facet, its normal aimed along the facet's middle, as no
        // single normal would suit all sides.
        float am = 0.5f * (a0 + a1);
        Vector3 n0(std::cos(a0), rise, std::sin(a0)), n1(std::cos(a1), rise, std::sin(a1)),
            nm(std::cos(am), rise, std::sin(am));
        b.Triangle(b.Vertex({0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, n0),
                   b.Vertex({0.0f, 0.5f, 0.0f}, nm),
                   b.Vertex({0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, n1));
    }
    b.Disc(-0.5f, -1.0f, kRoundSegments);
    return b.Take();
}

// Finds the detail level by asking AtDetail what each round shape becomes at that level until one
// equals the kind. A kind that matches none gets the full count.
int Facets(MeshKind kind) {
    for (int level = 0; level < static_cast<int>(kRoundFacets.size()); ++level) {
        if (AtDetail(MeshKind::Cylinder, level) == kind ||
            AtDetail(MeshKind::Sphere, level) == kind || AtDetail(MeshKind::Dome, level) == kind)
            return kRoundFacets[level];
    }
    return kRoundSegments;
}

}  // namespace

PrimitiveMesh PrimitiveMesh::Make(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return Box();
        case MeshKind::Cylinder:
        case MeshKind::Cylinder12:
        case MeshKind::Cylinder8:
            return Cylinder(Facets(kind));
        case MeshKind::Sphere:
        case MeshKind::Sphere12:
        case MeshKind::Sphere8:
            // Half as many rings as segments makes both angular steps equal: 12 segments and 6
            // rings each step by 30 degrees.
            return Sphere(false, Facets(kind), Facets(kind) / 2);
        case MeshKind::Dome:
        case MeshKind::Dome12:
        case MeshKind::Dome8:
            return Sphere(true, Facets(kind), Facets(kind) / 2);
        case MeshKind::Plane:
            return Plane();
        case MeshKind::Cone:
            return Cone();
    }
    // A value that matches no case still yields a drawable mesh.
    return Box();
}

}  // namespace Velmor
