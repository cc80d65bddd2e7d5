#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace Velmor {
class World;
}

namespace Bellhop {

// What a long headless run is watched for: once a game minute (and after the
// first frame) the process's resident memory, the live objects, routines and
// tweens, and the money. The --report JSON carries them as "resources", so a
// script can tell a leak or a pile-up from the figures.
class ResourceSamples {
public:
    static constexpr double kSampleSeconds = 60.0;

    struct Sample {
        double gameSeconds = 0.0;
        std::int64_t residentKiB = 0;
        std::size_t objects = 0;
        std::size_t routines = 0;
        std::size_t tweens = 0;
        int money = 0;
    };

    // After each frame: takes a sample when the next is due.
    void After(Velmor::World& world);
    const std::vector<Sample>& Samples() const { return _samples; }
    // {"sample_seconds", "samples": [{"t", "rss_kib", "objects", "routines", "tweens",
    // "money"}...]}
    nlohmann::ordered_json ToJson() const;

    // The resident set of this process in KiB (from /proc/self/statm); 0 where
    // it cannot be read.
    static std::int64_t ResidentKiB();

private:
    std::vector<Sample> _samples;
    double _next = 0.0;
};

}  // namespace Bellhop
