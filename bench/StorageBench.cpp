/*
 * Times the two sides of saving progress: converting a player record to text and back, and
 * committing batches of integers to an SQLite file. The store benchmarks share one function and
 * differ only in the durable flag passed to Commit. Each run of that function opens its own
 * database in a new temporary folder, so no run starts with another's data.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/SqliteKeyValueStore.h"
#include "framework/PlayerDataFormat.h"

namespace {

Quorvel::PlayerData SampleRecord() {
    Quorvel::PlayerData record;
    record.RoomsOpenedCount = 7;
    record.KitchenUnlocked = true;
    record.TutorialIsCompleted = true;
    record.HasEntered = true;
    return record;
}

void BM_EncodeSaveText(benchmark::State& state) {
    Quorvel::PlayerData record = SampleRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quorvel::EncodeSaveText(record));
    }
}
BENCHMARK(BM_EncodeSaveText)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_DecodeSaveText(benchmark::State& state) {
    // Encoded before the loop, so only the decoding is timed.
    std::string text = Quorvel::EncodeSaveText(SampleRecord());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quorvel::DecodeSaveText(text));
    }
}
BENCHMARK(BM_DecodeSaveText)->Repetitions(9)->ReportAggregatesOnly(true);

// A store on a fresh file in the temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        // mkdtemp overwrites the X characters with the name it chose, so it needs a writable
        // string, and the folder is known only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bellhop-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        _folder = pattern;
        _store = Velmor::SqliteKeyValueStore::Open(_folder / "progress.db");
    }
    ~BenchStore() {
        // Closes the database before its folder is deleted. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        _store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    Velmor::SqliteKeyValueStore& Store() { return *_store; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<Velmor::SqliteKeyValueStore> _store;
};

// One frame's batch: 100 integer writes to distinct keys, then the frame's commit.
void StoreCommit100(benchmark::State& state, bool durable) {
    BenchStore bench;
    Velmor::SqliteKeyValueStore& store = bench.Store();
    // Built ahead of the loop to keep string building out of the timing.
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) {
        keys.push_back("Worker" + std::to_string(i) + "Price");
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 100; ++i) {
            // The value changes every round, so no write repeats what is stored: key 5 gets 6 in
            // the first round and 7 in the second.
            store.SetInt(keys[static_cast<std::size_t>(i)], round + i);
        }
        store.Commit(durable);
    }
    // Looked at once, after the loop, so the check costs no measured time; a reported error marks
    // the run as failed instead of passing off its figures as valid.
    if (!store.LastError().empty()) {
        state.SkipWithError(store.LastError().c_str());
    }
}

void BM_StoreCommit100(benchmark::State& state) {
    StoreCommit100(state, false);
}
BENCHMARK(BM_StoreCommit100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_StoreCommit100Durable(benchmark::State& state) {
    StoreCommit100(state, true);
}
BENCHMARK(BM_StoreCommit100Durable)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
