#pragma once

#include <functional>

namespace Velmor {

// The social-network SDK as the game uses it. Callbacks run on the main thread
// and are kept for the SDK's life (it outlives scenes): a component that passes
// one should capture a Ref to itself and check it.
class SocialSdk {
public:
    using InitComplete = std::function<void()>;
    // isGameShown is false while the SDK covers the game, true when it gives it back.
    using HideGame = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;
    virtual bool IsInitialised() const = 0;
    // Starts the SDK; `onInitComplete` runs once it has finished (successfully
    // or not: ask IsInitialised). A second call while initialised does nothing.
    virtual void Initialise(InitComplete onInitComplete, HideGame onHideGame) = 0;
    // Tells the network the app was opened or brought back. Ignored before
    // initialisation.
    virtual void ReportAppActivation() = 0;
};

}  // namespace Velmor
