/*
 * Answers nearest-point, path, length and random-point questions on a Detour mesh it owns, using
 * one query object and one filter that admits only polygons flagged walkable. FindPath snaps both
 * ends to the mesh, finds a corridor of polygons between them and pulls it tight into corner
 * points; PathLength builds on that result. The const queries still write into the shared query
 * object, so const does not mean they can run in parallel.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <stdexcept>

namespace Velmor {
namespace {

// Search nodes for one query; a hotel floor needs a few hundred.
constexpr int kMaxSearchNodes = 4096;
// Caps both the polygons in a corridor and the corners of the finished path.
constexpr int kMaxPathPolys = 1024;

const std::function<float()>* gUniform01 = nullptr;
// Detour passes no context to this callback, so gUniform01 must be set before the query starts.
float CallUniform01() {
    return (*gUniform01)();
}

}  // namespace

NavMesh::NavMesh(dtNavMesh* detourMesh, const NavMeshBuildSettings& settings)
    : _mesh(detourMesh), _settings(settings) {
    _query = dtAllocNavMeshQuery();
    if (!_query || dtStatusFailed(_query->init(_mesh, kMaxSearchNodes))) {
        // The destructor does not run when a constructor throws, so the mesh already taken over is
        // released here. dtFreeNavMeshQuery accepts null, which covers a failed allocation.
        dtFreeNavMeshQuery(_query);
        dtFreeNavMesh(_mesh);
        throw std::runtime_error("navigation: out of memory for the mesh query");
    }
    _filter = new dtQueryFilter();
    _filter->setIncludeFlags(kWalkFlag);
    _filter->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    delete _filter;
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::optional<Vector3> NavMesh::NearestPoint(const Vector3& point,
                                             const Vector3& halfExtents) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reads three consecutive floats from &point.x, so Vector3 must keep x, y and z
    // adjacent.
    const dtStatus status =
        _query->findNearestPoly(&point.x, &halfExtents.x, _filter, &ref, nearest);
    // A search that finds nothing in the box still succeeds, with ref left at 0.
    if (dtStatusFailed(status) || ref == 0)
        return std::nullopt;
    return Vector3{nearest[0], nearest[1], nearest[2]};
}

NavPath NavMesh::FindPath(const Vector3& from, const Vector3& to,
                          const Vector3& halfExtents) const {
    NavPath path;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    _query->findNearestPoly(&from.x, &halfExtents.x, _filter, &startRef, start);
    _query->findNearestPoly(&to.x, &halfExtents.x, _filter, &endRef, end);
    if (startRef == 0 || endRef == 0)
        return path;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    // A corridor cut short at kMaxPathPolys does not end on endRef, so it comes out as partial.
    const dtStatus status = _query->findPath(startRef, endRef, start, end, _filter, polys.data(),
                                             &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0)
        return path;

    // A partial search ends on the polygon closest to the goal; aim at its
    // closest point instead of a point it does not contain.
    const bool partial =
        polys[polyCount - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (polys[polyCount - 1] != endRef)
        _query->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

    std::vector<float> straight(kMaxPathPolys * 3);
    int cornerCount = 0;
    _query->findStraightPath(start, end, polys.data(), polyCount, straight.data(), nullptr, nullptr,
                             &cornerCount, kMaxPathPolys);
    path.corners.reserve(cornerCount);
    // Corners are packed as x, y, z: corner 2 sits at indices 6, 7 and 8.
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

std::optional<float> NavMesh::PathLength(const Vector3& from, const Vector3& to,
                                         const Vector3& halfExtents) const {
    const NavPath path = FindPath(from, to, halfExtents);
    // A partial path has a length too, but only to where it gives up, so it yields nullopt.
    if (path.status != NavPathStatus::Complete)
        return std::nullopt;
    return path.Length();
}

std::optional<Vector3> NavMesh::RandomPoint(const std::function<float()>& uniform01) const {
    // Detour takes a plain function pointer; the callable is reached through a
    // pointer that lives only for this call.
    const std::function<float()>* previous = gUniform01;
    gUniform01 = &uniform01;
    dtPolyRef ref = 0;
    float point[3];
    const dtStatus status = _query->findRandomPoint(_filter, &CallUniform01, &ref, point);
    // Putting back the earlier pointer, not null, keeps an outer call working if its callable
    // calls RandomPoint itself.
    gUniform01 = previous;
    if (dtStatusFailed(status) || ref == 0)
        return std::nullopt;
    return Vector3{point[0], point[1], point[2]};
}

int NavMesh::PolygonCount() const {
    // Detour's public getTile is the const overload, hence the pointer to const.
    const dtNavMesh* mesh = _mesh;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // Slots that hold no tile have a null header.
        if (tile && tile->header)
            count += tile->header->polyCount;
    }
    return count;
}

}  // namespace Velmor
