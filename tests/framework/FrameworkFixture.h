#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "framework/Bootstrap.h"
#include "framework/GameConfig.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateInstaller.h"
#include "framework/InjectionsInstaller.h"
#include "framework/PlayerDataInstaller.h"
#include "tests/framework/ProbeSystems.h"

namespace Quorvel::Testing {

// A memory store that can claim to live in a file, so the code that keeps
// things beside the store's file can be pointed at a scratch folder.
class TestStore final : public Velmor::KeyValueStore {
public:
    std::string filePath;
    Velmor::MemoryKeyValueStore memory;

    int GetInt(const std::string& key, int fallback) const override {
        return memory.GetInt(key, fallback);
    }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return memory.GetString(key, fallback);
    }
    void SetInt(const std::string& key, int value) override { memory.SetInt(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        memory.SetString(key, value);
    }
    bool HasKey(const std::string& key) const override { return memory.HasKey(key); }
    void DeleteKey(const std::string& key) override { memory.DeleteKey(key); }
    void DeleteAll() override { memory.DeleteAll(); }
    std::vector<std::string> Keys() const override { return memory.Keys(); }
    std::optional<Value> Get(const std::string& key) const override { return memory.Get(key); }
    void Commit(bool durable) override { memory.Commit(durable); }
    void RequestDurableCommit() override { memory.RequestDurableCommit(); }
    std::string FilePath() const override { return filePath; }
};

// A fresh world whose scene is built in code; the framework's run state
// lives in it and goes with it. Errors reported by callbacks are collected in
// `errors`.
class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest() {
        world.SetErrorHandler([this](const std::string& e) { errors.push_back(e); });
        world.SetPlatform(std::make_shared<Velmor::Platform>(world.GetTime()));
    }

    Velmor::Scene& scene() { return world.GetScene(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            world.Frame(dt);
            world.EndFrame();
        }
    }

    // A "Bootstrap" object (Bootstrap and GameConfig) and an "Installers" one
    // with the three installers, launching `launch`.
    void AddBootstrap(const std::vector<GameStateID>& launch) {
        Velmor::GameObject& root = scene().CreateObject("Bootstrap");
        bootstrap = &root.AddComponent<Bootstrap>();
        gameConfig = &root.AddComponent<GameConfig>();
        Velmor::GameObject& installers = scene().CreateObject("Installers");
        // Added out of order: Bootstrap sorts them.
        injectionsInstaller = &installers.AddComponent<InjectionsInstaller>();
        stateInstaller = &installers.AddComponent<GameStateInstaller>();
        progressInstaller = &installers.AddComponent<PlayerDataInstaller>();
        stateInstaller->SetLaunchStates(launch);
    }

    GameStateComponent& AddState(GameStateID id) {
        Velmor::GameObject& object = scene().CreateObject("State" + ToString(id));
        GameStateComponent& state = object.AddComponent<GameStateComponent>();
        state.SetID(id);
        return state;
    }

    // A system on a new child of `parent` named after `label`.
    template <class S>
    S& AddSystem(Velmor::GameObject& parent, const std::string& label, bool active = true) {
        Velmor::GameObject& object = scene().CreateObject(label, &parent.GetTransform());
        object.SetActive(active);
        S& system = object.AddComponent<S>();
        system.label = label;
        return system;
    }
    template <class S>
    S& AddSystem(GameStateComponent& state, const std::string& label, bool active = true) {
        return AddSystem<S>(state.GetGameObject(), label, active);
    }

    // The journal lines since the last call.
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> lines;
        lines.swap(Journal());
        return lines;
    }

    std::vector<std::string> errors;
    TestStore store;
    Velmor::World world{store, 1};

    Bootstrap* bootstrap = nullptr;
    GameConfig* gameConfig = nullptr;
    GameStateInstaller* stateInstaller = nullptr;
    PlayerDataInstaller* progressInstaller = nullptr;
    InjectionsInstaller* injectionsInstaller = nullptr;
};

}  // namespace Quorvel::Testing
