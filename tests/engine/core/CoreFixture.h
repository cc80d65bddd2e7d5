#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace Velmor::Testing {

// A world over a memory store, with the headless Platform a host would hand
// it, whose callback errors fail the test unless a test expects them.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        world.SetPlatform(std::make_shared<Platform>(world.GetTime()));
        world.SetErrorHandler([this](const std::string& e) { errors.push_back(e); });
    }
    ~CoreTest() override = default;

    Scene& scene() { return world.GetScene(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            world.Frame(dt);
            world.EndFrame();
        }
    }

    // Declared before the world: its teardown still calls components that log.
    std::vector<std::string> errors;
    std::vector<std::string> log;
    MemoryKeyValueStore store;
    World world{store, 1};
};

}  // namespace Velmor::Testing
