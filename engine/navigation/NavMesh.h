#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Velmor {

// A built walkable mesh and the queries on it. Made by NavMeshBuilder; not copyable.
// Queries are main-thread only (they share one search buffer).
class NavMesh {
public:
    // How far from a point to look for the walkable surface, per axis (metres).
    static constexpr Vector3 kDefaultSearchHalfExtents{4.0f, 4.0f, 4.0f};

    // Takes ownership of `detourMesh`, which must hold at least one tile.
    NavMesh(dtNavMesh* detourMesh, const NavMeshBuildSettings& settings);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The walkable point closest to `point` within the search box, or nullopt.
    std::optional<Vector3> NearestPoint(
        const Vector3& point, const Vector3& halfExtents = kDefaultSearchHalfExtents) const;
    // The path between the walkable points nearest to `from` and `to`.
    NavPath FindPath(const Vector3& from, const Vector3& to,
                     const Vector3& halfExtents = kDefaultSearchHalfExtents) const;
    // Length of the complete path, or nullopt when `to` cannot be reached from `from`.
    std::optional<float> PathLength(const Vector3& from, const Vector3& to,
                                    const Vector3& halfExtents = kDefaultSearchHalfExtents) const;
    // A walkable point chosen uniformly by area; `uniform01` returns values in [0, 1).
    std::optional<Vector3> RandomPoint(const std::function<float()>& uniform01) const;

    int PolygonCount() const;
    const NavMeshBuildSettings& Settings() const { return _settings; }

    // The library objects, for the crowd and for benchmarks against the raw library.
    dtNavMesh* Detour() const { return _mesh; }
    dtNavMeshQuery* Query() const { return _query; }
    const dtQueryFilter& Filter() const { return *_filter; }

    // Walkable polygon flag set on every polygon of a built mesh.
    static constexpr std::uint16_t kWalkFlag = 1;

private:
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtQueryFilter* _filter = nullptr;
    NavMeshBuildSettings _settings;
};

}  // namespace Velmor
