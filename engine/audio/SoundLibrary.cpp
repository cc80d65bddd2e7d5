/*
 * Turns a JSON file of sound descriptions into effects and tunes held by name, and renders them to
 * samples on request. Load walks the two sections and hands each layer, voice and note string to
 * the parsers above it, which check every value as they read it. A Where travels with them so that
 * a failure can name the file, the sound and the field. The first problem throws, so a caller gets
 * either a whole library or none. Rendering looks a name up and leaves the synthesis to
 * SoundSynth.
 */
#include "engine/audio/SoundLibrary.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"

namespace Velmor {
namespace {

using Json = nlohmann::json;

// The place an error is reported at. It refers to the caller's label instead of copying it, so it
// must not outlive that string; `sound` is empty for problems of the file as a whole.
struct Where {
    const std::string& label;
    std::string sound;

    // Being noreturn lets the parsers call this as a guard and go on as if the check had passed,
    // with no return value to invent.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw ContentError(label, sound, field, problem);
    }
};

// Both ends of the range are allowed: a frequency of 20 passes and 19.9 fails. The test is made on
// the double, before narrowing to float can round a value onto a limit.
float Number(const Json& json, const Where& at, const std::string& field, float low, float high) {
    if (!json.is_number())
        at.Fail(field, "expected a number, not " + ShownText(json.dump()));
    const double v = json.get<double>();
    if (!std::isfinite(v) || v < low || v > high) {
        // A stream prints limits briefly, as [0.05, 0.95], where std::to_string would give
        // 0.050000.
        std::ostringstream range;
        range << "must lie in [" << low << ", " << high << "], not " << v;
        at.Fail(field, range.str());
    }
    return static_cast<float>(v);
}

// Names match exactly, case included. A value that is no string and a string that matches nothing
// both end at the same failure below, so a new wave needs its entry in the table and in that
// message.
Wave ParseWave(const Json& json, const Where& at, const std::string& field) {
    static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"triangle", Wave::Triangle},
                                                          {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}};
    if (json.is_string()) {
        for (const auto& [name, wave] : kWaves) {
            if (json.get<std::string>() == name)
                return wave;
        }
    }
    at.Fail(field,
            "expected one of sine, square, triangle, saw, noise, not " + ShownText(json.dump()));
}

// A layer's fields; `withPitch` false for a music voice (its notes give the pitch).
SoundLayer ParseLayer(const Json& json, const Where& at, const std::string& field, bool withPitch) {
    if (!json.is_object())
        at.Fail(field, "expected an object of a sound's fields, not " + ShownText(json.dump()));
    // Keys the file leaves out keep the defaults of SoundLayer.
    SoundLayer s;
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        const std::string f = field + "." + key;
        const Json& v = item.value();
        // The order of the chain matters little, but its conditions do: with withPitch false,
        // frequency, frequencyEnd and delay match no branch and are refused as unknown. "notes" is
        // let past for a voice because Load reads it separately; in an effect layer it is an
        // error.
        if (key == "wave")
            s.wave = ParseWave(v, at, f);
        else if (key == "frequency" && withPitch)
            s.frequency = Number(v, at, f, 20.0f, 20000.0f);
        else if (key == "frequencyEnd" && withPitch)
            s.frequencyEnd = Number(v, at, f, 20.0f, 20000.0f);
        else if (key == "attack")
            s.attack = Number(v, at, f, 0.0f, 5.0f);
        else if (key == "hold")
            s.hold = Number(v, at, f, 0.0f, 10.0f);
        else if (key == "decay")
            s.decay = Number(v, at, f, 0.0f, 10.0f);
        else if (key == "volume")
            s.volume = Number(v, at, f, 0.0f, 1.0f);
        else if (key == "delay" && withPitch)
            s.delay = Number(v, at, f, 0.0f, 5.0f);
        else if (key == "duty")
            s.duty = Number(v, at, f, 0.05f, 0.95f);
        else if (key == "vibrato")
            s.vibrato = Number(v, at, f, 0.0f, 12.0f);
        else if (key == "vibratoRate")
            s.vibratoRate = Number(v, at, f, 0.0f, 40.0f);
        else if (key == "lowpass")
            s.lowpass = Number(v, at, f, 0.0f, 20000.0f);
        else if (!(key == "notes" && !withPitch))
            at.Fail(f,
                    "unknown key (a sound's keys: wave, frequency, frequencyEnd, attack, hold, "
                    "decay, volume, delay, duty, vibrato, vibratoRate, lowpass)");
    }
    return s;
}

std::vector<float> ParseNotes(const Json& json, const Where& at, const std::string& field) {
    if (!json.is_string())
        at.Fail(field, "expected notes such as \"C4 - E4 G4\", not " + ShownText(json.dump()));
    std::vector<float> notes;
    std::istringstream tokens(json.get<std::string>());
    for (std::string token; tokens >> token;) {
        // Only a negative result marks a bad token. Anything else is kept, so rests hold their
        // place in the sequence.
        const float f = SoundSynth::NoteFrequency(token);
        if (f < 0.0f)
            at.Fail(field, ShownText(token) + " is not a note (C4, F#5, Bb3, or - for a rest)");
        notes.push_back(f);
    }
    // Reached by an empty string or one of spaces only, since the loop then finds no token.
    if (notes.empty())
        at.Fail(field, "a voice needs at least one note or rest");
    return notes;
}

}  // namespace

std::filesystem::path SoundLibrary::FileIn(const std::filesystem::path& contentFolder) {
    return contentFolder / kFileName;
}

SoundLibrary SoundLibrary::Load(const std::filesystem::path& file, const std::string& label) {
    const Json json = ReadJsonFile(file, label);
    // No sound is known yet, so errors raised through `top` name only the file and, where there is
    // one, the section.
    Where top{label, {}};
    if (!json.is_object())
        top.Fail({}, "expected an object with \"effects\" and \"music\"");
    SoundLibrary library;
    for (const auto& item : json.items()) {
        const std::string& section = item.key();
        // Refusing unknown sections makes a misspelt one an error rather than a set of sounds that
        // silently never load.
        if (section != "effects" && section != "music")
            top.Fail(section, "unknown key (the keys: effects, music)");
        if (!item.value().is_object())
            top.Fail(section, "expected an object of sounds by name");
        for (const auto& sound : item.value().items()) {
            // An effect called "coin" is reported as "effects/coin", and a bad decay in its second
            // layer as field "[1].decay".
            Where at{label, section + "/" + sound.key()};
            const Json& body = sound.value();
            if (section == "effects") {
                if (!body.is_array() || body.empty())
                    at.Fail({}, "expected a list of one or more layers");
                std::vector<SoundLayer> layers;
                for (std::size_t i = 0; i < body.size(); ++i)
                    layers.push_back(ParseLayer(body[i], at, "[" + std::to_string(i) + "]", true));
                library._effects[sound.key()] = std::move(layers);
                // What follows in the loop body handles tunes only.
                continue;
            }
            // The order of these tests matters: `body` is const, and operator[] on a const Json
            // must not be given a key that is absent.
            if (!body.is_object() || !body.contains("voices") || !body["voices"].is_array())
                at.Fail({}, "expected {\"step\": seconds, \"voices\": [...]}");
            MusicSpec music;
            // Checked apart from the reads below, which look keys up by name and would pass over a
            // misspelt "step" in silence.
            for (const auto& key : body.items()) {
                if (key.key() != "step" && key.key() != "voices")
                    at.Fail(key.key(), "unknown key (a tune's keys: step, voices)");
            }
            // Optional: a tune without it keeps the default step of MusicSpec.
            if (body.contains("step"))
                music.step = Number(body["step"], at, "step", 0.02f, 4.0f);
            const Json& voices = body["voices"];
            for (std::size_t i = 0; i < voices.size(); ++i) {
                const std::string field = "voices[" + std::to_string(i) + "]";
                MusicVoice voice;
                // Must come before the "notes" lookups, as it is what proves the voice to be an
                // object.
                voice.sound = ParseLayer(voices[i], at, field, false);
                if (!voices[i].contains("notes"))
                    at.Fail(field, "a voice needs \"notes\"");
                voice.notes = ParseNotes(voices[i]["notes"], at, field + ".notes");
                music.voices.push_back(std::move(voice));
            }
            library._music[sound.key()] = std::move(music);
        }
    }
    return library;
}

std::vector<std::string> SoundLibrary::EffectNames() const {
    std::vector<std::string> out;
    for (const auto& [name, layers] : _effects)
        out.push_back(name);
    return out;
}

// Renders anew on each call and keeps no samples, so a caller that plays a sound often should hold
// on to the result. An unknown name gives an empty buffer, not an error.
std::vector<float> SoundLibrary::RenderEffect(const std::string& name, int semitones,
                                              int rate) const {
    auto it = _effects.find(name);
    return it == _effects.end() ? std::vector<float>{}
                                : SoundSynth::Render(it->second, semitones, rate);
}

// Follows RenderEffect for unknown names, but takes no semitones: a tune's pitch comes from its
// notes alone.
std::vector<float> SoundLibrary::RenderMusic(const std::string& name, int rate) const {
    auto it = _music.find(name);
    return it == _music.end() ? std::vector<float>{} : SoundSynth::RenderMusic(it->second, rate);
}

}  // namespace Velmor
