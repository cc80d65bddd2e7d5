#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velmor {

// Integer and string values by key. Reads see writes at once; a durable store
// commits the writes of one frame together when the loop calls Commit().
// Main thread only.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // A missing key (or one holding the other kind) reads as the fallback.
    // Read through Get unless a store overrides them.
    virtual int GetInt(const std::string& key, int fallback = 0) const {
        const std::optional<Value> value = Get(key);
        return value && !value->isString ? value->intValue : fallback;
    }
    virtual std::string GetString(const std::string& key, const std::string& fallback = {}) const {
        std::optional<Value> value = Get(key);
        return value && value->isString ? std::move(value->stringValue) : fallback;
    }
    virtual bool HasKey(const std::string& key) const { return Get(key).has_value(); }
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Every key in ascending order, for tools such as `bellhop save show`.
    virtual std::vector<std::string> Keys() const = 0;
    // The integer or string under `key`, whichever it holds; nullopt when missing.
    struct Value {
        bool isString = false;
        int intValue = 0;
        std::string stringValue;
        bool operator==(const Value&) const = default;
    };
    virtual std::optional<Value> Get(const std::string& key) const = 0;
    // A stored entry that is neither an integer nor text (a number out of range,
    // a real number, NULL) reads as missing; this says what it holds, for a
    // message, and gives its stored form to keep aside. nullopt for any other key.
    struct UnreadableEntry {
        std::string description;
        std::string storedText;
    };
    virtual std::optional<UnreadableEntry> Unreadable(const std::string& key) const {
        (void)key;
        return std::nullopt;
    }

    // Ends the frame's batch of writes. `durable` asks for the commit to reach
    // the disk before returning (used for the commit that carries a progress save).
    virtual void Commit(bool durable = false) = 0;
    // Asks that the next Commit be durable; saves call this.
    virtual void RequestDurableCommit() = 0;

    // The file the store lives in, or empty for a store kept in memory.
    virtual std::string FilePath() const { return {}; }
    // Empty while writes commit; after a failed commit, one line for the player
    // saying that progress is not being saved and why (the store keeps trying).
    virtual std::string SaveProblem() const { return {}; }
};

}  // namespace Velmor
