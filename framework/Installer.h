#pragma once

#include "engine/core/Component.h"
#include "framework/IInstaller.h"

namespace Quorvel {

// Base of the installers placed in the scene. Bootstrap finds the active ones
// before its first frame, sorts them by Order (equal orders keep scene order)
// and calls Process on each with the running session; an installer that
// throws stops the start-up.
class Installer : public Velmor::Component, public IInstaller {
public:
    int Order() const override = 0;
    void Process(GameSession& session) override = 0;
};

}  // namespace Quorvel
