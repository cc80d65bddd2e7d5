/*
 * Plays synthesized sounds on SDL_mixer channels. Play, Loop and SetMusic get a chunk from
 * ChunkFor, which renders it once and caches it, then set the channel's level and start it. The
 * loop maps remember which channel and gain belong to each key, so that moves, level changes and
 * hushes can reach loops already running.
 */
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundSynth.h"

namespace Velmor {
namespace {

constexpr int kMusicChannel = 0;
// Every channel but the music's, so an effect never takes the music's channel.
constexpr int kEffectsGroup = 1;
constexpr int kBufferFrames = 1024;
// Music is asked for under this pitch key, apart from any effect's.
constexpr int kMusicKey = 1 << 20;

int Level(float share) {
    return static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(const SoundLibrary& library) : _library(library) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw AudioError(std::string("no audio: ") + SDL_GetError());
    if (Mix_OpenAudio(SoundSynth::kSampleRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        // The text is copied before the shutdown, which may change SDL's error. The shutdown is
        // done by hand because a destructor does not run when its constructor throws.
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw AudioError("no audio device: " + why);
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(kMusicChannel + 1, kChannels - 1, kEffectsGroup);
}

SdlAudio::~SdlAudio() {
    // Order matters: channels stop before the chunks they read are freed, and chunks go before the
    // mixer closes. The sample memory belongs to the clips and is released with them.
    Mix_HaltChannel(-1);
    for (auto& [key, clip] : _clips)
        Mix_FreeChunk(clip->chunk);
    _clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached chunk for a name and pitch, rendering it on the first request. A name that
// renders to nothing is cached as null, so it is not rendered again and callers must check for it.
Mix_Chunk* SdlAudio::ChunkFor(const std::string& name, int semitones, bool music) {
    auto key = std::make_pair(name, music ? kMusicKey : semitones);
    auto it = _clips.find(key);
    if (it != _clips.end())
        return it->second->chunk;
    std::vector<float> mono = music
                                  ? _library.RenderMusic(name, SoundSynth::kSampleRate)
                                  : _library.RenderEffect(name, semitones, SoundSynth::kSampleRate);
    auto clip = std::make_unique<Clip>();
    if (!mono.empty()) {
        clip->samples.reserve(mono.size() * 2);
        for (float v : mono) {
            const auto s = static_cast<std::int16_t>(std::lround(v * 32767.0f));
            clip->samples.push_back(s);
            clip->samples.push_back(s);
        }
        // The chunk points into `samples` without copying, so that vector must stay unchanged
        // while the chunk exists. The length is in bytes: one second is 88200 stereo values, or
        // 176400 bytes.
        clip->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->samples.data()),
                                        static_cast<Uint32>(clip->samples.size() * 2));
    }
    Mix_Chunk* chunk = clip->chunk;
    _clips.emplace(std::move(key), std::move(clip));
    return chunk;
}

void SdlAudio::Place(int channel, const SoundRequest& sound) const {
    // The nearer side stays full and only the far side drops: a pan of 0.5 gives left 128 and
    // right 255.
    const float pan = std::clamp(sound.pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    Mix_Volume(channel, Level(sound.gain * EffectsLevel()));
}

void SdlAudio::Play(const SoundRequest& sound) {
    // Written as a negated comparison so that a gain that is not a number is dropped as well.
    if (Hushed() || !(sound.gain * EffectsLevel() > 0.0f))
        return;
    // Unsigned subtraction keeps the interval right when the tick counter wraps. The time is kept
    // by name alone, so different pitches of one sound share the limit.
    const std::uint32_t now = SDL_GetTicks();
    auto last = _lastStart.find(sound.name);
    if (last != _lastStart.end() && now - last->second < kRetriggerMs)
        return;
    Mix_Chunk* chunk = ChunkFor(sound.name, sound.semitones, false);
    if (!chunk)
        return;
    // Set the level before it starts: a channel keeps the last sound's.
    const int channel = Mix_GroupAvailable(kEffectsGroup);
    if (channel < 0)
        return;
    Place(channel, sound);
    if (Mix_PlayChannel(channel, chunk, 0) >= 0)
        _lastStart[sound.name] = now;
}

// Meant to be called repeatedly. A known key only has its channel's pan and volume updated, so
// changing the sound under a key takes a StopLoop first. If no channel is free, nothing is
// recorded in _loops and the next call tries again.
void SdlAudio::Loop(std::uint64_t key, const SoundRequest& sound) {
    _loopGains[key] = sound.gain;
    auto it = _loops.find(key);
    if (it != _loops.end()) {
        Place(it->second, sound);
        return;
    }
    Mix_Chunk* chunk = ChunkFor(sound.name, sound.semitones, false);
    const int channel = chunk ? Mix_GroupAvailable(kEffectsGroup) : -1;
    if (channel < 0)
        return;
    Place(channel, sound);
    Mix_PlayChannel(channel, chunk, -1);
    // A loop begun during a hush waits paused, ready for OnHush to resume it.
    if (Hushed())
        Mix_Pause(channel);
    _loops[key] = channel;
}

void SdlAudio::StopLoop(std::uint64_t key) {
    auto it = _loops.find(key);
    if (it == _loops.end())
        return;
    Mix_HaltChannel(it->second);
    _loops.erase(it);
    _loopGains.erase(key);
}

void SdlAudio::SetMusic(const std::string& name) {
    // Asking for the current tune again must not restart it.
    if (name == _music)
        return;
    _music = name;
    Mix_HaltChannel(kMusicChannel);
    if (name.empty())
        return;
    if (Mix_Chunk* chunk = ChunkFor(name, 0, true)) {
        ApplyMusicLevel();
        Mix_PlayChannel(kMusicChannel, chunk, -1);
    }
}

void SdlAudio::ApplyMusicLevel() {
    // At a full music level this is 0.35 of 128, rounded to 45, and 13 while hushed.
    Mix_Volume(kMusicChannel, Level(kMusicLevel * MusicLevel() * (Hushed() ? kDuckedMusic : 1.0f)));
}

void SdlAudio::OnLevels() {
    ApplyMusicLevel();
    for (const auto& [key, channel] : _loops)
        Mix_Volume(channel, Level(_loopGains[key] * EffectsLevel()));
}

// Loops are paused so they can go on from the same point, while other effects are halted for good.
// ApplyMusicLevel reads Hushed() rather than the argument, so that state must be changed before
// this call.
void SdlAudio::OnHush(bool hushed) {
    ApplyMusicLevel();
    for (int channel = 1; channel < kChannels; ++channel) {
        const bool loop = std::any_of(_loops.begin(), _loops.end(), [channel](const auto& entry) {
            return entry.second == channel;
        });
        if (loop) {
            if (hushed)
                Mix_Pause(channel);
            else
                Mix_Resume(channel);
        } else if (hushed) {
            Mix_HaltChannel(channel);
        }
    }
}

}  // namespace Velmor
