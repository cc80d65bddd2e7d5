#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "tests/engine/content/ContentTestComponents.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Velmor::Testing {

// A content folder of its own (scenes/, templates/, build.json listing
// scenes/a.json and scenes/b.json) and a world with a SceneManager over it,
// made on first use so each test writes its files first.
class ContentTest : public CoreTest {
protected:
    ContentTest() {
        ContentAwakes::count = 0;
        std::filesystem::create_directories(folder / "content/scenes");
        std::filesystem::create_directories(folder / "content/templates");
        Write("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
        Write("scenes/a.json", R"({"name": "A", "objects": [{"name": "Start"}]})");
        Write("scenes/b.json", R"({"name": "B", "objects": [{"name": "Hotel"}]})");
    }

    std::filesystem::path Root() const { return folder / "content"; }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((Root() / relative).parent_path());
        ScratchFolder::Write(Root() / relative, text);
    }
    SceneManager& Manager() {
        if (!_manager)
            _manager = &world.AddModule<SceneManager>(world, ContentRoot(Root()));
        return *_manager;
    }
    // Writes `text` as scenes/test.json and loads it.
    void LoadScene(const std::string& text) {
        Write("scenes/test.json", text);
        Manager().LoadFile(Root() / "scenes/test.json");
    }
    GameObject& Object(const std::string& path) {
        GameObject* object = scene().FindObject(path);
        if (!object)
            throw std::runtime_error("test scene has no object at " + path);
        return *object;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Object(path).GetComponent<T>();
        if (!c)
            throw std::runtime_error("no such component on " + path);
        return *c;
    }

    ScratchFolder folder;

private:
    SceneManager* _manager = nullptr;
};

}  // namespace Velmor::Testing
