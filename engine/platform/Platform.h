#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Joystick.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SocialSdk.h"

namespace Velmor {

class Time;
class HeadlessKeyboard;
class RecordingAudio;
class SoundLibrary;
class HeadlessSocialSdk;
class MemoryAnalyticsSink;
class RecordingHaptics;

// The outside services gameplay calls, built by the host and handed to its
// World (World::SetPlatform, read back with World::GetPlatform) so game code
// reaches them without any library header. It starts with the headless forms:
// analytics into memory, recorded haptics and sounds, a keyboard and a social
// SDK driven by code. The host replaces them at start-up (the analytics file
// of the data folder, the window's keyboard, rumble and sound device) and
// hands over the content's sound library. Main thread only.
class Platform {
public:
    // `time` stamps events and pulses and counts frames; it must outlive this.
    explicit Platform(const Time& time);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    AnalyticsClient& GetAnalytics() { return _analytics; }
    Haptics& GetHaptics() { return *_haptics; }
    Keyboard& GetKeyboard() { return *_keyboard; }
    Joystick& GetJoystick() { return _joystick; }
    SocialSdk& GetSocialSdk() { return *_socialSdk; }
    Audio& GetAudio() { return *_audio; }
    // The content's sounds; null until the host loads them.
    const SoundLibrary* Sounds() const { return _sounds.get(); }
    void SetSounds(std::shared_ptr<const SoundLibrary> sounds) { _sounds = std::move(sounds); }

    // Replace a service; null puts the headless form back.
    void SetHaptics(std::unique_ptr<Haptics> haptics);
    void SetKeyboard(std::unique_ptr<Keyboard> keyboard);
    void SetSocialSdk(std::unique_ptr<SocialSdk> socialSdk);
    // The hush reasons in force carry over to the new audio.
    void SetAudio(std::unique_ptr<Audio> audio);

    // The headless forms, for whoever drives or inspects them; nullptr once
    // replaced by another kind.
    RecordingHaptics* HapticsRecorder();
    HeadlessKeyboard* KeyboardDriver();
    HeadlessSocialSdk* SocialSdkDriver();
    MemoryAnalyticsSink* AnalyticsRecorder();
    RecordingAudio* AudioRecorder();

    // What the player set; the host loads it before the first frame.
    Settings& GetSettings() { return _settings; }
    const Settings& GetSettings() const { return _settings; }
    // Hands the settings' volumes (mute included) to the audio; the window
    // calls it each frame, so a change in the pause menu is heard at once.
    void ApplyAudioSettings();

    // Developer shortcuts (the --dev option): keys that would let a player skip
    // progress, such as opening hotel parts for free. Off unless the host turns
    // them on.
    bool DeveloperMode() const { return _developerMode; }
    void SetDeveloperMode(bool on) { _developerMode = on; }

    // Buttons clicked between frames (the player's input, by object path), in
    // order, for a recording to take (Button::Click notes them).
    void NoteClick(std::string buttonPath) { _clicks.push_back(std::move(buttonPath)); }
    std::vector<std::string> TakeClicks() { return std::exchange(_clicks, {}); }

    // The wall-clock second (Unix time) the host last read as a frame began, or
    // played back from a replay: a recording keeps it so a replay writes the
    // same time stamps into the store. 0 until the host sets one.
    std::int64_t WallClockSeconds() const { return _wallClockSeconds; }
    void SetWallClockSeconds(std::int64_t seconds) { _wallClockSeconds = seconds; }

private:
    const Time& _time;
    AnalyticsClient _analytics;
    std::unique_ptr<Haptics> _haptics;
    std::unique_ptr<Keyboard> _keyboard;
    std::unique_ptr<SocialSdk> _socialSdk;
    std::unique_ptr<Audio> _audio;
    std::shared_ptr<const SoundLibrary> _sounds;
    Joystick _joystick;
    Settings _settings;
    bool _developerMode = false;
    std::vector<std::string> _clicks;
    std::int64_t _wallClockSeconds = 0;
};

}  // namespace Velmor
