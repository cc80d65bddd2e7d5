#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/GameConfig.h"
#include "framework/GameSystem.h"

// Systems for framework tests. Each phase a system overrides writes
// "<label>:<phase>" to the journal, so a test reads the dispatch order.
namespace Quorvel::Testing {

// The running World's journal (a run value of its session): a test's fresh
// World starts with an empty one, and it survives scene loads.
std::vector<std::string>& Journal();

class ProbeSystem : public GameSystem {
public:
    std::string label = "system";
    // Runs inside the phases that call Hook(), after the journal line.
    std::function<void(const char* phase)> hook;

    const std::shared_ptr<PlayerData>& Player() const { return player; }
    const Velmor::Ref<GameConfig>& Config() const { return config; }
    const std::shared_ptr<GameData>& Game() const { return game; }

protected:
    void Note(const char* phase) {
        Journal().push_back(label + ":" + phase);
        if (hook)
            hook(phase);
    }
};

#define QUORVEL_TEST_PHASE(method) \
    void method() override {       \
        Note(#method);             \
    }

class AllPhasesProbe : public ProbeSystem {
public:
    QUORVEL_TEST_PHASE(OnGameStart)
    QUORVEL_TEST_PHASE(OnStateEnter)
    QUORVEL_TEST_PHASE(OnInit)
    QUORVEL_TEST_PHASE(OnUpdate)
    QUORVEL_TEST_PHASE(OnLateUpdate)
    QUORVEL_TEST_PHASE(OnFixedUpdate)
    QUORVEL_TEST_PHASE(OnCustomTick)
    QUORVEL_TEST_PHASE(OnStateExit)
    QUORVEL_TEST_PHASE(OnGameEnd)
};

// Distinct types with the same phases, for scenes that need several active
// systems (Bootstrap keeps one per type).
template <int N>
class LifecycleProbe : public ProbeSystem {
public:
    QUORVEL_TEST_PHASE(OnGameStart)
    QUORVEL_TEST_PHASE(OnStateEnter)
    QUORVEL_TEST_PHASE(OnInit)
    QUORVEL_TEST_PHASE(OnUpdate)
    QUORVEL_TEST_PHASE(OnLateUpdate)
    QUORVEL_TEST_PHASE(OnFixedUpdate)
    QUORVEL_TEST_PHASE(OnStateExit)
    QUORVEL_TEST_PHASE(OnGameEnd)
};

class UpdateOnlyProbe : public ProbeSystem {
public:
    QUORVEL_TEST_PHASE(OnUpdate)
};

class FixedOnlyProbe : public ProbeSystem {
public:
    QUORVEL_TEST_PHASE(OnFixedUpdate)
};

class IdleProbe : public ProbeSystem {};

// An override in a base between the system and GameSystem counts.
class LateBaseProbe : public ProbeSystem {
public:
    QUORVEL_TEST_PHASE(OnLateUpdate)
};
class LateDerivedProbe : public LateBaseProbe {};

// Throws from OnInit while `failInit` is set.
class FlakyInitProbe : public ProbeSystem {
public:
    bool failInit = false;
    void OnInit() override {
        Note("OnInit");
        if (failInit)
            throw std::runtime_error(label + " cannot init yet");
    }
};

// A GameSystem registered as a plain component: its phases are unknown.
class UnregisteredPhasesProbe : public ProbeSystem {
public:
    QUORVEL_TEST_PHASE(OnUpdate)
};

// Lists an authored field of its own and forgets GameSystem::Describe: the
// registration still gives it the injected fields.
class DescribedProbe : public ProbeSystem {
public:
    float speed = 1.0f;
    QUORVEL_TEST_PHASE(OnInit)
    static void Describe(Velmor::TypeBuilder<DescribedProbe>& t) {
        t.Field("speed", &DescribedProbe::speed);
    }
};

#undef QUORVEL_TEST_PHASE

// A scene component implementing the interface without GameSystem.
class RawProbe : public Velmor::Component, public IGameSystem {
public:
    std::string label = "raw";
    void OnGameStart() override { Note("OnGameStart"); }
    void OnStateEnter() override { Note("OnStateEnter"); }
    void OnInit() override { Note("OnInit"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnLateUpdate() override { Note("OnLateUpdate"); }
    void OnFixedUpdate() override { Note("OnFixedUpdate"); }
    void OnCustomTick() override { Note("OnCustomTick"); }
    void OnStateExit() override { Note("OnStateExit"); }
    void OnGameEnd() override { Note("OnGameEnd"); }

private:
    void Note(const char* phase) { Journal().push_back(label + ":" + phase); }
};

// Configs of two kinds; both fit a GameConfig field.
class FirstProbeConfig : public GameConfig {};
class SecondProbeConfig : public GameConfig {};

}  // namespace Quorvel::Testing
