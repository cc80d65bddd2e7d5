/*
 * Builds small scenes out of boxes and checks that NavMeshBuilder::Build returns either a usable
 * mesh or the right error. The first tests probe the finished mesh with NearestPoint and
 * PathLength, so margins and blocking are judged by where an agent could stand or walk, not by
 * polygon layout. Two parameterised suites then run one test body over a table of rows: obstacles
 * a path has to go round, and inputs or settings that must give no mesh.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/NavMesh.h"

namespace Velmor {
namespace {

// The slab is 0.2 thick with its top at y = 0, so obstacles that start at y = 0 stand right on the
// walkable surface.
NavMeshBox Floor(float minX, float minZ, float maxX, float maxZ) {
    return NavMeshBox::FromMinMax({minX, -0.2f, minZ}, {maxX, 0.0f, maxZ});
}

TEST(NavMeshBuilder, BuildsAnOpenFloorWalkableToTheRadius) {
    NavMeshBuildInput input;
    input.floors.push_back(Floor(0, 0, 10, 10));
    const NavMeshBuildResult result = NavMeshBuilder::Build(input);
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(result.error, NavMeshBuildError::None);
    EXPECT_GT(result.navMesh->PolygonCount(), 0);

    const auto centre = result.navMesh->NearestPoint({5, 0, 5});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->y, 0.0f, 0.2f);
    // The edge of the floor is kept an agent radius away.
    const auto corner = result.navMesh->NearestPoint({0, 0, 0});
    ASSERT_TRUE(corner);
    EXPECT_GE(corner->x, 0.35f);
    EXPECT_GE(corner->z, 0.35f);
}

TEST(NavMeshBuilder, ObstaclesKeepAgentsARadiusAway) {
    NavMeshBuildInput input;
    input.floors.push_back(Floor(0, 0, 20, 20));
    input.obstacles.push_back(NavMeshBox::FromMinMax({8, 0, 8}, {12, 3, 12}));
    const NavMeshBuildResult result = NavMeshBuilder::Build(input);
    ASSERT_TRUE(result) << result.message;
    // The point is inside the obstacle, 1 from its side at z = 8 but at least 2 from the other
    // three. The snap therefore leaves through z = 8, and checking z alone is enough: at most 8 -
    // 0.35 = 7.65.
    const auto snapped = result.navMesh->NearestPoint({10, 0, 9});
    ASSERT_TRUE(snapped);
    EXPECT_LE(snapped->z, 8.0f - 0.35f) << "the obstacle's footprint or its margin is walkable";
}

// Obstacles block however low they are (a step's height would otherwise merge
// into the floor) and whichever way they are turned.
struct BlockerCase {
    // Used as the test's name suffix, so it must be unique in its table and made of letters and
    // digits.
    const char* name;
    NavMeshBox obstacle;
};

class NavMeshBlockers : public ::testing::TestWithParam<BlockerCase> {};

TEST_P(NavMeshBlockers, PathGoesAroundTheObstacle) {
    NavMeshBuildInput input;
    input.floors.push_back(Floor(0, 0, 20, 20));
    input.obstacles.push_back(GetParam().obstacle);
    const NavMeshBuildResult result = NavMeshBuilder::Build(input);
    ASSERT_TRUE(result) << result.message;
    const auto length = result.navMesh->PathLength({10, 0, 2}, {10, 0, 18});
    ASSERT_TRUE(length);
    // The straight line from z = 2 to z = 18 is 16 long, so 16.5 leaves a little slack for a path
    // that ignores the obstacle. A detour round the end of the untilted wall at x = 4 takes about
    // 9.6 + 1 + 9.6 = 20.2.
    EXPECT_GT(*length, 16.5f) << "walked straight through the obstacle";
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, NavMeshBlockers,
    ::testing::Values(
        BlockerCase{"TallWall", NavMeshBox::FromMinMax({4, 0, 9.5f}, {16, 3, 10.5f})},
        BlockerCase{"LowerThanAStep", NavMeshBox::FromMinMax({4, 0, 9.5f}, {16, 0.3f, 10.5f})},
        BlockerCase{"TurnedWall", NavMeshBox{{10, 1.5f, 10}, {6, 1.5f, 0.5f}, Euler(0, 30, 0)}}),
    [](const auto& row) { return std::string(row.param.name); });

struct FailureCase {
    const char* name;
    NavMeshBuildInput input;
    NavMeshBuildSettings settings;
    NavMeshBuildError error;
};

// Changes one field and leaves the rest at their defaults, so an InvalidSettings error can only
// come from that field.
NavMeshBuildSettings WithCellSize(float cellSize) {
    NavMeshBuildSettings s;
    s.cellSize = cellSize;
    return s;
}

NavMeshBuildSettings WithVertsPerPoly(int verts) {
    NavMeshBuildSettings s;
    s.vertsPerPoly = verts;
    return s;
}

NavMeshBuildInput Floors(std::vector<NavMeshBox> floors, std::vector<NavMeshBox> obstacles = {}) {
    NavMeshBuildInput input;
    input.floors = std::move(floors);
    input.obstacles = std::move(obstacles);
    return input;
}

class NavMeshBuildFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(NavMeshBuildFailures, ReportsWhyThereIsNoMesh) {
    const FailureCase& c = GetParam();
    const NavMeshBuildResult result = NavMeshBuilder::Build(c.input, c.settings);
    // The bool test, the null mesh, the error code and the message have to agree, since a caller
    // may look at just one of them.
    EXPECT_FALSE(result);
    EXPECT_EQ(result.navMesh, nullptr);
    EXPECT_EQ(result.error, c.error) << result.message;
    EXPECT_FALSE(result.message.empty());
}

// Rows about settings use a sound 10 x 10 floor, and rows about input use default settings, so one
// cause is tested at a time. NaN has its own row because it fails ordered comparisons: a check for
// cellSize <= 0 alone would let it through. The 0.6 wide floor vanishes once 0.35 is kept from
// both edges (0.6 - 0.7 < 0), and the covering obstacle overhangs the floor by 1 on all four sides
// so that no strip stays open.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NavMeshBuildFailures,
    ::testing::Values(
        FailureCase{"NoFloor", {}, {}, NavMeshBuildError::NoFloor},
        FailureCase{"ZeroCellSize", Floors({Floor(0, 0, 10, 10)}), WithCellSize(0.0f),
                    NavMeshBuildError::InvalidSettings},
        FailureCase{"NanCellSize", Floors({Floor(0, 0, 10, 10)}), WithCellSize(std::nanf("")),
                    NavMeshBuildError::InvalidSettings},
        FailureCase{"TooManyVertsPerPoly", Floors({Floor(0, 0, 10, 10)}), WithVertsPerPoly(12),
                    NavMeshBuildError::InvalidSettings},
        FailureCase{"NarrowerThanAnAgent",
                    Floors({Floor(0, 0, 0.6f, 0.6f)}),
                    {},
                    NavMeshBuildError::NoWalkableArea},
        FailureCase{
            "CoveredByAnObstacle",
            Floors({Floor(0, 0, 10, 10)}, {NavMeshBox::FromMinMax({-1, 0, -1}, {11, 3, 11})}),
            {},
            NavMeshBuildError::NoWalkableArea},
        FailureCase{"TooSteep",
                    Floors({NavMeshBox{{5, 0, 5}, {5, 0.1f, 5}, Euler(60, 0, 0)}}),
                    {},
                    NavMeshBuildError::NoWalkableArea},
        FailureCase{"TooLarge", Floors({Floor(0, 0, 5000, 10)}), {}, NavMeshBuildError::TooLarge}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Velmor
