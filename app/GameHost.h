#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppOptions.h"

namespace Velmor {
class SceneManager;
class SqliteKeyValueStore;
class World;
}  // namespace Velmor

namespace Bellhop {

// The running game as every mode builds it: the progress store in the data
// folder, the World (seeded) with the engine modules and the Platform built
// here (analytics into the data folder's file), and the SceneManager over the
// content folder with every content file checked.
// A mode then loads the first scene and runs frames: World::Frame, its own
// rendering (window only), World::EndFrame (which commits the store's writes).
class GameHost {
public:
    // Gives a world one engine service (physics, navigation...).
    using ModuleInstaller = void (*)(Velmor::World& world);
    // The services every world gets, in the order they hook into the frame.
    static const std::vector<ModuleInstaller>& ModuleInstallers();

    // The seed of a run given none, so that headless runs repeat by default.
    static constexpr std::uint32_t kDefaultSeed = 0;
    // The music loop of content/sounds.json, playing from the first scene on.
    static constexpr const char* kMusic = "music";

    // `options.Paths` must be filled and created. Throws Velmor::StorageError
    // when the store cannot be opened and Velmor::ContentError when the content
    // folder or any file in it is unusable, content/sounds.json included when
    // there is one (nothing has run then).
    explicit GameHost(const AppOptions& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Velmor::World& GetWorld() { return *_world; }
    // True when the store still holds writes that did not commit (the last
    // commit failed): the run ends with progress lost and exits 1.
    bool ProgressUnsaved() const;
    Velmor::SceneManager& Scenes() { return *_scenes; }

    // Starts the music and loads the --scene file when one was given, else
    // the build list's start-up scene. Throws Velmor::ContentError (also when an Awake threw).
    void LoadFirstScene();

    // Call after each frame: throws Velmor::ContentError naming the scene file
    // when a scene loaded so far failed to start (an Awake or Start threw in
    // its first frame), since the game cannot run from it.
    void CheckSceneStarted() const;

private:
    std::unique_ptr<Velmor::SqliteKeyValueStore> _store;  // outlives the world
    std::unique_ptr<Velmor::World> _world;
    Velmor::SceneManager* _scenes = nullptr;  // owned by the world
    std::optional<std::filesystem::path> _sceneFile;
};

}  // namespace Bellhop
