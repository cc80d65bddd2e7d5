#pragma once

#include <memory>

namespace Velmor {

// State a game keeps for the run of its loaded scene, held by the World so the
// engine stays ignorant of what it is (World::SetRunState). The World replaces
// it when the loaded scene is replaced and drops it when the World ends: one
// owner, one reset, and a fresh World starts without any.
class RunState {
public:
    virtual ~RunState() = default;

    // Called once the loaded scene has been replaced and its objects freed:
    // what the next scene starts with (nullptr for nothing). The World drops
    // this state right after.
    virtual std::shared_ptr<RunState> CarryOver() { return nullptr; }
};

}  // namespace Velmor
