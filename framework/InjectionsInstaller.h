#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"
#include "framework/Injection.h"
#include "framework/Installer.h"

namespace Quorvel {

// Hooks the injection to the session's GamePreStartEvent. The injection hands
// the session's `itemsToInject`, then `additionalInjections`, to the injected
// fields of every system: those in its `systems` and those on inactive
// objects that a state lists. Each field takes every entry that fits, in
// order, so the last fit stays. An empty entry (a missing config, a
// destroyed object) fails the start-up.
class InjectionsInstaller : public Installer {
public:
    static constexpr int kOrder = 100;
    int Order() const override { return kOrder; }
    void Process(GameSession& session) override;

    // The subscribed step.
    void Inject(const GameSession& session);

    // Injects when both lists are non-empty; throws std::logic_error for an
    // empty entry.
    static void Inject(const std::vector<GameSystem*>& systems,
                       const std::vector<Injection>& injections);
    // For each system, each injected field of its registered type, each entry
    // in order: the entry is stored when it fits.
    static void Process(const std::vector<GameSystem*>& systems,
                        const std::vector<Injection>& injections);

    // For scenes built in code.
    void SetAdditionalInjections(std::vector<Velmor::Ref<Velmor::Component>> injections) {
        _additionalInjections = std::move(injections);
    }

    static void Describe(Velmor::TypeBuilder<InjectionsInstaller>& t);

private:
    std::vector<Velmor::Ref<Velmor::Component>> _additionalInjections;
};

}  // namespace Quorvel
