#pragma once

#include <cstdint>

#include "engine/platform/SocialSdk.h"

namespace Velmor {

// The SDK of desktop and headless runs: Initialise completes at once (inside
// the call) and counts activations. The window raises the hide-game callback
// through SetGameShown when it loses or regains focus; tests call it directly.
// Main thread only.
class HeadlessSocialSdk final : public SocialSdk {
public:
    bool IsInitialised() const override { return _initialised; }
    void Initialise(InitComplete onInitComplete, HideGame onHideGame) override;
    void ReportAppActivation() override;

    // Calls the hide-game callback when the shown state changes (and the SDK
    // was initialised with one).
    void SetGameShown(bool isGameShown);
    bool GameShown() const { return _gameShown; }
    // Makes later Initialise calls fail (the callback still runs), as an SDK
    // without network would.
    void SetFailInitialise(bool fail) { _failInitialise = fail; }

    std::uint64_t ActivationReports() const { return _activations; }
    std::uint64_t InitialiseCalls() const { return _initialiseCalls; }

private:
    HideGame _onHideGame;
    std::uint64_t _activations = 0;
    std::uint64_t _initialiseCalls = 0;
    bool _initialised = false;
    bool _failInitialise = false;
    bool _gameShown = true;
};

}  // namespace Velmor
