/*
 * In developer mode, looks up each record in the session's injection list and hands it to a drawer
 * on a new child object. The lookup works only once the records have been listed, hence the start
 * order.
 */
#include "framework/tools/DatasDrawer.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "framework/GameSession.h"
#include "framework/tools/GameDataDrawer.h"
#include "framework/tools/PlayerDataDrawer.h"

namespace Quorvel::Tools {

VELMOR_REGISTER_COMPONENT(DatasDrawer);

namespace {

template <class Drawer, class Record>
void AddDrawer(DatasDrawer& owner, const char* name) {
    std::shared_ptr<Record> record;
    for (const Injection& item : GameSession::Current().itemsToInject) {
        // Each miss leaves `record` empty, so after the loop an empty pointer means no item
        // matched; the first match wins.
        if ((record = item.AsRecord<Record>()))
            break;
    }
    if (!record) {
        throw std::logic_error(std::string("DatasDrawer on '") + owner.GetGameObject().Path() +
                               "' found no " + name +
                               ": it must start after the Bootstrap (come after it in the scene)");
    }
    Velmor::GameObject& child = owner.GetScene().CreateObject(name, &owner.GetTransform());
    // The drawer shares ownership, so the record stays alive as long as the drawer holds it.
    child.AddComponent<Drawer>().SetData(std::move(record));
}

}  // namespace

void DatasDrawer::Start() {
    // Returning before the lookups means a wrong start order raises its error only in developer
    // mode.
    if (!GetWorld().GetPlatform().DeveloperMode())
        return;
    AddDrawer<PlayerDataDrawer, PlayerData>(*this, "PlayerData");
    AddDrawer<GameDataDrawer, GameData>(*this, "GameData");
}

}  // namespace Quorvel::Tools
