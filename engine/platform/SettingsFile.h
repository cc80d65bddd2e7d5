#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Settings.h"

namespace Velmor {

// A setting's value that cannot be used; the message names the key and says
// what it takes.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings file: one JSON object in the settings folder whose members are
// the keys below ("audio.music": 0.5, "keys.up": ["W", "Up"] ...), the same
// keys `--set key=value` takes for one run. A missing key keeps its default;
// a key this version does not know is left out.
class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";

    struct KeyInfo {
        std::string name;   // "audio.music"
        std::string takes;  // "a volume from 0 to 1"
    };
    // Every key, in the file's order.
    static const std::vector<KeyInfo>& Keys();

    // Sets `key` from its text ("0.5", "true", "W,Up"). Throws SettingsError
    // for an unknown key or a value the key does not take (a movement key
    // already bound to another direction included).
    static void Set(Settings& settings, std::string_view key, std::string_view value);
    // Set without the clash check, for values that go on top of settings not
    // known yet; CheckMoveKeys checks them once they are.
    static void SetValue(Settings& settings, std::string_view key, std::string_view value);
    // Throws SettingsError when one key is bound to two directions.
    static void CheckMoveKeys(const Settings& settings);

    // Binds `key` to `slot` (0 or 1) of `direction`. Returns why it was
    // refused (the key moves another way, or the game keeps it: Escape, F11),
    // leaving `settings` as it was; empty when bound.
    static std::string BindMoveKey(Settings& settings, MoveDirection direction, int slot, Key key);

    static std::string ToJson(const Settings& settings);
    // Throws SettingsError naming what is wrong.
    static Settings FromJson(std::string_view text);

    // The file's settings, or the defaults when there is none; a damaged or
    // unreadable one is kept aside in its folder (KeepAside), replaced by the
    // defaults, and `message` says so in one line.
    struct Loaded {
        Settings settings;
        std::string message;
    };
    static Loaded Load(const std::filesystem::path& file);

    // Writes the file at once (0600, never through a link). `current` is what
    // the player has now; what differs from `started` (the settings the run
    // began with, --set overrides included) is written over `onFile` (what
    // the file held), so an override for one run never reaches the file.
    // Throws std::filesystem::filesystem_error.
    static void Save(const std::filesystem::path& file, const Settings& onFile,
                     const Settings& started, const Settings& current);
};

}  // namespace Velmor
