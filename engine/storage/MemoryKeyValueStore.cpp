/*
 * Holds the values in an ordered map, so reads see a write at once and Keys comes out ascending
 * without a sort. Commit has nothing to flush; it only updates the counters and flags that callers
 * can inspect.
 */
#include "engine/storage/MemoryKeyValueStore.h"

namespace Velmor {

void MemoryKeyValueStore::SetInt(const std::string& key, int value) {
    _values[key] = Value{false, value, {}};
}

void MemoryKeyValueStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = Value{true, 0, value};
}

void MemoryKeyValueStore::DeleteKey(const std::string& key) {
    _values.erase(key);
}

void MemoryKeyValueStore::DeleteAll() {
    _values.clear();
}

std::vector<std::string> MemoryKeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        keys.push_back(key);
    }
    return keys;
}

std::optional<KeyValueStore::Value> MemoryKeyValueStore::Get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::nullopt;
    }
    return it->second;
}

void MemoryKeyValueStore::Commit(bool durable) {
    ++_commitCount;
    // Either the argument or an earlier request makes this commit durable. The request is then
    // used up, so a plain commit after it is not.
    _lastCommitDurable = durable || _durableRequested;
    _durableRequested = false;
}

}  // namespace Velmor
