/*
 * Times the rendering of the sound effects and the music described in the content file. Both
 * benchmarks get the sound library from one helper before their loops start, so loading it is
 * never part of the measured time.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "engine/audio/SoundLibrary.h"
#include "engine/content/ContentError.h"

// What synthesizing the game's sounds costs: the window makes each effect at a
// pitch once, the first time it plays, and the music once at start.
namespace {

const Velmor::SoundLibrary* Library(benchmark::State& state) {
    // Initialised on the first call and shared by both benchmarks. A ContentError is remembered as
    // an empty optional, so the load is not retried, and each benchmark that asks is marked as
    // skipped and gets null.
    static const std::optional<Velmor::SoundLibrary> library =
        []() -> std::optional<Velmor::SoundLibrary> {
        try {
            return Velmor::SoundLibrary::Load(
                Velmor::SoundLibrary::FileIn(std::filesystem::path(BELLHOP_SOURCE_DIR) / "content"),
                "content/sounds.json");
        } catch (const Velmor::ContentError&) {
            return std::nullopt;
        }
    }();
    if (!library)
        state.SkipWithError("content/sounds.json did not load");
    return library ? &*library : nullptr;
}

void BM_SynthesizeEveryEffect(benchmark::State& state) {
    const Velmor::SoundLibrary* library = Library(state);
    if (!library)
        return;
    for (auto _ : state) {
        // One iteration renders the whole set, so the reported time is the sum over the effects,
        // not the cost of one.
        for (const std::string& name : library->EffectNames())
            benchmark::DoNotOptimize(
                library->RenderEffect(name, 0, Velmor::SoundSynth::kSampleRate));
    }
}
BENCHMARK(BM_SynthesizeEveryEffect)->Unit(benchmark::kMillisecond);

void BM_SynthesizeTheMusic(benchmark::State& state) {
    const Velmor::SoundLibrary* library = Library(state);
    if (!library)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(library->RenderMusic("music", Velmor::SoundSynth::kSampleRate));
}
BENCHMARK(BM_SynthesizeTheMusic)->Unit(benchmark::kMillisecond);

}  // namespace
