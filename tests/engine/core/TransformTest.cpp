/*
 * Pins down the conventions of rotations and of the transform hierarchy: which way positive angles
 * turn, the order of Euler axes, and what reparenting keeps. The rotation tests compare quaternion
 * results with hand-made vectors, and the hierarchy tests build small parent and child pairs in
 * the fixture's scene and read local and world values back.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {
namespace {

// The tolerance is absolute and applies to each component. Checks on angles in degrees pass a
// wider one.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = CoreTest;

TEST_F(TransformTest, PositiveYawTurnsForwardTowardRight) {
    ExpectNear(Euler(0, 90, 0) * Vectors::kForward, Vectors::kRight);
    // An angle other than 90 tells sine from cosine: the result is about (0.423, 0, 0.906).
    ExpectNear(Euler(0, 25, 0) * Vectors::kForward,
               {std::sin(25 * kDegToRad), 0, std::cos(25 * kDegToRad)});
    // Positive pitch tips forward downward; positive roll turns right upward... about +z.
    ExpectNear(Euler(90, 0, 0) * Vectors::kForward, {0, -1, 0});
    ExpectNear(Euler(0, 0, 90) * Vectors::kRight, {0, 1, 0});
}

TEST_F(TransformTest, EulerAppliesZThenXThenY) {
    const Quaternion q = Euler(30, 40, 50);
    // The rightmost factor acts first, so this turns 50 about z, then 30 about x, then 40 about y.
    const Quaternion manual = AngleAxis(40, Vectors::kUp) * AngleAxis(30, Vectors::kRight) *
                              AngleAxis(50, Vectors::kForward);
    EXPECT_LT(Angle(q, manual), 1e-3f);
    ExpectNear(EulerAngles(q), {30, 40, 50}, 1e-3f);
    // A yaw of -90 reads back as 270, so code comparing angles must allow for the wrap.
    ExpectNear(EulerAngles(Euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, ReparentKeepingWorldPositionChangesLocal) {
    GameObject& parent = scene().CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = scene().CreateObject("Child");
    child.GetTransform().SetPosition({10, 0, 4});

    child.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(child.GetTransform().Position(), {10, 0, 4});
    // 4 units along world +z is -x in a parent turned 90 degrees, halved by its scale.
    ExpectNear(child.GetTransform().LocalPosition(), {-2, 0, 0});
    // The child keeps its world size of 1, which under a parent scaled by 2 takes a local scale of
    // 0.5.
    ExpectNear(child.GetTransform().LossyScale(), {1, 1, 1});
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
}

TEST_F(TransformTest, ReparentWithoutKeepingWorldKeepsLocal) {
    GameObject& parent = scene().CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& child = scene().CreateObject("Child");
    child.GetTransform().SetLocalPosition({0, 0, 1});

    child.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(child.GetTransform().LocalPosition(), {0, 0, 1});
    // The parent's 90 degree yaw turns local (0, 0, 1) into (1, 0, 0), and its position adds 10.
    ExpectNear(child.GetTransform().Position(), {11, 0, 0});
    ExpectNear(child.GetTransform().Forward(), Vectors::kRight);

    // With no parent, local and world are the same, so keeping the world position turns local z =
    // 1 into x = 11.
    child.GetTransform().SetParent(nullptr, true);
    ExpectNear(child.GetTransform().LocalPosition(), {11, 0, 0});
    EXPECT_EQ(child.GetTransform().Parent(), nullptr);
}

TEST_F(TransformTest, ReparentOntoOwnDescendantIsRefused) {
    GameObject& a = scene().CreateObject("A");
    GameObject& b = scene().CreateObject("B", &a.GetTransform());
    EXPECT_THROW(a.GetTransform().SetParent(&b.GetTransform()), std::logic_error);
    // The lookup by path shows that the refused call left the old hierarchy in place.
    EXPECT_EQ(scene().FindObject("A/B"), &b);
}

TEST_F(TransformTest, VersionGrowsWhenAnAncestorMoves) {
    GameObject& a = scene().CreateObject("A");
    GameObject& b = scene().CreateObject("B", &a.GetTransform());
    const auto before = b.GetTransform().Version();
    // Only a is written, yet b's version must grow because its world position changed too. The
    // amount is left open.
    a.GetTransform().SetPosition({1, 0, 0});
    EXPECT_GT(b.GetTransform().Version(), before);
}

}  // namespace
}  // namespace Velmor::Testing
