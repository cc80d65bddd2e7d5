/*
 * Queries one ready-made mesh for snapped points, paths, lengths and random points. SetUpTestSuite
 * builds it once and the tests share it through sMesh, so they only read it and can run in any
 * order. Its layout offers open ground, a detour round a wall and a second floor that cannot be
 * reached from the first.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "tests/engine/navigation/SharedMeshTest.h"

namespace Velmor {
namespace {

// Two floors with a gap between them, a wall across the first one leaving a
// gap at z > 16.
class NavMeshQueries : public Testing::SharedMeshTest<NavMeshQueries> {
protected:
    // The wall starts at the floor's edge z = 0, so the only way past it is the strip from z = 16
    // to 20. The floors lie 10 apart in x, which no path can cross.
    static void SetUpTestSuite() {
        NavMeshBuildInput input;
        input.floors.push_back(NavMeshBox::FromMinMax({0, -0.2f, 0}, {20, 0, 20}));
        input.floors.push_back(NavMeshBox::FromMinMax({30, -0.2f, 0}, {40, 0, 10}));
        input.obstacles.push_back(NavMeshBox::FromMinMax({9.9f, 0, 0}, {10.1f, 3, 16}));
        BuildMesh(input);
    }
};

TEST_F(NavMeshQueries, NearestPointSnapsOnlyWithinTheSearchBox) {
    const auto above = sMesh->NearestPoint({5, 1.5f, 5});
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->x, 5.0f, 1e-3f);
    EXPECT_NEAR(above->z, 5.0f, 1e-3f);
    EXPECT_NEAR(above->y, 0.0f, 0.01f) << "the surface floats above the floor";

    EXPECT_FALSE(sMesh->NearestPoint({100, 0, 100})) << "a far point snapped to the mesh";
    // The mesh starts at x = 0 or beyond, at least 3 from this point. The second argument is the
    // reach to either side: 1 gets to x = -2 and finds nothing, 4 gets to x = 1.
    EXPECT_FALSE(sMesh->NearestPoint({-3, 0, 5}, {1, 1, 1}));
    EXPECT_TRUE(sMesh->NearestPoint({-3, 0, 5}, {4, 1, 4}));
}

TEST_F(NavMeshQueries, StraightPathLengthIsTheDistance) {
    const auto length = sMesh->PathLength({2, 0, 2}, {8, 0, 10});
    ASSERT_TRUE(length);
    EXPECT_NEAR(*length, Distance({2, 0, 2}, {8, 0, 10}), 0.05f);
}

TEST_F(NavMeshQueries, PathAroundAWallIsLongerThanTheDistance) {
    const NavPath path = sMesh->FindPath({5, 0, 2}, {15, 0, 2});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start, at least one turn at the wall's end, and finish. The length bound below is 2 *
    // sqrt(25 + 196), about 29.7, against 10 straight through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    // Around the end of the wall at z = 16 and back.
    EXPECT_GT(path.Length(), 2.0f * Distance({5, 0, 2}, {10, 0, 16}));
    EXPECT_NEAR(path.corners.front().x, 5.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 15.0f, 1e-3f);
}

TEST_F(NavMeshQueries, UnreachablePointGivesAPartialPathAndNoLength) {
    // Both ends lie on a floor, so the search can start and gets as far as the first floor allows.
    // PathLength gives no value here, so a partial length can't pass for a full one.
    const NavPath path = sMesh->FindPath({5, 0, 5}, {35, 0, 5});
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, 20.0f) << "the partial path left the first floor";
    EXPECT_FALSE(sMesh->PathLength({5, 0, 5}, {35, 0, 5}));
}

TEST_F(NavMeshQueries, OffMeshEndGivesNoPath) {
    const NavPath path = sMesh->FindPath({5, 0, 5}, {200, 0, 5});
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueries, RandomPointsAreWalkableAndRepeatWithTheSeed) {
    auto draw = [](std::uint32_t seed) {
        std::mt19937 engine(seed);
        std::vector<Vector3> points;
        for (int i = 0; i < 20; ++i) {
            // Keeping the top 24 bits and dividing by 2^24 gives a float in [0, 1) without
            // rounding. Dividing all 32 bits could round up to exactly 1.
            auto p =
                sMesh->RandomPoint([&] { return static_cast<float>(engine() >> 8) / 16777216.0f; });
            // An EXPECT, because ASSERT macros can't be used in a lambda that returns a value; a
            // failed draw is then skipped.
            EXPECT_TRUE(p);
            if (p)
                points.push_back(*p);
        }
        return points;
    };
    const auto first = draw(7);
    EXPECT_EQ(first, draw(7));
    for (const Vector3& p : first) {
        const auto snapped = sMesh->NearestPoint(p, {0.1f, 0.5f, 0.1f});
        ASSERT_TRUE(snapped) << "random point off the mesh";
        EXPECT_NEAR(Distance(*snapped, p), 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace Velmor
