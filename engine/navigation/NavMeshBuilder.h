#pragma once

#include <memory>
#include <string>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildInput.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace Velmor {

enum class NavMeshBuildError {
    None,
    InvalidSettings,  // a setting out of its range (the message names it)
    NoFloor,          // the input has no floor box
    TooLarge,         // the floors span more cells than one mesh holds
    NoWalkableArea,   // floors exist, but nothing is left to walk on
    DetourFailed,     // the polygons could not be turned into a runtime mesh
};

// Either a mesh (error None) or the reason there is none and how to fix it.
struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> navMesh;
    NavMeshBuildError error = NavMeshBuildError::None;
    std::string message;

    explicit operator bool() const { return navMesh != nullptr; }
};

// Builds a single-tile walkable mesh with Recast. Deterministic: the same input
// and settings give the same mesh. A failed build is a value, never a throw.
class NavMeshBuilder {
public:
    static NavMeshBuildResult Build(const NavMeshBuildInput& input,
                                    const NavMeshBuildSettings& settings = {});
};

}  // namespace Velmor
