#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Velmor {

class GameObject;
class Scene;
struct SceneSpec;
struct ValueSite;

// Loads the scenes and templates of a content folder into a World. Add it as a
// module, `world.AddModule<SceneManager>(world, root)`; it becomes the world's
// scene loader, so World::LoadScene(i) (or SceneManager::Load(i)) loads entry i
// of build.json. A scene is built inside one batch: every object and field is
// in place, references resolved and each type's own check passed before the
// first Awake; then the modules hear World::SceneLoaded. A broken file is
// refused (ContentError) with nothing of it having run, and the world is left
// with an empty scene.
//
// Templates: the original of each template file a scene or code uses is built
// once, in a scene of its own that never runs (no Awake, not found by
// Scene::FindAll), and lives as long as this manager. A Ref<GameObject> field
// written {"template": "templates/Guest.json"} points at that original's root;
// Scene::Instantiate copies it, with the copy's inner references pointing at
// the copies. Main thread only; no call here may be made during a frame except
// Load (which takes effect at the frame's end) and Template.
class SceneManager final : public WorldModule {
public:
    static constexpr int kStartupScene = 0;
    static constexpr int kHotelScene = 1;

    // Reads the build list (root/build.json). Throws ContentError when it is
    // missing or broken, or names a file that is not in the folder.
    SceneManager(World& world, ContentRoot root);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The manager of the current world; throws std::logic_error when it has none.
    static SceneManager& Current();
    // Asks the current world for the scene with this build index.
    static void Load(int buildIndex);

    int SceneCount() const { return static_cast<int>(_scenes.size()); }
    // The scene file of a build index; throws std::out_of_range.
    const std::filesystem::path& ScenePath(int buildIndex) const {
        return _scenes.at(static_cast<size_t>(buildIndex));
    }

    // The scene of `buildIndex` cannot run without an active, enabled
    // component of the registered type `typeName` (the one that starts the
    // game, say); `role` says what it does, for the message. CheckAll and
    // loading that scene refuse it without one (ContentError naming the scene
    // file). An index beyond the build list asks nothing.
    void RequireComponent(int buildIndex, std::string typeName, std::string role);

    // How messages name the scene file of a build index, or with -1 the file
    // LoadFile loaded last. Throws std::out_of_range for an index not listed.
    std::string SceneLabel(int buildIndex) const;

    // Checks every scene of the build list and every template file under
    // templates/ completely: read, and built into a scratch scene that never
    // runs. Call it at start-up so that a broken file is refused before the
    // game runs rather than when the scene is reached. Throws ContentError.
    void CheckAll();
    // Checks one scene file the same way (any path; the files it names resolve
    // in the content folder). Throws ContentError.
    void CheckFile(const std::filesystem::path& file);

    // Replaces the world's scene with the one in `file` (any path; the files it
    // names resolve in the content folder). Its build index is -1. Throws
    // ContentError.
    void LoadFile(const std::filesystem::path& file);

    // The original of a template ("templates/Guest.json", relative to the
    // content folder) for Scene::Instantiate, built on first use. Throws
    // ContentError.
    GameObject& Template(std::string_view path);

    ContentLibrary& Library() { return _library; }

private:
    void LoadIndex(int buildIndex);
    void CheckRequirements(const SceneSpec& spec, int buildIndex) const;
    void ReadBuildList();
    void Build(const SceneSpec& spec, int buildIndex);
    void DryBuild(const SceneSpec& spec);
    // Creates and fills the objects of `spec` in `scene`, whose batch is open.
    void Populate(Scene& scene, const SceneSpec& spec);
    GameObject& Prototype(const std::filesystem::path& file, const ValueSite& from);

    World& _world;
    ContentLibrary _library;
    std::vector<std::filesystem::path> _scenes;
    std::unique_ptr<Scene> _originals;  // its batch stays open, so nothing in it wakes
    std::map<std::filesystem::path, Ref<GameObject>> _originalRoots;
    std::vector<std::filesystem::path>
        _building;  // originals begun by the outermost Prototype call
    int _prototypeDepth = 0;
    struct Requirement {
        int buildIndex;
        std::string typeName;
        std::string role;
    };
    std::vector<Requirement> _requirements;
    std::string _fileLabel;  // of the scene LoadFile loaded last
};

}  // namespace Velmor
