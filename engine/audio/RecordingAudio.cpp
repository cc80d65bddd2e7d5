/*
 * Stores audio calls in memory, stamping each effect with game time and frame. Hushing drops
 * effects, while loops and music are recorded regardless.
 */
#include "engine/audio/RecordingAudio.h"

#include "engine/core/Time.h"

namespace Velmor {

RecordingAudio::RecordingAudio(const Time& time) : _time(time) {}

void RecordingAudio::Play(const SoundRequest& sound) {
    if (Hushed()) {
        ++_dropped;
        return;
    }
    _effects.push_back({sound, _time.GameTime(), _time.FrameCount()});
    // Only the record goes; its count stays, so CountOf can exceed the matches in Names.
    if (_effects.size() > kMaxKept)
        _effects.pop_front();
    ++_counts[sound.name];
}

void RecordingAudio::Loop(std::uint64_t key, const SoundRequest& sound) {
    _loops[key] = sound;
}

void RecordingAudio::StopLoop(std::uint64_t key) {
    _loops.erase(key);
}

void RecordingAudio::SetMusic(const std::string& name) {
    _music = name;
}

std::vector<std::string> RecordingAudio::Names() const {
    std::vector<std::string> out;
    out.reserve(_effects.size());
    for (const Record& r : _effects)
        out.push_back(r.sound.name);
    return out;
}

std::uint64_t RecordingAudio::CountOf(const std::string& name) const {
    auto it = _counts.find(name);
    return it == _counts.end() ? 0 : it->second;
}

// Resets the effect history only: loops and music describe what is playing now and stay as they
// are.
void RecordingAudio::Clear() {
    _effects.clear();
    _counts.clear();
    _dropped = 0;
}

}  // namespace Velmor
