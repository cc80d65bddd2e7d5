#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Velmor {

// The effects the game plays: Money (coins and notes springing up, a payment),
// Confetti (a burst of coloured paper, a purchase), Poof (a puff of dust, a
// vanishing), Smile (a happy face rising amid sparkles, a pleased guest), Sad
// (a glum blue face sinking with falling drops, a disappointed guest), Stink
// (greenish fumes drifting up over a patch of floor, a dirty room; loop it),
// Suction (dust streaming into the emitter from all round, a nozzle at work).
enum class ParticlePreset { Money, Confetti, Poof, Smile, Sad, Stink, Suction };

template <>
struct EnumNames<ParticlePreset> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Money", 0}, {"Confetti", 1}, {"Poof", 2},   {"Smile", 3},
                {"Sad", 4},   {"Stink", 5},    {"Suction", 6}};
    }
};

}  // namespace Velmor
