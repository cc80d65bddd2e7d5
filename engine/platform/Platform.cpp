/*
 * Owns the services behind the game's calls and swaps them at run time. Each setter destroys the
 * service it replaces, so a reference or recorder pointer taken earlier dangles afterwards. Audio
 * alone carries state across a swap: its hush reasons and its levels.
 */
#include "engine/platform/Platform.h"

#include <utility>

#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/platform/HeadlessKeyboard.h"
#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/MemoryAnalyticsSink.h"
#include "engine/platform/RecordingHaptics.h"

namespace Velmor {

Platform::Platform(const Time& time)
    : _time(time),
      _analytics(time, std::make_unique<MemoryAnalyticsSink>()),
      _haptics(std::make_unique<RecordingHaptics>(time)),
      _keyboard(std::make_unique<HeadlessKeyboard>(time)),
      _socialSdk(std::make_unique<HeadlessSocialSdk>()),
      _audio(std::make_unique<RecordingAudio>(time)) {}

Platform::~Platform() = default;

void Platform::SetHaptics(std::unique_ptr<Haptics> haptics) {
    _haptics = haptics ? std::move(haptics) : std::make_unique<RecordingHaptics>(_time);
}

void Platform::SetKeyboard(std::unique_ptr<Keyboard> keyboard) {
    _keyboard = keyboard ? std::move(keyboard) : std::make_unique<HeadlessKeyboard>(_time);
}

void Platform::SetSocialSdk(std::unique_ptr<SocialSdk> socialSdk) {
    _socialSdk = socialSdk ? std::move(socialSdk) : std::make_unique<HeadlessSocialSdk>();
}

void Platform::SetAudio(std::unique_ptr<Audio> audio) {
    // Held apart from _audio because the old audio must still answer Holds below.
    std::unique_ptr<Audio> next =
        audio ? std::move(audio) : std::make_unique<RecordingAudio>(_time);
    // Every reason is copied, held or not; a new HushReason has to be added to this list or a swap
    // loses it.
    for (HushReason reason : {HushReason::PauseMenu, HushReason::Hidden})
        next->Hush(reason, _audio->Holds(reason));
    _audio = std::move(next);
    // The new audio has not been given the player's volumes yet.
    ApplyAudioSettings();
}

void Platform::ApplyAudioSettings() {
    // Muting scales the levels and leaves the stored volumes alone: music at 0.8 is sent as 0,
    // then as 0.8 again once unmuted.
    const float on = _settings.muted ? 0.0f : 1.0f;
    _audio->SetLevels(_settings.musicVolume * on, _settings.effectsVolume * on);
}

RecordingHaptics* Platform::HapticsRecorder() {
    return dynamic_cast<RecordingHaptics*>(_haptics.get());
}
HeadlessKeyboard* Platform::KeyboardDriver() {
    return dynamic_cast<HeadlessKeyboard*>(_keyboard.get());
}
HeadlessSocialSdk* Platform::SocialSdkDriver() {
    return dynamic_cast<HeadlessSocialSdk*>(_socialSdk.get());
}
RecordingAudio* Platform::AudioRecorder() {
    return dynamic_cast<RecordingAudio*>(_audio.get());
}
MemoryAnalyticsSink* Platform::AnalyticsRecorder() {
    // The cast is on a pointer, so another kind of sink gives nullptr; a reference cast would
    // throw.
    return dynamic_cast<MemoryAnalyticsSink*>(&_analytics.Sink());
}

}  // namespace Velmor
