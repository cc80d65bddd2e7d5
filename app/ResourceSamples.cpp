/*
 * Takes a row of run figures whenever a game minute has passed and turns the rows into JSON. After
 * compares the game clock with _next and, when a sample is due, reads the process and the world
 * into a Sample and appends it. ToJson lists the rows in the order taken.
 */
#include "app/ResourceSamples.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"

namespace Bellhop {

std::int64_t ResourceSamples::ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t sizePages = 0;
    std::int64_t residentPages = 0;
    // The total size is read only to get past it to the resident count.
    if (!(statm >> sizePages >> residentPages))
        return 0;
    // With 4096-byte pages each one counts 4 KiB, so 25000 pages give 100000.
    return residentPages * (::sysconf(_SC_PAGESIZE) / 1024);
}

void ResourceSamples::After(Velmor::World& world) {
    const double now = world.GetTime().GameTime();
    if (now < _next)
        return;
    // Counted from this sample, not from whole minutes: one taken at 60.03 makes the next due at
    // 120.03.
    _next = now + kSampleSeconds;
    Sample sample;
    sample.gameSeconds = now;
    sample.residentKiB = ResidentKiB();
    for (const Velmor::Scene* scene : world.Scenes())
        sample.objects += scene->ObjectCount();
    sample.routines = world.Routines().Count();
    sample.tweens = world.Tweens().Count();
    sample.money = world.Store().GetInt(Quorvel::kMoneyKey);
    _samples.push_back(sample);
}

nlohmann::ordered_json ResourceSamples::ToJson() const {
    nlohmann::ordered_json samples = nlohmann::ordered_json::array();
    for (const Sample& s : _samples) {
        samples.push_back({{"t", s.gameSeconds},
                           {"rss_kib", s.residentKiB},
                           {"objects", s.objects},
                           {"routines", s.routines},
                           {"tweens", s.tweens},
                           {"money", s.money}});
    }
    return {{"sample_seconds", kSampleSeconds}, {"samples", std::move(samples)}};
}

}  // namespace Bellhop
