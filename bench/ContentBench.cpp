// Scene loading to the first frame: BM_SceneLoad takes the largest scene of the
// shipped build list (by object count); BM_SceneLoadGenerated/N a generated
// scene of N template instances (a room with a trigger, a door and an animated
// guest), which shows how the loader scales before the real hotel is authored.
// Each iteration starts from a fresh world with the engine modules, so the files
// are read and checked every time, as at a launch.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using namespace Velmor;

constexpr float kFrameSeconds = 1.0f / 60.0f;

std::size_t CountNodes(const NodeSpec& node) {
    std::size_t count = 1;
    for (const auto& child : node.children)
        count += CountNodes(*child);
    return count;
}

// Loads build index `index` from `root` into a fresh world and runs one frame;
// returns the scene's object count.
std::size_t LoadToFirstFrame(const fs::path& root, int index) {
    MemoryKeyValueStore store;
    World world(store, 1);
    world.AddModule<PhysicsModule>();
    world.AddModule<NavigationModule>();
    world.AddModule<SceneManager>(world, ContentRoot(root));
    world.LoadScene(index);
    world.Frame(kFrameSeconds);
    world.EndFrame();
    return world.GetScene().ObjectCount();
}

void BM_SceneLoad(benchmark::State& state) {
    const fs::path root = fs::path(BELLHOP_SOURCE_DIR) / "content";
    MemoryKeyValueStore store;
    World probe(store, 1);
    SceneManager& manager = probe.AddModule<SceneManager>(probe, ContentRoot(root));
    int largest = 0;
    std::size_t largestCount = 0;
    for (int i = 0; i < manager.SceneCount(); ++i) {
        std::size_t count = 0;
        for (const auto& r : manager.Library().LoadScene(manager.ScenePath(i)).roots)
            count += CountNodes(*r);
        if (count > largestCount) {
            largest = i;
            largestCount = count;
        }
    }
    std::size_t objects = 0;
    for (auto _ : state)
        objects = LoadToFirstFrame(root, largest);
    state.SetLabel(manager.ScenePath(largest).filename().string());
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// A content folder in the temporary folder, removed afterwards.
class GeneratedContent {
public:
    explicit GeneratedContent(int rooms) {
        std::string pattern = (fs::temp_directory_path() / "bellhop-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        _root = pattern;
        fs::create_directories(_root / "scenes");
        fs::create_directories(_root / "templates");
        Write("build.json", R"({"scenes": ["scenes/generated.json"]})");
        Write("templates/Guest.json", R"({"name": "Guest", "components": [
  {"type": "Rigidbody", "fields": {"isKinematic": true}},
  {"type": "CircleCollider", "fields": {"radius": 0.4}},
  {"type": "Animator", "fields": {"bools": ["Walk"], "states": ["Idle", "Walking"], "entry": "Idle",
    "transitions": ["Idle -> Walking when Walk", "Walking -> Idle when !Walk"]}}]})");
        Write("templates/Room.json", R"({"name": "Room", "components": [
  {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 3, 4], "center": [0, 1.5, 0]}}],
  "children": [
    {"name": "Door", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 0.2]}}]},
    {"template": "templates/Guest.json", "position": [0, 0, -1]}]})");
        std::string objects;
        for (int i = 0; i < rooms; ++i) {
            objects += (i ? ",\n" : "") +
                       std::string(R"({"template": "templates/Room.json", "name": "Room_)") +
                       std::to_string(i) + R"(", "position": [)" + std::to_string(6 * (i % 20)) +
                       ", 0, " + std::to_string(6 * (i / 20)) + "]}";
        }
        Write("scenes/generated.json",
              R"({"name": "Generated", "objects": [{"name": "Hotel", "children": [)" + objects +
                  "]}]}");
    }
    ~GeneratedContent() {
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    const fs::path& Root() const { return _root; }

private:
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_root / relative) << text;
    }
    fs::path _root;
};

void BM_SceneLoadGenerated(benchmark::State& state) {
    GeneratedContent content(static_cast<int>(state.range(0)));
    std::size_t objects = 0;
    for (auto _ : state)
        objects = LoadToFirstFrame(content.Root(), 0);
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_SceneLoadGenerated)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
