#pragma once

#include <cstdint>
#include <string>

namespace Velmor {

// One sound to play: a name from the sound library, how many semitones above
// its authored pitch (a rising run of clinks), its place between the left
// (-1) and right (+1) speaker and its loudness (0..1, already faded by
// distance; see SoundPlacement).
struct SoundRequest {
    std::string name;
    int semitones = 0;
    float pan = 0.0f;
    float gain = 1.0f;
};

// Why sound is held back: while any reason holds, the music plays ducked,
// effects playing stop, new ones are dropped and loops wait.
enum class HushReason : std::uint8_t { PauseMenu = 1, Hidden = 2 };

// The game's sound: short effects, loops kept by their source, and music.
// Calls never block and never fail visibly (an unknown name or a full mixer
// plays nothing). Headless runs and tests record the calls instead
// (RecordingAudio); the window plays them (SdlAudio). Main thread only.
class Audio {
public:
    virtual ~Audio() = default;

    virtual void Play(const SoundRequest& sound) = 0;
    // Starts, or updates the pan and gain of, the loop kept under `key` (one
    // per source, e.g. an object's id); it repeats until StopLoop.
    virtual void Loop(std::uint64_t key, const SoundRequest& sound) = 0;
    virtual void StopLoop(std::uint64_t key) = 0;
    // The music loop by name; empty stops it.
    virtual void SetMusic(const std::string& name) = 0;

    // The player's levels (0..1) that music and effects play at; effects'
    // own gains are multiplied by `effects`.
    void SetLevels(float music, float effects);
    float MusicLevel() const { return _musicLevel; }
    float EffectsLevel() const { return _effectsLevel; }

    void Hush(HushReason reason, bool on);
    bool Hushed() const { return _hush != 0; }
    bool Holds(HushReason reason) const { return (_hush & static_cast<std::uint8_t>(reason)) != 0; }

protected:
    // Called when Hushed changes.
    virtual void OnHush(bool hushed) = 0;
    // Called when a level changes.
    virtual void OnLevels() {}

private:
    std::uint8_t _hush = 0;
    float _musicLevel = 1.0f;
    float _effectsLevel = 1.0f;
};

}  // namespace Velmor
