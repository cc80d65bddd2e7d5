/*
 * Turns layers and notes into mono float samples. Both render functions size a zeroed buffer
 * first, let AddNote mix each layer or sounding note into it, and clip the finished sum last. For
 * each sample AddNote takes the wave from WaveAt and the level from Envelope. Nothing is kept
 * between calls, so the same input gives the same samples, noise included.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Velmor::SoundSynth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Level of a note `t` seconds after its start. Each phase's length is subtracted once it is past,
// so a zero attack or decay is skipped before it could be divided by. Halfway through a decay of
// 0.2 s, `left` is 0.5 and the level 0.25.
float Envelope(const SoundLayer& s, float t) {
    if (t < 0.0f)
        return 0.0f;
    if (t < s.attack)
        return t / s.attack;
    t -= s.attack;
    if (t < s.hold)
        return 1.0f;
    t -= s.hold;
    if (t >= s.decay)
        return 0.0f;
    const float left = 1.0f - t / s.decay;
    return left * left;
}

// `phase` counts whole cycles and only its fraction matters. `noise` is the caller's generator
// state, moved on by the noise wave alone.
float WaveAt(Wave wave, double phase, float duty, std::uint32_t& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * p));
        case Wave::Square:
            return p < duty ? 1.0f : -1.0f;
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case Wave::Noise:
            // A xorshift step: a zero state would stay zero, so the seed must not be zero. The top
            // 24 bits fit a float exactly and are scaled to [-1, 1).
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    return 0.0f;
}

// Adds one note of `s` at `frequency` starting at sample `start` into `out`;
// with `wrap` the samples past the end continue at the start.
void AddNote(const SoundLayer& s, double frequency, std::size_t start, int rate, bool wrap,
             std::vector<float>& out) {
    const float seconds = s.attack + s.hold + s.decay;
    const auto count = static_cast<std::size_t>(std::ceil(seconds * static_cast<float>(rate)));
    // The end moves by the same ratio as the start, so a transposed glide keeps its interval: 400
    // to 200 Hz played from 800 ends at 400.
    const double end = s.frequencyEnd > 0.0f ? s.frequencyEnd * frequency / s.frequency : frequency;
    const double glide = seconds > 0.0f ? std::log(end / frequency) / seconds : 0.0;
    std::uint32_t noise = 0x1234567u;
    double phase = 0.0;
    float filtered = 0.0f;
    const float alpha =
        s.lowpass > 0.0f
            ? 1.0f - std::exp(-static_cast<float>(kTwoPi) * s.lowpass / static_cast<float>(rate))
            : 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap || out.empty())
                break;
            at %= out.size();
        }
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        double f = frequency * std::exp(glide * t);
        if (s.vibrato > 0.0f)
            f *= std::exp2(s.vibrato / 12.0 * std::sin(kTwoPi * s.vibratoRate * t));
        // Phase is summed step by step because `f` changes under glide and vibrato; computing it
        // from `t` times the current frequency would make the wave jump.
        phase += f / rate;
        const float raw = WaveAt(s.wave, phase, s.duty, noise);
        filtered += alpha * (raw - filtered);
        out[at] += filtered * Envelope(s, t) * s.volume;
    }
}

void Clip(std::vector<float>& samples) {
    for (float& v : samples)
        v = std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

std::vector<float> Render(const std::vector<SoundLayer>& layers, int semitones, int rate) {
    float length = 0.0f;
    for (const SoundLayer& s : layers)
        length = std::max(length, s.Length());
    std::vector<float> out(static_cast<std::size_t>(std::ceil(length * static_cast<float>(rate))),
                           0.0f);
    const double shift = std::exp2(semitones / 12.0);
    for (const SoundLayer& s : layers) {
        const auto start = static_cast<std::size_t>(s.delay * static_cast<float>(rate));
        AddNote(s, s.frequency * shift, start, rate, false, out);
    }
    Clip(out);
    return out;
}

std::vector<float> RenderMusic(const MusicSpec& music, int rate) {
    std::size_t steps = 0;
    for (const MusicVoice& v : music.voices)
        steps = std::max(steps, v.notes.size());
    // Kept fractional, with each note's start rounded on its own, so rounding does not add up: a
    // step of 0.125 s at 44100 is 5512.5 samples, putting notes 1 and 2 at 5513 and 11025.
    const double stepSamples = music.step * rate;
    std::vector<float> out(static_cast<std::size_t>(std::llround(stepSamples * steps)), 0.0f);
    for (const MusicVoice& v : music.voices) {
        for (std::size_t k = 0; k < v.notes.size(); ++k) {
            if (v.notes[k] <= 0.0f)
                continue;
            SoundLayer note = v.sound;
            note.frequency = v.notes[k];
            note.frequencyEnd = 0.0f;
            AddNote(note, note.frequency, static_cast<std::size_t>(std::llround(stepSamples * k)),
                    rate, true, out);
        }
    }
    Clip(out);
    return out;
}

float NoteFrequency(const std::string& name) {
    if (name == "-")
        return 0.0f;
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return -1.0f;
    int semitone = kOffsets[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Just one octave digit may remain. The length is tested first, so "A#" is turned down before
    // a character past its end is read as a digit.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        return -1.0f;
    const int octave = name[i] - '0';
    // Semitones from A4: "Bb3" gives 11 - 1 = 10, then 10 - 9 - 12 = -11, about 233 Hz.
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return static_cast<float>(440.0 * std::exp2(fromA4 / 12.0));
}

}  // namespace Velmor::SoundSynth
