#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace Velmor {

// The game's sounds by name, as authored in content/sounds.json:
//   {"effects": {"clink": [{"wave": "sine", "frequency": 2093, "decay": 0.2}, ...], ...},
//    "music": {"tune": {"step": 0.25, "voices": [{"wave": "triangle", "notes": "C4 - E4 G4"}]}}}
// An effect is a list of layers (SoundLayer's fields by name); a tune is a
// step length and voices (a layer's fields without the frequencies, and the
// notes). Rendering happens on demand (SoundSynth). Immutable once loaded.
class SoundLibrary {
public:
    static constexpr const char* kFileName = "sounds.json";

    // Reads `file`; throws ContentError under `label` naming the sound and the
    // field when the file is unusable (unknown key, value out of range, a
    // note that is not one).
    static SoundLibrary Load(const std::filesystem::path& file, const std::string& label);
    // The sounds file of a content folder.
    static std::filesystem::path FileIn(const std::filesystem::path& contentFolder);

    bool HasEffect(const std::string& name) const { return _effects.count(name) != 0; }
    bool HasMusic(const std::string& name) const { return _music.count(name) != 0; }
    std::vector<std::string> EffectNames() const;

    // Mono samples in [-1, 1] at `rate`; empty for an unknown name.
    std::vector<float> RenderEffect(const std::string& name, int semitones, int rate) const;
    std::vector<float> RenderMusic(const std::string& name, int rate) const;

private:
    std::map<std::string, std::vector<SoundLayer>> _effects;
    std::map<std::string, MusicSpec> _music;
};

}  // namespace Velmor
