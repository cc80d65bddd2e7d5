#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "framework/Installer.h"
#include "framework/PlayerData.h"
#include "framework/ProgressStore.h"

namespace Quorvel {

// The second installer: loads the progress record from the world's store
// under "saveKey" (all defaults when there is none; a damaged record is kept
// aside in the store's folder, logged and replaced by what the store's
// progress keys say), puts it into the session's injection list and saves it
// on every SaveEvent of that session. `isTesting` and `testData` are carried for the scene
// and play no part in loading.
class PlayerDataInstaller : public Installer {
public:
    static constexpr int kOrder = 2;
    static constexpr const char* saveKey = kSaveKey;

    int Order() const override { return kOrder; }
    void Process(GameSession& session) override;

    // The loaded record, shared with Bootstrap::PlayerData and every system;
    // nullptr before Process.
    const std::shared_ptr<PlayerData>& Data() const { return _data; }

    // Where a damaged record's text is kept: the folder of the store's file, or
    // the system's temporary folder for a store kept in memory.
    std::filesystem::path DamagedRecordFolder() const;

    static void Describe(Velmor::TypeBuilder<PlayerDataInstaller>& t);

private:
    std::shared_ptr<PlayerData> HandlePlayerData();
    std::shared_ptr<PlayerData> Load();
    void Save();

    bool _isTesting = false;
    PlayerData _testData;
    std::shared_ptr<PlayerData> _data;
};

}  // namespace Quorvel
