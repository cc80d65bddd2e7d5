/*
 * Binds the generic record drawer to GameData, leaving only the field listing to implement.
 */
#pragma once

#include "framework/GameData.h"
#include "framework/tools/DataDrawer.h"

namespace Quorvel::Tools {

class GameDataDrawer : public DataDrawer<GameData> {
protected:
    std::vector<Line> Describe(const GameData& data) const override;
};

}  // namespace Quorvel::Tools
