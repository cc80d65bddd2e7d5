#pragma once

#include "framework/DontDestroySingleton.h"

namespace Velmor {
class Platform;
class Time;
}  // namespace Velmor

namespace Bellhop {

// Starts the social-network SDK and lets it pause the game while it covers
// it. Before its first frame: if the SDK is initialised already it reports an
// app activation; otherwise it initialises the SDK with InitCallback (report
// the activation once the SDK says it is initialised; a failed or late start
// only skips the report) and OnHideGame (time scale 0 while the game is
// hidden, 1 when it is shown again; every countdown, wait and tween on game
// time stops meanwhile).
//
// The first instance is kept across scene loads; a copy that a later scene
// brings along destroys its own object at once. The SDK belongs to the
// world's platform and outlives every scene, so the callbacks it keeps hold
// no component: they act on the platform and the game time of the world that
// owns the SDK, and keep working should this component's object be destroyed.
// Main thread only.
class SocialSdkSingleton final : public Quorvel::DontDestroySingleton<SocialSdkSingleton> {
public:
    static void InitCallback(Velmor::Platform& platform);
    static void OnHideGame(Velmor::Time& time, bool isGameShown);

    void Awake() override;
    void Start() override;

private:
    bool _duplicate = false;
};

}  // namespace Bellhop
