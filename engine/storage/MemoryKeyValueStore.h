#pragma once

#include <map>

#include "engine/storage/KeyValueStore.h"

namespace Velmor {

// A store kept in memory, for tests and tools. Commit only counts: it records
// how many commits ran and whether the last one was asked to be durable.
class MemoryKeyValueStore final : public KeyValueStore {
public:
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    std::optional<Value> Get(const std::string& key) const override;
    void Commit(bool durable = false) override;
    void RequestDurableCommit() override { _durableRequested = true; }

    int CommitCount() const { return _commitCount; }
    bool LastCommitWasDurable() const { return _lastCommitDurable; }
    bool DurableCommitRequested() const { return _durableRequested; }

private:
    std::map<std::string, Value> _values;
    int _commitCount = 0;
    bool _lastCommitDurable = false;
    bool _durableRequested = false;
};

}  // namespace Velmor
