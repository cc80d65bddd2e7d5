/*
 * Turns floor and obstacle boxes into a single-tile Detour mesh wrapped in a NavMesh. Boxes become
 * triangles, which are voxelised into a height grid, filtered, cut back around obstacles and
 * edges, split into regions, traced into contours and joined into polygons that Detour packs into
 * one data block. Each stage reads what the one before it produced, so their order is fixed. The
 * checked failures return early with an error code and message, and the Recast intermediates are
 * freed by their owning pointers on every way out.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/navigation/NavMesh.h"

namespace Velmor {
namespace {

// One mesh is addressed with 16-bit vertex indices; beyond this many cells a
// side the grid would also take hundreds of megabytes.
constexpr int kMaxGridCells = 4096;
// Recast's area id for walkable surfaces; it is replaced by 0 before the polygons go to Detour.
constexpr unsigned char kWalkableArea = RC_WALKABLE_AREA;

// One overload per Recast type, since each has its own free function. Holding the grids in
// RecastPtr lets Build return from any stage without cleanup code.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The result's navMesh is left as constructed, so callers get only the error and its message.
NavMeshBuildResult Fail(NavMeshBuildError error, std::string message) {
    NavMeshBuildResult result;
    result.error = error;
    result.message = std::move(message);
    return result;
}

// The bits of the index choose the side on each local axis: corner 5 is binary 101, so +x, -y, +z.
// Soup::AddBox relies on this numbering for its face table.
std::array<Vector3, 8> Corners(const NavMeshBox& box) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                            (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                            (i & 4) ? box.halfExtents.z : -box.halfExtents.z};
        corners[i] = box.center + box.rotation * local;
    }
    return corners;
}

// Triangle soup of boxes. Recast's slope test takes (v1 - v0) x (v2 - v0) as
// the normal, so each face is listed to make that point out of the box.
struct Soup {
    // Three floats per vertex, three indices per triangle and one area id per triangle; areas is
    // filled later by Build, not by AddBox.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;

    void AddBox(const NavMeshBox& box) {
        // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
        static constexpr int kFaces[6][4] = {
            {0, 4, 6, 2}, {1, 3, 7, 5},  // -x, +x
            {0, 1, 5, 4}, {2, 6, 7, 3},  // -y, +y
            {0, 2, 3, 1}, {4, 5, 7, 6},  // -z, +z
        };
        // Indices are relative to the whole soup: the second box starts at vertex 8, so its corner
        // 3 becomes index 11.
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vector3& c : Corners(box))
            verts.insert(verts.end(), {c.x, c.y, c.z});
        for (const auto& f : kFaces) {
            // Each face is split along the diagonal from its first to its third corner, which
            // keeps the winding. For the top face 2, 6, 7 the edges run along +z and then +x as
            // well, and their cross product points along +y, so it counts as upward.
            tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
            tris.insert(tris.end(), {base + f[0], base + f[2], base + f[3]});
        }
    }
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
};

// How far above the main floor's top its walkable surface ends up.
constexpr float kSurfaceLift = 0.001f;

// Top of the floor with the largest footprint: the storey the agents walk on.
float MainFloorTop(const std::vector<NavMeshBox>& floors) {
    // Starting below zero lets even a floor with no area be chosen, so a non-empty list always
    // yields the top of one of its boxes.
    float bestArea = -1.0f;
    float top = 0.0f;
    for (const NavMeshBox& box : floors) {
        float minY = std::numeric_limits<float>::max();
        float maxY = std::numeric_limits<float>::lowest();
        for (const Vector3& c : Corners(box)) {
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        // A quarter of the box's local x-z area, which is enough for comparing. On a tie the first
        // floor in the list wins.
        const float area = box.halfExtents.x * box.halfExtents.z;
        if (area > bestArea) {
            bestArea = area;
            top = maxY;
        }
    }
    return top;
}

// Returns the first problem found, or an empty string when all settings pass. The float tests are
// written as a negated valid condition so that NaN, which fails every comparison, is rejected too.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    if (!(s.cellSize > 0.0f))
        return "cellSize must be greater than 0";
    if (!(s.cellHeight > 0.0f))
        return "cellHeight must be greater than 0";
    // Keeps the clearance at one cell or more once it is converted to cells.
    if (!(s.agentHeight >= s.cellHeight))
        return "agentHeight must be at least cellHeight";
    if (!(s.agentRadius >= 0.0f))
        return "agentRadius must not be negative";
    if (!(s.agentMaxClimb >= 0.0f))
        return "agentMaxClimb must not be negative";
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f))
        return "agentMaxSlope must be in [0, 90) degrees";
    if (s.regionMinSize < 0 || s.regionMergeSize < 0)
        return "region sizes must not be negative";
    if (!(s.edgeMaxLength >= 0.0f) || !(s.edgeMaxError >= 0.0f))
        return "edgeMaxLength and edgeMaxError must not be negative";
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON)
        return "vertsPerPoly must be in [3, 6]";
    if (!(s.detailSampleDistance >= 0.0f) || !(s.detailSampleMaxError >= 0.0f))
        return "detail sample settings must not be negative";
    return {};
}

// Footprint of a box seen from above (convex hull of its corners), for marking
// the cells it stands on as unwalkable whatever its height.
std::vector<float> Footprint(const NavMeshBox& box) {
    // Vector2 holds x and z here, so its y is world z.
    std::array<Vector2, 8> points;
    const auto corners = Corners(box);
    for (int i = 0; i < 8; ++i)
        points[i] = {corners[i].x, corners[i].z};
    // The hull passes below need the points ordered by x, then by z.
    std::sort(points.begin(), points.end(), [](const Vector2& a, const Vector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto cross = [](const Vector2& o, const Vector2& a, const Vector2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The first pass pushes at most 8 points and the second at most 7, so 16 slots are enough.
    std::vector<Vector2> hull(16);
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Dropping zero turns as well as right turns removes collinear points and duplicates. An
        // upright box gives each ground corner twice, from its top and its bottom, and ends up
        // with 4 hull points.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The second pass walks back from the next-to-last point to close the other side; lower stops
    // it from removing points of the first pass.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The second pass ends on the starting point, so the last entry repeats the first and is
    // dropped.
    hull.resize(k > 0 ? k - 1 : 0);
    // Recast wants x, y, z triples; the zero height is only a filler, as the vertical range is
    // passed separately when marking.
    std::vector<float> verts;
    for (const Vector2& p : hull)
        verts.insert(verts.end(), {p.x, 0.0f, p.y});
    return verts;
}

}  // namespace

NavMeshBuildResult NavMeshBuilder::Build(const NavMeshBuildInput& input,
                                         const NavMeshBuildSettings& settings) {
    // This must come first, because the conversions below divide by cellSize and cellHeight.
    if (std::string problem = CheckSettings(settings); !problem.empty())
        return Fail(NavMeshBuildError::InvalidSettings, "navigation settings: " + problem);
    if (input.floors.empty())
        return Fail(NavMeshBuildError::NoFloor,
                    "no walkable floor: mark at least one floor box as a navigation surface");

    Soup floors;
    for (const NavMeshBox& box : input.floors)
        floors.AddBox(box);
    Soup obstacles;
    for (const NavMeshBox& box : input.obstacles)
        obstacles.AddBox(box);

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Lengths become whole cells, rounded against the agent: clearance and radius up, climb down.
    // With the defaults that gives 10, 4 and 2 cells; a radius of 0.5 m would take 3 cells of 0.2
    // m.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError;
    // The settings give a side length while Recast wants a cell count: 8 becomes 64 cells and 20
    // becomes 400.
    cfg.minRegionArea = settings.regionMinSize * settings.regionMinSize;
    cfg.mergeRegionArea = settings.regionMergeSize * settings.regionMergeSize;
    cfg.maxVertsPerPoly = settings.vertsPerPoly;
    // Sampling distance and error go from cells to world units: 6 cells of 0.2 m are 1.2 m.
    cfg.detailSampleDist =
        settings.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * settings.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;

    // Obstacles outside the floors cannot matter; the grid spans the floors only,
    // with room above them for an agent to stand.
    rcCalcBounds(floors.verts.data(), static_cast<int>(floors.verts.size() / 3), cfg.bmin,
                 cfg.bmax);
    cfg.bmax[1] += settings.agentHeight;
    // Recast puts a surface at the top of the cell it falls in, up to one cell
    // height above the real one. Shifting the grid so that the main floor's top
    // lies just under a cell boundary keeps agents standing on that floor.
    const float mainTop = MainFloorTop(input.floors);
    // For a floor from -0.5 to 0 with 0.2 m cells this is ceil(2.5) + 1 = 4, so the grid starts at
    // -0.799 and the top at 0 falls just inside the fourth cell, whose upper edge is at 0.001. The
    // extra cell keeps the new start below the floors' lowest point even when the distance is an
    // exact multiple.
    const float cellsBelow = std::ceil((mainTop - cfg.bmin[1]) / cfg.ch) + 1.0f;
    cfg.bmin[1] = mainTop - cellsBelow * cfg.ch + kSurfaceLift;
    // Must follow the shift of bmin, since the grid is laid out from the final bounds. Width
    // counts cells along x and height counts them along z.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // At 0.2 m per cell the limit is 819.2 m a side. Checking here avoids allocating an oversized
    // grid.
    if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
        return Fail(NavMeshBuildError::TooLarge,
                    "the floors span " + std::to_string(cfg.width) + " x " +
                        std::to_string(cfg.height) + " cells (at most " +
                        std::to_string(kMaxGridCells) +
                        " a side): raise cellSize or shrink the floors");

    // False turns off Recast's logging and timers; failures are reported through the result
    // instead.
    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return Fail(NavMeshBuildError::TooLarge, "out of memory for the navigation grid");

    // All triangles start unwalkable; the marking call then sets only those whose normal is within
    // the slope limit, so sides and undersides stay at 0.
    floors.areas.assign(floors.TriangleCount(), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, floors.verts.data(),
                            static_cast<int>(floors.verts.size() / 3), floors.tris.data(),
                            floors.TriangleCount(), floors.areas.data());
    if (!rcRasterizeTriangles(&ctx, floors.verts.data(), static_cast<int>(floors.verts.size() / 3),
                              floors.tris.data(), floors.areas.data(), floors.TriangleCount(),
                              *solid, cfg.walkableClimb))
        return Fail(NavMeshBuildError::TooLarge, "out of memory rasterising the floors");
    if (obstacles.TriangleCount() > 0) {
        // Obstacle tops are never marked walkable here. When spans overlap and their tops lie
        // within walkableClimb, though, Recast keeps the higher area id, so a low obstacle can
        // still take on the floor's walkable id.
        obstacles.areas.assign(obstacles.TriangleCount(), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, obstacles.verts.data(),
                                  static_cast<int>(obstacles.verts.size() / 3),
                                  obstacles.tris.data(), obstacles.areas.data(),
                                  obstacles.TriangleCount(), *solid, cfg.walkableClimb))
            return Fail(NavMeshBuildError::TooLarge, "out of memory rasterising the obstacles");
    }

    // This filter makes an unwalkable span walkable when it lies within a climb above a walkable
    // one, which can also bring back low obstacle tops. The next two remove ledges and places
    // without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail(NavMeshBuildError::TooLarge, "out of memory compacting the navigation grid");
    // The compact grid holds everything the later stages need, so the larger one is released early
    // to lower peak memory.
    solid.reset();

    // A low obstacle merges with the floor when rasterised (its top is within a
    // step, one cell of rounding above it); clearing its footprint first keeps
    // it blocked, and erosion then keeps agents a radius away as from any wall.
    for (const NavMeshBox& box : input.obstacles) {
        std::vector<float> footprint = Footprint(box);
        // Fewer than three points, or 9 floats, enclose no area, as with a box that has no width.
        if (footprint.size() < 9)
            continue;
        float minY = std::numeric_limits<float>::max();
        float maxY = std::numeric_limits<float>::lowest();
        for (const Vector3& c : Corners(box)) {
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        // The range reaches an agent's height below the obstacle, so floor without headroom under
        // it is blocked too: with 2 m agents, a beam starting at 1.5 m blocks a floor at 0, while
        // one starting at 3 m does not. The extra cell on top covers the rounding of surfaces
        // upward.
        rcMarkConvexPolyArea(&ctx, footprint.data(), static_cast<int>(footprint.size() / 3),
                             minY - settings.agentHeight, maxY + settings.cellHeight, RC_NULL_AREA,
                             *chf);
    }

    // Erosion has to see the cleared footprints, and the distance field has to see the eroded
    // area, from which the regions then grow. The border size is 0 because the whole mesh is one
    // tile.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(NavMeshBuildError::TooLarge, "out of memory building navigation regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail(NavMeshBuildError::TooLarge, "out of memory tracing navigation contours");
    // No contours is a valid outcome, not a failed call: a floor 0.6 m wide with a 0.4 m radius
    // loses every cell to erosion.
    if (contours->nconts == 0)
        return Fail(NavMeshBuildError::NoWalkableArea,
                    "nothing is walkable: the floors are too small, too steep, or covered by "
                    "obstacles once agents keep " +
                        std::to_string(settings.agentRadius) + " m from every edge");

    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return Fail(NavMeshBuildError::TooLarge,
                    "the walkable area has too many polygons for one mesh");
    // The detail mesh adds height samples from the compact grid, so that grid must live until this
    // call is done.
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return Fail(NavMeshBuildError::TooLarge,
                    "out of memory building the navigation detail mesh");
    chf.reset();
    contours.reset();
    if (pmesh->npolys == 0)
        return Fail(NavMeshBuildError::NoWalkableArea, "nothing is walkable on the floors");
    // Vertex indices are 16-bit and 0xffff is reserved, so Detour would refuse this mesh; testing
    // first gives a message that says what to change.
    if (pmesh->nverts >= 0xffff)
        return Fail(NavMeshBuildError::TooLarge,
                    "the walkable mesh has too many vertices: raise cellSize or edgeMaxError");

    for (int i = 0; i < pmesh->npolys; ++i) {
        // The flag is read from the area id, so it must be set before that id is zeroed. NavMesh's
        // filter includes only kWalkFlag, so a polygon without it can't be found or crossed.
        pmesh->flags[i] = pmesh->areas[i] == kWalkableArea ? NavMesh::kWalkFlag : 0;
        if (pmesh->areas[i] == kWalkableArea)
            pmesh->areas[i] = 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // Detour copies the arrays into one block of its own, so the polygon and detail meshes may be
    // freed when Build returns.
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Fail(NavMeshBuildError::DetourFailed,
                    "the walkable polygons could not be packed into a mesh");

    dtNavMesh* detour = dtAllocNavMesh();
    if (!detour) {
        dtFree(data);
        return Fail(NavMeshBuildError::DetourFailed, "out of memory for the navigation mesh");
    }
    // With DT_TILE_FREE_DATA the mesh frees the block along with itself, but only once init has
    // succeeded; after a failure the block still belongs to this function.
    if (dtStatusFailed(detour->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(detour);
        return Fail(NavMeshBuildError::DetourFailed, "the navigation mesh data was rejected");
    }

    NavMeshBuildResult result;
    // NavMesh takes over the Detour mesh. Its constructor throws when the query can't be set up,
    // so that failure reaches the caller as an exception, not as an error in the result.
    result.navMesh = std::make_unique<NavMesh>(detour, settings);
    return result;
}

}  // namespace Velmor
