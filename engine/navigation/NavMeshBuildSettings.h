#pragma once

namespace Velmor {

// Recast parameters for building a walkable mesh. Lengths are world units
// (metres), angles degrees; the defaults are the hotel's agents on a fine grid.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;        // horizontal voxel size [> 0]
    float cellHeight = 0.2f;      // vertical voxel size [> 0]
    float agentHeight = 2.0f;     // clearance an agent needs above the floor
    float agentRadius = 0.4f;     // walls and obstacles are kept this far away
    float agentMaxClimb = 0.8f;   // highest ledge an agent steps onto
    float agentMaxSlope = 45.0f;  // steepest walkable surface [0, 90)
    int regionMinSize = 8;        // regions smaller than this many cells squared are dropped
    int regionMergeSize = 20;  // regions smaller than this many cells squared merge into neighbours
    float edgeMaxLength = 12.0f;        // longest polygon border edge; 0 leaves edges unsplit
    float edgeMaxError = 1.3f;          // how far a simplified border may stray, in cells
    int vertsPerPoly = 6;               // [3, 6]
    float detailSampleDistance = 6.0f;  // in cells; below 0.9 the detail mesh is skipped
    float detailSampleMaxError = 1.0f;  // in cell heights
};

}  // namespace Velmor
