/*
 * Binds the generic record drawer to PlayerData, leaving only the field listing to implement.
 */
#pragma once

#include "framework/PlayerData.h"
#include "framework/tools/DataDrawer.h"

namespace Quorvel::Tools {

class PlayerDataDrawer : public DataDrawer<PlayerData> {
protected:
    std::vector<Line> Describe(const PlayerData& data) const override;
};

}  // namespace Quorvel::Tools
