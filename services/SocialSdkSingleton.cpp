/*
 * Connects the social SDK to the game's clock and sound. Awake settles which instance is the
 * lasting one, and Start then either reports an activation or initialises the SDK with callbacks
 * for readiness and visibility.
 */
#include "services/SocialSdkSingleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(SocialSdkSingleton);

namespace {

constexpr float kShownTimeScale = 1.0f;
constexpr float kHiddenTimeScale = 0.0f;

}  // namespace

void SocialSdkSingleton::Awake() {
    // Start checks this flag, so a copy neither initialises the SDK nor reports another
    // activation.
    if (!ClaimPersistentInstance())
        _duplicate = true;
}

void SocialSdkSingleton::Start() {
    if (_duplicate)
        return;
    Velmor::World& world = GetWorld();
    Velmor::Platform& platform = world.GetPlatform();
    Velmor::SocialSdk& sdk = platform.GetSocialSdk();
    if (sdk.IsInitialised()) {
        sdk.ReportAppActivation();
        return;
    }
    // The platform and the time belong to the world that owns the SDK, so
    // they live exactly as long as the callbacks it keeps.
    Velmor::Time& time = world.GetTime();
    sdk.Initialise([&platform] { InitCallback(platform); },
                   [&time, &platform](bool isGameShown) {
                       OnHideGame(time, isGameShown);
                       // The flag is inverted because Hush asks whether to silence: a hidden game
                       // (false) passes true.
                       platform.GetAudio().Hush(Velmor::HushReason::Hidden, !isGameShown);
                   });
}

void SocialSdkSingleton::InitCallback(Velmor::Platform& platform) {
    Velmor::SocialSdk& sdk = platform.GetSocialSdk();
    if (sdk.IsInitialised())
        sdk.ReportAppActivation();
}

void SocialSdkSingleton::OnHideGame(Velmor::Time& time, bool isGameShown) {
    // Showing the game sets a fixed 1, not the scale in force before it was hidden.
    time.SetTimeScale(isGameShown ? kShownTimeScale : kHiddenTimeScale);
}

}  // namespace Bellhop
