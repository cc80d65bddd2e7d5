/*
 * Turns settings into JSON and back through one table that pairs each key with a setter from text
 * and a getter to JSON. Command-line values and file values both go through the same setters:
 * FromJson first flattens a JSON value to text, then looks up its key. Setters check one value at
 * a time, and CheckMoveKeys afterwards checks the movement keys against each other. Load falls
 * back to the defaults with a message when the file is unusable, and Save merges three sets of
 * settings before it replaces the file.
 */
#include "engine/platform/SettingsFile.h"

#include <charconv>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/PrintableText.h"
#include "engine/platform/SafeFiles.h"
#include "engine/storage/KeptAside.h"

namespace Velmor {
namespace {

using Json = nlohmann::ordered_json;

// The scale limits feed both the range check and the text shown to the player. The game speed
// limit feeds the check alone, so a change to it needs the wording of kSpeed changed too.
constexpr int kMinUiScale = 75;
constexpr int kMaxUiScale = 200;
constexpr int kMaxGameSpeed = 3;
constexpr char kDamagedStem[] = "settings-damaged";

// What get returns must be accepted by set once ValueText has flattened it, because Save passes
// its own output through FromJson.
struct Entry {
    SettingsFile::KeyInfo info;
    std::function<void(Settings&, std::string_view)> set;
    std::function<Json(const Settings&)> get;
};

// Never returns, which is why Flag can end on this call without a return value.
[[noreturn]] void Refuse(std::string_view key, std::string_view takes, std::string_view value) {
    throw SettingsError(std::string(key) + " takes " + std::string(takes) + ", not " +
                        ShownStoredText(value));
}

float Volume(std::string_view key, std::string_view takes, std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "0.5x" is refused. The isfinite test is needed because
    // from_chars also reads "nan", which would pass both range comparisons.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) ||
        value < 0.0f || value > 1.0f) {
        Refuse(key, takes, text);
    }
    return value;
}

int Whole(std::string_view key, std::string_view takes, std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // A fraction stops the parse early: "100.0" ends at the dot and is refused, even though 100 is
    // in range. A number too large for int sets the error and is refused as well.
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        Refuse(key, takes, text);
    return value;
}

bool Flag(std::string_view key, std::string_view takes, std::string_view text) {
    if (text == "true" || text == "on" || text == "1")
        return true;
    if (text == "false" || text == "off" || text == "0")
        return false;
    Refuse(key, takes, text);
}

constexpr const char* kVolume = "a volume from 0 to 1";
constexpr const char* kFlag = "true or false";
constexpr const char* kMoveKeys =
    "one or two key names split by a comma (e.g. W,Up; A-Z, Digit0-9, Up, Left, Space, F1...)";

// The setter keeps the name pointer for as long as the table lives, so pass a string literal.
Entry VolumeEntry(const char* name, float Settings::*field) {
    return {{name, kVolume},
            [name, field](Settings& s, std::string_view text) {
                s.*field = Volume(name, kVolume, text);
            },
            [field](const Settings& s) { return Json(s.*field); }};
}

Entry FlagEntry(const char* name, bool Settings::*field) {
    return {
        {name, kFlag},
        [name, field](Settings& s, std::string_view text) { s.*field = Flag(name, kFlag, text); },
        [field](const Settings& s) { return Json(s.*field); }};
}

// Reads "W, Up" as W in the first slot and Up in the second, with spaces around each name dropped.
// The keys are gathered in a local array and stored at the end, so a refused name leaves the
// direction as it was.
Entry MoveEntry(const char* name, MoveDirection direction) {
    const auto d = static_cast<std::size_t>(direction);
    return {{name, kMoveKeys},
            [name, d](Settings& s, std::string_view text) {
                std::array<Key, 2> keys{Key::None, Key::None};
                std::size_t count = 0;
                std::string_view rest = text;
                while (true) {
                    const std::size_t comma = rest.find(',');
                    std::string_view part = rest.substr(0, comma);
                    while (!part.empty() && part.front() == ' ')
                        part.remove_prefix(1);
                    while (!part.empty() && part.back() == ' ')
                        part.remove_suffix(1);
                    const std::optional<Key> key = KeyFromName(part);
                    // The count test comes before the store below, so a third name is refused
                    // instead of being written past the two slots.
                    if (!key || *key == Key::None || count == keys.size())
                        Refuse(name, kMoveKeys, text);
                    if (*key == Key::Escape || *key == Key::F11) {
                        throw SettingsError(std::string(name) + ": " + std::string(KeyName(*key)) +
                                            (*key == Key::Escape ? " opens the pause menu"
                                                                 : " toggles full screen") +
                                            "; choose another key");
                    }
                    keys[count++] = *key;
                    if (comma == std::string_view::npos)
                        break;
                    rest.remove_prefix(comma + 1);
                }
                // A key given twice, as in "W,W", is kept once and leaves the second slot empty.
                if (keys[0] == keys[1])
                    keys[1] = Key::None;
                s.moveKeys[d] = keys;
            },
            [d](const Settings& s) {
                Json keys = Json::array();
                // Empty slots are skipped, so a key held in the second slot alone is read back
                // into the first.
                for (Key key : s.moveKeys[d]) {
                    if (key != Key::None)
                        keys.push_back(std::string(KeyName(key)));
                }
                return keys;
            }};
}

// Built once, on first use. The order of the pushes is the order of keys in the written file,
// because ordered_json keeps insertion order, and also the order that Keys gives out.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        e.push_back(VolumeEntry("audio.music", &Settings::musicVolume));
        e.push_back(VolumeEntry("audio.effects", &Settings::effectsVolume));
        e.push_back(FlagEntry("audio.muted", &Settings::muted));
        // Static because the setter below uses it long after this function has returned.
        static const std::string kScale = "a percentage from " + std::to_string(kMinUiScale) +
                                          " to " + std::to_string(kMaxUiScale);
        e.push_back({{"ui.scale", kScale},
                     [](Settings& s, std::string_view text) {
                         s.uiScalePercent =
                             Whole("ui.scale", kScale, text, kMinUiScale, kMaxUiScale);
                     },
                     [](const Settings& s) { return Json(s.uiScalePercent); }});
        e.push_back(FlagEntry("ui.colourSafe", &Settings::colourSafe));
        e.push_back(FlagEntry("video.fullscreen", &Settings::fullscreen));
        e.push_back(FlagEntry("video.vsync", &Settings::vsync));
        e.push_back(MoveEntry("keys.up", MoveDirection::Up));
        e.push_back(MoveEntry("keys.down", MoveDirection::Down));
        e.push_back(MoveEntry("keys.left", MoveDirection::Left));
        e.push_back(MoveEntry("keys.right", MoveDirection::Right));
        static const char* kSpeed = "1, 2 or 3 (times the normal game speed)";
        e.push_back({{"game.speed", kSpeed},
                     [](Settings& s, std::string_view text) {
                         s.gameSpeed = Whole("game.speed", kSpeed, text, 1, kMaxGameSpeed);
                     },
                     [](const Settings& s) { return Json(s.gameSpeed); }});
        e.push_back(FlagEntry("game.earnWhileAway", &Settings::earnWhileAway));
        return e;
    }();
    return entries;
}

// The pointer stays valid because the table does not change once built; null means the key is
// unknown.
const Entry* FindEntry(std::string_view key) {
    for (const Entry& entry : Entries()) {
        if (entry.info.name == key)
            return &entry;
    }
    return nullptr;
}

// Indexed by MoveDirection, so the order must match the enum.
constexpr const char* kDirectionKeys[] = {"keys.up", "keys.down", "keys.left", "keys.right"};

}  // namespace

// One key moves one way: a key bound to two directions is refused.
void SettingsFile::CheckMoveKeys(const Settings& settings) {
    const auto count = static_cast<std::size_t>(MoveDirection::Count);
    for (std::size_t a = 0; a < count; ++a) {
        for (Key key : settings.moveKeys[a]) {
            if (key == Key::None)
                continue;
            // Starts after `a`, so each pair of directions is compared once and a direction is not
            // compared with itself.
            for (std::size_t b = a + 1; b < count; ++b) {
                for (Key other : settings.moveKeys[b]) {
                    if (other == key) {
                        throw SettingsError(std::string(KeyName(key)) + " is bound to both " +
                                            kDirectionKeys[a] + " and " + kDirectionKeys[b] +
                                            "; one key moves one way");
                    }
                }
            }
        }
    }
}

namespace {

// Gives the text that `--set` would take: 0.5 becomes "0.5", true becomes "true" and ["W", "Up"]
// becomes "W,Up".
std::string ValueText(const Json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_array()) {
        std::string joined;
        for (const Json& item : value) {
            if (!joined.empty())
                joined += ',';
            joined += item.is_string() ? item.get<std::string>() : item.dump();
        }
        return joined;
    }
    return value.dump();
}

}  // namespace

const std::vector<SettingsFile::KeyInfo>& SettingsFile::Keys() {
    static const std::vector<KeyInfo> keys = [] {
        std::vector<KeyInfo> k;
        for (const Entry& entry : Entries())
            k.push_back(entry.info);
        return k;
    }();
    return keys;
}

void SettingsFile::SetValue(Settings& settings, std::string_view key, std::string_view value) {
    const Entry* entry = FindEntry(key);
    if (!entry) {
        throw SettingsError("there is no setting " + ShownStoredText(key) +
                            " (bellhop --help lists them)");
    }
    entry->set(settings, value);
}

void SettingsFile::Set(Settings& settings, std::string_view key, std::string_view value) {
    // Works on a copy, so a refused value or a clash throws before the caller's settings are
    // touched.
    Settings changed = settings;
    SetValue(changed, key, value);
    CheckMoveKeys(changed);
    settings = changed;
}

std::string SettingsFile::BindMoveKey(Settings& settings, MoveDirection direction, int slot,
                                      Key key) {
    if (key == Key::None)
        return "the game does not read that key; choose another";
    if (key == Key::Escape || key == Key::F11)
        return std::string(KeyName(key)) + " is the game's own key; choose another";
    if (slot < 0 || slot > 1)
        return "there are two keys per direction";
    Settings changed = settings;
    auto& keys = changed.moveKeys[static_cast<std::size_t>(direction)];
    keys[static_cast<std::size_t>(slot)] = key;
    // When the other slot of this direction already holds the key, that slot is emptied and the
    // key moves: with W and Up bound, putting W in slot 1 leaves slot 0 empty and W in slot 1.
    if (keys[0] == keys[1])
        keys[1 - static_cast<std::size_t>(slot)] = Key::None;
    try {
        CheckMoveKeys(changed);
    } catch (const SettingsError& e) {
        return e.what();
    }
    settings = changed;
    return {};
}

std::string SettingsFile::ToJson(const Settings& settings) {
    Json doc = Json::object();
    for (const Entry& entry : Entries())
        doc[entry.info.name] = entry.get(settings);
    return doc.dump(2) + "\n";
}

Settings SettingsFile::FromJson(std::string_view text) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw SettingsError(std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object())
        throw SettingsError("not a JSON object of settings");
    // Starts from the defaults, which is how a key absent from the text keeps its default.
    Settings settings;
    for (const auto& [key, value] : doc.items()) {
        if (const Entry* entry = FindEntry(key)) {
            // Objects and null have no text form that a setting takes, so they are refused before
            // ValueText.
            if (value.is_object() || value.is_null())
                Refuse(key, entry->info.takes, value.dump());
            entry->set(settings, ValueText(value));
        }
    }
    // Checked after the whole object is read, since a valid file can clash halfway: with up on S
    // and down on W, S is bound twice until keys.down replaces its default.
    CheckMoveKeys(settings);
    return settings;
}

SettingsFile::Loaded SettingsFile::Load(const std::filesystem::path& file) {
    Loaded loaded;
    std::optional<std::string> text;
    const std::string label = PrintableText(file.string());
    try {
        text = ReadFileNoFollow(file);
    } catch (const std::filesystem::filesystem_error& e) {
        loaded.message = "The settings file cannot be read (" + DescribeFileError(e) +
                         "); playing with the default settings.";
        // A file that cannot be read is left untouched; there is no text to keep a copy of.
        return loaded;
    }
    if (!text)
        return loaded;
    try {
        loaded.settings = FromJson(*text);
        return loaded;
    } catch (const SettingsError& e) {
        // A bare file name has an empty parent path, so the current folder is named instead.
        const std::filesystem::path folder =
            file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        const std::string kept = KeepAside(folder, kDamagedStem, *text);
        std::string why = e.what();
        // Line breaks in the parser's message would split the one-line report.
        for (char& c : why) {
            if (c == '\n' || c == '\r')
                c = ' ';
        }
        // Replaced only once a copy is safe, so the damaged text is never lost.
        std::string replaced = "the file is left as it is";
        if (!kept.starts_with("could not")) {
            try {
                // The assignment from FromJson never took place, so loaded.settings still holds
                // the defaults here.
                ReplaceFile(file, ToJson(loaded.settings));
                replaced = "the file now holds the defaults";
            } catch (const std::filesystem::filesystem_error& failure) {
                replaced = "the defaults could not be written (" + DescribeFileError(failure) + ")";
            }
        }
        loaded.message = "The settings file " + label + " is damaged (" + why + "); " + kept +
                         "; " + replaced + ". Playing with the default settings.";
    }
    return loaded;
}

void SettingsFile::Save(const std::filesystem::path& file, const Settings& onFile,
                        const Settings& started, const Settings& current) {
    Json doc = Json::object();
    for (const Entry& entry : Entries()) {
        const Json now = entry.get(current);
        // Say the file holds a volume of 0.5 and the run began with 0 from `--set`. If the volume
        // is still 0, 0.5 is written back; if the player moved it to 0.8, 0.8 is written.
        doc[entry.info.name] = now == entry.get(started) ? entry.get(onFile) : now;
    }
    std::string text = doc.dump(2) + "\n";
    // Keys kept from the file may clash with keys bound now: then the keys bound now go in whole.
    try {
        // Run for its checks alone; the result is dropped.
        FromJson(text);
    } catch (const SettingsError&) {
        // For example, the file has up on W, the run began with up on I, and the player then bound
        // down to W. The merge would put W on both, so all four directions are taken from
        // `current`: up on I, down on W.
        for (const char* key : kDirectionKeys)
            doc[key] = FindEntry(key)->get(current);
        text = doc.dump(2) + "\n";
    }
    ReplaceFile(file, text);
}

}  // namespace Velmor
