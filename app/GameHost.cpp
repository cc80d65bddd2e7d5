#include "app/GameHost.h"

#include "app/ContentSearch.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/FileAnalyticsSink.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/ui/WorldHints.h"
#include "framework/Bootstrap.h"
#include "services/Init.h"

namespace Bellhop {

const std::vector<GameHost::ModuleInstaller>& GameHost::ModuleInstallers() {
    // Physics first: its fixed step raises trigger events before anything
    // after it in the frame; navigation moves agents after Update.
    static const std::vector<ModuleInstaller> installers = {
        [](Velmor::World& world) { world.AddModule<Velmor::PhysicsModule>(); },
        [](Velmor::World& world) { world.AddModule<Velmor::NavigationModule>(); },
        [](Velmor::World& world) { world.AddModule<Velmor::WorldHints>(); },
    };
    return installers;
}

GameHost::GameHost(const AppOptions& options) : _sceneFile(options.SceneFile) {
    Velmor::ContentRoot content = Velmor::ContentRoot::Locate(options.ContentDir, ContentSearch());
    _store = Velmor::SqliteKeyValueStore::Open(options.Paths.StoreFile());
    _world = std::make_unique<Velmor::World>(*_store, options.Seed.value_or(kDefaultSeed));
    auto platform = std::make_shared<Velmor::Platform>(_world->GetTime());
    platform->GetAnalytics().SetSink(std::make_unique<Velmor::FileAnalyticsSink>(
        Velmor::FileAnalyticsSink::FileIn(options.Paths.DataFolder)));
    platform->SetDeveloperMode(options.Dev);
    _world->SetPlatform(std::move(platform));
    for (ModuleInstaller install : ModuleInstallers())
        install(*_world);
    _scenes = &_world->AddModule<Velmor::SceneManager>(*_world, std::move(content));
    // The start-up scene's Init loads this one and nothing else starts the
    // game: without its Bootstrap the run would go on with nothing happening.
    if (const Velmor::TypeInfo* bootstrap =
            Velmor::TypeRegistry::Instance().Find(typeid(Quorvel::Bootstrap))) {
        _scenes->RequireComponent(Init::kGameScene, bootstrap->name, "it starts the game");
    }
    _world->SetStopOnSceneStartErrors(true);
    _scenes->CheckAll();
}

GameHost::~GameHost() = default;

bool GameHost::ProgressUnsaved() const {
    return _store->HasPendingWrites();
}

void GameHost::CheckSceneStarted() const {
    const Velmor::World::SceneStartFailure& failure = _world->SceneStartError();
    if (failure.message.empty())
        return;
    throw Velmor::ContentError(_scenes->SceneLabel(failure.buildIndex), {}, {},
                               "the scene cannot start: " + failure.message);
}

void GameHost::LoadFirstScene() {
    if (_sceneFile) {
        _scenes->LoadFile(*_sceneFile);
    } else {
        _world->LoadScene(Velmor::SceneManager::kStartupScene);
    }
    // An Awake that threw stops the run before its first frame.
    CheckSceneStarted();
}

}  // namespace Bellhop
