/*
 * Loads scenes by build index or by file, and keeps one shared original of each template that is
 * asked for. A load takes a checked spec from the library, resets the World's scene and fills it
 * through a SceneBuilder inside a batch. References to templates come back through Prototype,
 * which builds originals on demand in a separate scene and caches them by file. The check methods
 * run the same building code on scratch scenes, so they meet the same errors as a real load.
 */
#include "engine/content/SceneManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "engine/content/ContentError.h"
#include "engine/content/FieldValueParser.h"
#include "engine/content/JsonFile.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Velmor {

namespace fs = std::filesystem;
using Json = nlohmann::json;

SceneManager::SceneManager(World& world, ContentRoot root)
    : _world(world),
      _library(std::move(root)),
      _originals(std::make_unique<Scene>(world, "Templates")) {
    // Opened before any original is created and not ended in this code, so the originals never
    // wake.
    _originals->BeginBatch();
    ReadBuildList();
    // Set last, so a build list that throws leaves no loader holding a pointer to a manager that
    // was never finished. The loader captures this and must not be called once the manager is
    // gone.
    _world.SetSceneLoader([this](World&, int buildIndex) { LoadIndex(buildIndex); });
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
    SceneManager* manager = World::Current().GetModule<SceneManager>();
    if (!manager)
        throw std::logic_error("the current World has no SceneManager");
    return *manager;
}

void SceneManager::Load(int buildIndex) {
    World::Current().LoadScene(buildIndex);
}

void SceneManager::ReadBuildList() {
    const fs::path file = _library.Root().Folder() / ContentRoot::kBuildListFile;
    const std::string label = _library.Root().Label(file);
    std::error_code error;
    // With the error code overload, a path that cannot be examined counts as a missing list
    // instead of raising a filesystem exception.
    if (!fs::is_regular_file(file, error)) {
        throw ContentError(
            label, {}, {},
            "no build list; it lists the scenes: {\"scenes\": [\"scenes/startup.json\", ...]}");
    }
    const Json doc = ReadJsonFile(file, label);
    // The order of the tests matters: on a const value, operator[] must not be used with a key
    // that is absent.
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() ||
        doc["scenes"].empty()) {
        throw ContentError(
            label, {}, "scenes",
            "expected {\"scenes\": [\"scenes/startup.json\", ...]} with at least one scene");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "scenes")
            throw ContentError(label, {}, key, "unknown key (the build list has only \"scenes\")");
    }
    const Json& scenes = doc["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string field = "scenes[" + std::to_string(i) + "]";
        if (!scenes[i].is_string()) {
            throw ContentError(label, {}, field,
                               "expected a scene file such as \"scenes/hotel.json\", not " +
                                   DescribeJson(scenes[i]));
        }
        // The position in the list becomes the build index, so the first scene is 0.
        _scenes.push_back(_library.Root().Resolve(scenes[i].get<std::string>(), label, {}, field));
    }
}

void SceneManager::LoadIndex(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        throw ContentError(
            _library.Root().Label(_library.Root().Folder() / ContentRoot::kBuildListFile), {}, {},
            "no scene has build index " + std::to_string(buildIndex) + " (the list has " +
                std::to_string(SceneCount()) + ")");
    }
    const SceneSpec& spec = _library.LoadScene(_scenes[static_cast<std::size_t>(buildIndex)]);
    // Reading and checking come before Build resets the World, so a scene refused at either step
    // leaves the current one running.
    CheckRequirements(spec, buildIndex);
    Build(spec, buildIndex);
}

void SceneManager::LoadFile(const fs::path& file) {
    const SceneSpec& spec = _library.LoadScene(file);
    _fileLabel = spec.file;
    // The index -1 marks a scene loaded by path. SceneLabel answers with _fileLabel for it, and
    // requirements, which belong to build indices, are not checked.
    Build(spec, -1);
}

void SceneManager::RequireComponent(int buildIndex, std::string typeName, std::string role) {
    _requirements.push_back({buildIndex, std::move(typeName), std::move(role)});
}

std::string SceneManager::SceneLabel(int buildIndex) const {
    if (buildIndex < 0)
        return _fileLabel;
    return _library.Root().Label(ScenePath(buildIndex));
}

// Throws on the first requirement for this index that no root meets. Type names must match
// exactly, so a derived type does not count.
void SceneManager::CheckRequirements(const SceneSpec& spec, int buildIndex) const {
    // Only what will run counts: a component on an inactive object never starts.
    auto holds = [](const NodeSpec& node, const std::string& typeName, auto& self) -> bool {
        // Returning here skips the whole subtree: an active child under an inactive parent does
        // not count either.
        if (!node.active)
            return false;
        for (const ComponentSpec& c : node.components) {
            if (c.enabled && c.type->name == typeName)
                return true;
        }
        // The lambda receives itself as `self` because it cannot name itself while its return
        // value is being worked out.
        for (const auto& child : node.children) {
            if (self(*child, typeName, self))
                return true;
        }
        return false;
    };
    for (const Requirement& r : _requirements) {
        if (r.buildIndex != buildIndex)
            continue;
        bool found = false;
        for (const auto& root : spec.roots)
            found = found || holds(*root, r.typeName, holds);
        if (!found) {
            throw ContentError(spec.file, {}, {},
                               "build index " + std::to_string(buildIndex) + " needs an active " +
                                   r.typeName + " (" + r.role + "); this scene has none");
        }
    }
}

void SceneManager::Build(const SceneSpec& spec, int buildIndex) {
    Scene& scene = _world.ResetScene(spec.name);
    scene.SetBuildIndex(buildIndex);
    // Opened before the first object exists, so nothing wakes while fields are still unset.
    scene.BeginBatch();
    try {
        Populate(scene, spec);
    } catch (...) {
        // Nothing of the refused scene has woken; it goes as it is.
        _world.ResetScene("Empty");
        throw;
    }
    // Ending the batch lets the objects wake, and only after that is the World told that the scene
    // is loaded.
    scene.EndBatch();
    _world.SceneLoaded();
}

// The batch is not ended, so no object wakes, and the scratch scene goes on return or on a throw.
// The World's current scene is not reset, but template originals built along the way stay cached.
void SceneManager::DryBuild(const SceneSpec& spec) {
    Scene scratch(_world, spec.name);
    scratch.BeginBatch();
    Populate(scratch, spec);
}

void SceneManager::Populate(Scene& scene, const SceneSpec& spec) {
    SceneBuilder builder(scene, [this](const fs::path& f, const ValueSite& from) -> GameObject& {
        return Prototype(f, from);
    });
    // All roots are created before the one Fill, so an object under one root can refer to an
    // object under another.
    for (const auto& root : spec.roots)
        builder.Create(*root);
    builder.Fill();
}

void SceneManager::CheckFile(const fs::path& file) {
    DryBuild(_library.LoadScene(file));
}

void SceneManager::CheckAll() {
    for (std::size_t i = 0; i < _scenes.size(); ++i) {
        CheckFile(_scenes[i]);
        // CheckFile knows no build index, so the requirements are checked here as a separate step.
        CheckRequirements(_library.LoadScene(_scenes[i]), static_cast<int>(i));
    }
    const fs::path templates = _library.Root().Folder() / ContentRoot::kTemplatesFolder;
    std::error_code error;
    // Content without a templates folder is accepted.
    if (!fs::is_directory(templates, error))
        return;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(templates, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting makes the same broken file the first one reported on
    // each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Resolved like a name in a file, so a link out of the folder is refused.
        const std::string relative =
            file.lexically_relative(_library.Root().Folder()).generic_string();
        Prototype(_library.Root().Resolve(relative, _library.Root().Label(file)), ValueSite{});
    }
}

GameObject& SceneManager::Template(std::string_view path) {
    const fs::path file = _library.Root().Resolve(path, "SceneManager::Template");
    return Prototype(file, ValueSite{"SceneManager::Template", {}, {}});
}

// The reference that asked (`from`) was checked when its file was read; a
// failure here is the template file's own, and its message names that file.
GameObject& SceneManager::Prototype(const fs::path& file, const ValueSite& /*from*/) {
    // An entry whose Ref is empty is not used, and the original is built again.
    if (auto it = _originalRoots.find(file); it != _originalRoots.end() && it->second)
        return *it->second;
    const NodeSpec& spec = _library.LoadTemplate(file);
    // Counts nested calls: Fill on template A may ask for B, which makes the depth 2. LoadTemplate
    // runs before this line, so a file that fails to load leaves the count unchanged.
    ++_prototypeDepth;
    try {
        SceneBuilder builder(*_originals,
                             [this](const fs::path& f, const ValueSite& site) -> GameObject& {
                                 return Prototype(f, site);
                             });
        GameObject& root = builder.Create(spec);
        // Known before its fields are filled, so that templates referring to
        // each other (or to themselves) find it.
        _originalRoots[file] = Ref<GameObject>(&root);
        _building.push_back(file);
        // May re-enter Prototype. If A refers to B and B back to A, the inner call for A finds the
        // entry made above and the recursion ends.
        builder.Fill();
    } catch (...) {
        // If B fails while A is being filled, the inner call lowers the depth from 2 to 1 and just
        // rethrows. The outer one reaches 0 and drops both, along with any other original begun in
        // the same outermost call, even a finished one.
        if (--_prototypeDepth == 0) {
            // Originals that refer to a broken one are dropped with it.
            for (const fs::path& f : _building) {
                if (GameObject* root = _originalRoots[f].Get())
                    _originals->Destroy(*root);
                _originalRoots.erase(f);
            }
            _building.clear();
            _originals->RunDestroys();
        }
        throw;
    }
    // Once the outermost call succeeds, its originals are settled, and a later failure no longer
    // drops them.
    if (--_prototypeDepth == 0)
        _building.clear();
    return *_originalRoots[file];
}

}  // namespace Velmor
