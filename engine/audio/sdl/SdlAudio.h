#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace Velmor {

class SoundLibrary;

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Audio through SDL_mixer: 16-bit stereo at SoundSynth::kSampleRate. Each
// sound is synthesized from the library the first time it is asked for at a
// pitch and kept. Channel 0 holds the music; the others play effects and
// loops. A sound asked for again within kRetriggerMs of its last start is
// left out: a run of fifty ingots in a quarter second would only clip. Hushed: the music drops to
// kDuckedMusic of its level, effects stop, loops pause until the hush ends. `library` must outlive
// this.
class SdlAudio final : public Audio {
public:
    static constexpr int kChannels = 24;
    static constexpr float kMusicLevel = 0.35f;
    static constexpr float kDuckedMusic = 0.3f;
    static constexpr std::uint32_t kRetriggerMs = 45;

    // Opens the audio device; throws AudioError when there is none.
    explicit SdlAudio(const SoundLibrary& library);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(const SoundRequest& sound) override;
    void Loop(std::uint64_t key, const SoundRequest& sound) override;
    void StopLoop(std::uint64_t key) override;
    void SetMusic(const std::string& name) override;

protected:
    void OnHush(bool hushed) override;
    void OnLevels() override;

private:
    struct Clip {
        std::vector<std::int16_t> samples;  // interleaved stereo
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::string& name, int semitones, bool music);
    void Place(int channel, const SoundRequest& sound) const;
    void ApplyMusicLevel();

    const SoundLibrary& _library;
    std::map<std::pair<std::string, int>, std::unique_ptr<Clip>> _clips;
    std::map<std::uint64_t, int> _loops;              // key → channel
    std::map<std::uint64_t, float> _loopGains;        // key → the loop's own gain
    std::map<std::string, std::uint32_t> _lastStart;  // SDL ticks
    std::string _music;
};

}  // namespace Velmor
