#pragma once

#include "engine/core/Component.h"

namespace Quorvel::Tools {

// Before its first frame, puts a PlayerDataDrawer on a new child "PlayerData"
// and a GameDataDrawer on a new child "GameData", each showing the record of
// that exact type from the session's itemsToInject. Place it after the Bootstrap
// in the scene: starting first (no records yet) fails. Only a developer can
// see the drawers, so outside developer mode (--dev) it makes none and the
// scene holds nothing extra.
class DatasDrawer : public Velmor::Component {
public:
    void Start() override;
};

}  // namespace Quorvel::Tools
