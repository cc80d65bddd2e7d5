#pragma once

#include <string>
#include <vector>

namespace Velmor {

// A small synthesizer of our own: every sound the game plays is made from
// these parameters when it is first needed, never read from a sound file.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of an effect: a wave whose pitch glides from `frequency` to
// `frequencyEnd` (exponentially, over its length), shaped by a linear attack,
// a hold at full level and a decay that falls off quadratically to silence.
struct SoundLayer {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;   // Hz
    float frequencyEnd = 0.0f;  // Hz; 0 keeps `frequency`
    float attack = 0.005f;      // seconds
    float hold = 0.0f;          // seconds
    float decay = 0.2f;         // seconds
    float volume = 0.5f;        // 0..1
    float delay = 0.0f;         // seconds after the sound starts
    float duty = 0.5f;          // share of a square wave's period spent high
    float vibrato = 0.0f;       // depth in semitones
    float vibratoRate = 0.0f;   // Hz
    float lowpass = 0.0f;       // cutoff in Hz of a one-pole filter; 0 is off

    float Length() const { return delay + attack + hold + decay; }
};

// A looping tune: voices playing one token of `notes` per `step` seconds
// ("C4", "F#5", "Bb3"; "-" is a rest), each note shaped like a layer's
// envelope (its frequency comes from the note).
struct MusicVoice {
    SoundLayer sound;
    std::vector<float> notes;  // Hz per step; 0 is a rest
};
struct MusicSpec {
    float step = 0.25f;  // seconds
    std::vector<MusicVoice> voices;
};

namespace SoundSynth {

inline constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1] at `rate` per second, pitched `semitones` above the
// authored frequencies; layers are summed and the sum clipped.
std::vector<float> Render(const std::vector<SoundLayer>& layers, int semitones, int rate);
// One pass of the tune, exactly (tokens × step) long; a note still ringing at
// the end wraps round to the start, so the loop has no seam.
std::vector<float> RenderMusic(const MusicSpec& music, int rate);
// The frequency of a note name ("A4" is 440 Hz); 0 for "-"; a negative value
// for a name that is not a note.
float NoteFrequency(const std::string& name);

}  // namespace SoundSynth

}  // namespace Velmor
