#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace Velmor::Testing {

// A mesh built once per suite (building is the slow part). The suite derives
// as `class S : public SharedMeshTest<S>` so each suite owns its own mesh, and
// its SetUpTestSuite calls BuildMesh.
template <class Suite>
class SharedMeshTest : public ::testing::Test {
protected:
    static void BuildMesh(const NavMeshBuildInput& input) {
        NavMeshBuildResult result = NavMeshBuilder::Build(input);
        ASSERT_TRUE(result) << result.message;
        sMesh = std::move(result.navMesh);
    }
    static void TearDownTestSuite() { sMesh.reset(); }

    static inline std::unique_ptr<NavMesh> sMesh;
};

}  // namespace Velmor::Testing
