#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace Velmor {

class Time;

// Audio of headless runs and tests: opens no device and remembers each effect
// that would be heard, with when it came (game seconds and frame of `time`,
// which must outlive this), the loops playing and the music. Effects asked
// for while hushed are not heard, so they are counted apart. Keeps the latest
// kMaxKept effects so a long run stays small. Main thread only.
class RecordingAudio final : public Audio {
public:
    struct Record {
        SoundRequest sound;
        double gameSeconds;
        std::uint64_t frame;
    };
    static constexpr std::size_t kMaxKept = 4096;

    explicit RecordingAudio(const Time& time);

    void Play(const SoundRequest& sound) override;
    void Loop(std::uint64_t key, const SoundRequest& sound) override;
    void StopLoop(std::uint64_t key) override;
    void SetMusic(const std::string& name) override;

    const std::deque<Record>& Effects() const { return _effects; }
    // The names of the kept effects, oldest first.
    std::vector<std::string> Names() const;
    std::uint64_t CountOf(const std::string& name) const;
    std::uint64_t Dropped() const { return _dropped; }
    // The loops playing now by key; a hushed loop is still listed (it waits).
    const std::map<std::uint64_t, SoundRequest>& Loops() const { return _loops; }
    const std::string& Music() const { return _music; }
    void Clear();

protected:
    void OnHush(bool /*hushed*/) override {}

private:
    const Time& _time;
    std::deque<Record> _effects;
    std::map<std::string, std::uint64_t> _counts;
    std::map<std::uint64_t, SoundRequest> _loops;
    std::string _music;
    std::uint64_t _dropped = 0;
};

}  // namespace Velmor
