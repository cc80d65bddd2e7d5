/*
 * Brings the saved progress into a session: Process loads one record, offers it for injection and
 * subscribes a handler that writes the same object back on SaveEvent. Because the record is
 * shared, changes made by its other holders are what Save stores.
 */
#include "framework/PlayerDataInstaller.h"

#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/GameSession.h"
#include "framework/ProgressStore.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(PlayerDataInstaller);

void PlayerDataInstaller::Describe(Velmor::TypeBuilder<PlayerDataInstaller>& t) {
    t.Field("isTesting", &PlayerDataInstaller::_isTesting);
}

void PlayerDataInstaller::Process(GameSession& session) {
    // Loading comes before the injection entry is built, since that entry is made from this
    // pointer.
    _data = HandlePlayerData();
    session.itemsToInject.push_back(Injection::Record(_data));
    Velmor::Ref<PlayerDataInstaller> self(this);
    session.SaveEvent.Subscribe([self] {
        if (self)
            self->Save();
    });
}

std::shared_ptr<PlayerData> PlayerDataInstaller::HandlePlayerData() {
    return Load();
}

std::shared_ptr<PlayerData> PlayerDataInstaller::Load() {
    return std::make_shared<PlayerData>(LoadProgress(GetWorld().Store(), DamagedRecordFolder()));
}

void PlayerDataInstaller::Save() {
    // Before Process has run there is no record, and the stored entry is left as it is.
    if (_data)
        SaveProgress(GetWorld().Store(), *_data);
}

std::filesystem::path PlayerDataInstaller::DamagedRecordFolder() const {
    const std::filesystem::path file = GetWorld().Store().FilePath();
    if (file.empty())
        return std::filesystem::temp_directory_path();
    std::filesystem::path folder = file.parent_path();
    // A bare file name such as "save.dat" has an empty parent path, which stands for the current
    // directory.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace Quorvel
