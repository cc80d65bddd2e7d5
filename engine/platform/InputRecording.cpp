/*
 * Turns a recorded session into replay text and back, with one JSON value per line: a header
 * object, an array for each frame and a closing {"end":N}. HeaderLine, FrameLine and EndLine build
 * the lines; ParseInputRecording splits the text and hands the header and the frames to a
 * LineReader, which checks each value before storing it. Malformed content throws
 * InputRecordingError, but a replay that merely stops early is returned with its frames and a note
 * in cutOff. A change to what the writers emit needs the same change in LineReader.
 */
#include "engine/platform/InputRecording.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/PrintableText.h"

namespace Velmor {
namespace {

using Json = nlohmann::json;

// Written by HeaderLine and looked up by Header; a first line without it is not taken for a
// replay.
constexpr const char* kFormatKey = "bellhop_replay";

// Without indentation the result stays on one line, which the line-based format needs; line breaks
// inside strings are escaped. Invalid UTF-8 is replaced, where the default handler would throw.
std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Shortest text that reads back to the same float; locale-independent.
void AppendNumber(std::string& line, float value) {
    // The shortest form of a float takes far fewer than 32 characters, so the error code of
    // to_chars is not needed.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    line.append(buffer, end);
}

std::string NumberText(float value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

// Checks one parsed line and converts it. It is made anew for each line, so that every message can
// name the label and the line number.
class LineReader {
public:
    LineReader(const std::string& label, std::size_t number) : _label(label), _number(number) {}

    // Never returns, so the code after a failed check can rely on what was checked.
    [[noreturn]] void Fail(const std::string& why) const {
        throw InputRecordingError(_label + ", line " + std::to_string(_number) + ": " + why);
    }

    float Number(const Json& value, const char* what, float low, float high) const {
        // Integers have to pass as well: AppendNumber writes 1.0f as 1, which the parser reads as
        // an integer.
        if (!value.is_number())
            Fail(std::string(what) + " is not a number");
        const double number = value.get<double>();
        // Compared as a double before narrowing, so that a huge value never reaches the cast and
        // 1.00000001 is refused for a limit of 1 although it would round to 1 as a float.
        if (!std::isfinite(number) || number < low || number > high) {
            Fail(std::string(what) + " is " + PrintableText(Dump(value)) + ", outside " +
                 NumberText(low) + " to " + NumberText(high));
        }
        return static_cast<float>(number);
    }

    std::int64_t Whole(const Json& value, const std::string& what) const {
        // The parser marks only integers without a minus sign as unsigned, so -1 and 5.0 both
        // fail. The upper limit keeps the conversion to a signed 64-bit value from wrapping.
        if (!value.is_number_unsigned() ||
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(what + " is not a whole number from 0");
        }
        return value.get<std::int64_t>();
    }

    InputRecording::Frame Frame(const Json& line) const {
        // The caller passes only arrays, so after this check the indexes 0 to 2 exist, and 3
        // exists when the size is 4.
        if (line.size() != 3 && line.size() != 4)
            Fail("a frame is [seconds, horizontal, vertical] with an optional object");
        InputRecording::Frame frame;
        frame.deltaSeconds =
            Number(line[0], "the frame time", 0.0f, InputRecording::kMaxFrameSeconds);
        frame.horizontal = Number(line[1], "the horizontal stick value", -1.0f, 1.0f);
        frame.vertical = Number(line[2], "the vertical stick value", -1.0f, 1.0f);
        if (line.size() == 3)
            return frame;
        const Json& extra = line[3];
        if (!extra.is_object())
            Fail("the fourth value of a frame is not an object");
        // Entries may come in any order, but an unknown name is an error, so a new entry in
        // FrameLine needs its own branch here.
        for (const auto& [name, value] : extra.items()) {
            if (name == "shown") {
                if (!value.is_boolean())
                    Fail("\"shown\" is not true or false");
                frame.shown = value.get<bool>();
            } else if (name == "clicks") {
                if (!value.is_array())
                    Fail("\"clicks\" is not a list of button paths");
                for (const Json& path : value) {
                    if (!path.is_string() || path.get<std::string>().empty())
                        Fail("a click names no button path");
                    frame.clicks.push_back(path.get<std::string>());
                }
            } else if (name == "clock") {
                frame.clock = Whole(value, "\"clock\"");
            } else if (name == "keys") {
                if (!value.is_object())
                    Fail("\"keys\" is not an object of key names");
                for (const auto& [keyName, held] : value.items()) {
                    const std::optional<Key> key = KeyFromName(keyName);
                    if (!key || *key == Key::None)
                        Fail("unknown key " + PrintableText(Dump(keyName)));
                    // The parser already keeps a single value for a repeated name; this catches
                    // two different names that lead to the same Key.
                    for (const InputRecording::KeyChange& earlier : frame.keys) {
                        if (earlier.key == *key)
                            Fail("key " + std::string(KeyName(*key)) + " is named twice");
                    }
                    if (!held.is_boolean())
                        Fail("key " + PrintableText(Dump(keyName)) + " is not true or false");
                    frame.keys.push_back({*key, held.get<bool>()});
                }
            } else {
                Fail("unknown frame entry " + PrintableText(Dump(name)));
            }
        }
        return frame;
    }

    void Header(const Json& line, InputRecording& recording) const {
        if (!line.is_object() || !line.contains(kFormatKey))
            Fail("this is not a bellhop replay (its first line has no \"bellhop_replay\")");
        const Json& format = line[kFormatKey];
        // Checked before the other fields, so that a replay of another format is reported as such
        // and not as one with a missing or wrong field.
        if (!format.is_number_integer() || format.get<std::int64_t>() != InputRecording::kFormat) {
            Fail("replay format " + PrintableText(Dump(format)) + "; this build reads format " +
                 std::to_string(InputRecording::kFormat));
        }
        // The const operator[] of the JSON library requires the key to exist, so its presence is
        // tested first. The result refers into `line` and is valid as long as that is.
        const auto field = [&](const char* name) -> const Json& {
            if (!line.contains(name))
                Fail(std::string("the header has no \"") + name + "\"");
            return line[name];
        };
        const Json& version = field("version");
        if (!version.is_string())
            Fail("the header's \"version\" is not a string");
        recording.version = version.get<std::string>();
        const Json& seed = field("seed");
        // The limit has to be tested on the 64-bit value: narrowed first, 4294967296 would become
        // 0 and pass.
        if (!seed.is_number_unsigned() ||
            seed.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
            Fail("the header's \"seed\" is not a whole number from 0 to 4294967295");
        }
        recording.seed = seed.get<std::uint32_t>();
        const Json& developer = field("developer_mode");
        if (!developer.is_boolean())
            Fail("the header's \"developer_mode\" is not true or false");
        recording.developerMode = developer.get<bool>();
        const Json& scene = field("scene");
        // Null leaves recording.scene empty, while an empty name is refused, so a scene that is
        // set always has a name.
        if (!scene.is_null() && !(scene.is_string() && !scene.get<std::string>().empty()))
            Fail("the header's \"scene\" is neither null nor a file name");
        if (scene.is_string())
            recording.scene = scene.get<std::string>();
        const Json& store = field("store");
        if (!store.is_object())
            Fail("the header's \"store\" is not an object");
        for (const auto& [key, value] : store.items()) {
            KeyValueStore::Value entry;
            // The JSON type decides the kind of entry: "5" stays a text and 5 becomes an integer,
            // matching what HeaderLine writes.
            if (value.is_string()) {
                entry.isString = true;
                entry.stringValue = value.get<std::string>();
            } else if (value.is_number_integer() &&
                       value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                       value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
                entry.intValue = value.get<int>();
            } else {
                Fail("the stored value of " + PrintableText(Dump(key)) +
                     " is neither a whole number nor a text");
            }
            recording.store.emplace(key, std::move(entry));
        }
        // Optional: a session that did not begin with a run for the time away has none.
        if (line.contains("away") && !line["away"].is_null()) {
            const Json& away = line["away"];
            // A size of 2 with both names present also rules out any other field.
            if (!away.is_object() || away.size() != 2 || !away.contains("frames") ||
                !away.contains("clock")) {
                Fail("the header's \"away\" is not {\"frames\": N, \"clock\": T}");
            }
            recording.away = InputRecording::Away{Whole(away["frames"], "the away frames"),
                                                  Whole(away["clock"], "the away clock")};
        }
    }

private:
    // A reference, so the label must outlive the reader; in ParseInputRecording it is a parameter
    // and the reader lives for one turn of the loop.
    const std::string& _label;
    std::size_t _number;
};

}  // namespace

// Writes the settings and stored values a session starts from, but not its frames. The JSON object
// sorts its keys, so the order of the assignments has no effect on the line.
std::string InputRecording::HeaderLine() const {
    Json storeJson = Json::object();
    for (const auto& [key, value] : store) {
        if (value.isString)
            storeJson[key] = value.stringValue;
        else
            storeJson[key] = value.intValue;
    }
    Json header = Json::object();
    header[kFormatKey] = kFormat;
    header["version"] = version;
    header["seed"] = seed;
    header["developer_mode"] = developerMode;
    header["scene"] = scene ? Json(*scene) : Json(nullptr);
    header["store"] = std::move(storeJson);
    // Left out when unset; Header treats a missing "away" and a null one alike.
    if (away)
        header["away"] = Json{{"frames", away->frames}, {"clock", away->clock}};
    return Dump(header);
}

std::string InputRecording::FrameLine(const Frame& frame) {
    std::string line;
    line.reserve(48);
    line += '[';
    AppendNumber(line, frame.deltaSeconds);
    line += ',';
    AppendNumber(line, frame.horizontal);
    line += ',';
    AppendNumber(line, frame.vertical);
    // The fourth value appears only when there is something to tell, which keeps ordinary frames
    // short: [0.5,0,-1] against [0.5,0,-1,{"shown":false}].
    if (!frame.keys.empty() || frame.shown || !frame.clicks.empty() || frame.clock) {
        Json extra = Json::object();
        if (!frame.keys.empty()) {
            Json keys = Json::object();
            for (const KeyChange& change : frame.keys)
                keys[std::string(KeyName(change.key))] = change.heldAfter;
            extra["keys"] = std::move(keys);
        }
        // Tests whether a value is present, not what it is, so a shown state of false is written;
        // the same goes for a clock of 0 below.
        if (frame.shown)
            extra["shown"] = *frame.shown;
        if (!frame.clicks.empty())
            extra["clicks"] = frame.clicks;
        if (frame.clock)
            extra["clock"] = *frame.clock;
        line += ',';
        line += Dump(extra);
    }
    line += ']';
    return line;
}

// The closing line of a complete replay: for 120 frames it is {"end":120}.
std::string InputRecording::EndLine(std::uint64_t frames) {
    return "{\"end\":" + std::to_string(frames) + "}";
}

std::map<std::string, KeyValueStore::Value> InputRecording::Snapshot(const KeyValueStore& store) {
    std::map<std::string, KeyValueStore::Value> values;
    for (const std::string& key : store.Keys()) {
        // A key for which Get returns nothing is left out of the snapshot.
        if (std::optional<KeyValueStore::Value> value = store.Get(key))
            values.emplace(key, std::move(*value));
    }
    return values;
}

// Reads a whole replay in one pass over `text`. The first line must be the header and its version
// must equal gameVersion; then come frames up to the end line, after which no text may follow.
// Callers have to look at cutOff to tell a complete replay from one that stopped early.
ParsedInputRecording ParseInputRecording(std::string_view text, const std::string& label,
                                         std::string_view gameVersion) {
    ParsedInputRecording parsed;
    InputRecording& recording = parsed.recording;
    std::size_t number = 0;
    std::size_t at = 0;
    bool ended = false;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        const bool lastLine = newline == std::string_view::npos;
        const std::string_view raw =
            text.substr(at, lastLine ? std::string_view::npos : newline - at);
        // After a final newline this equals text.size() and the loop ends, so the newline adds no
        // empty last line. An empty line elsewhere is refused as not being JSON.
        at = lastLine ? text.size() : newline + 1;
        ++number;
        const LineReader reader(label, number);
        if (ended)
            reader.Fail("text after the end line");
        // With exceptions turned off, bad text gives a discarded value, which lets the code below
        // tell a cut last line from a damaged file.
        Json line = Json::parse(raw, nullptr, false);
        if (line.is_discarded()) {
            // A session killed mid-write leaves its last line unfinished.
            if (lastLine && number > 1) {
                // A frame or end line cut short is never valid JSON, since its closing bracket is
                // missing, so it cannot pass for a shorter one. The frames before it are kept. A
                // cut header still fails, as nothing could be played without it.
                parsed.cutOff = label + " is cut off in line " + std::to_string(number) +
                                " after frame " + std::to_string(recording.frames.size());
                return parsed;
            }
            reader.Fail("not a JSON value" + std::string(lastLine ? "" : " (the file is damaged)"));
        }
        if (number == 1) {
            reader.Header(line, recording);
            // Tested before any frame is read, so a replay of another version is refused however
            // well its frames would parse.
            if (recording.version != gameVersion) {
                throw InputRecordingError(label + " was recorded with version " +
                                          PrintableText(recording.version) + "; this is version " +
                                          std::string(gameVersion) +
                                          ", which plays only its own replays");
            }
            continue;
        }
        if (line.is_array()) {
            recording.frames.push_back(reader.Frame(line));
            continue;
        }
        if (line.is_object() && line.size() == 1 && line.contains("end")) {
            const Json& end = line["end"];
            // Lines lost from the middle leave valid JSON on both sides; only this count reveals
            // them. If the end line says 120 and 118 frames were read, the replay is refused.
            if (!end.is_number_unsigned() || end.get<std::uint64_t>() != recording.frames.size()) {
                reader.Fail("the end line counts " + PrintableText(Dump(end)) +
                            " frames, the file " + "holds " +
                            std::to_string(recording.frames.size()));
            }
            ended = true;
            continue;
        }
        reader.Fail("neither a frame [seconds, horizontal, vertical] nor the end line");
    }
    // Only an empty text gets here without a line; otherwise the header has been read by now.
    if (number == 0)
        throw InputRecordingError(label + " is empty: it is not a bellhop replay");
    // The last line was whole but no end line came, as when a session stops between two writes. A
    // header alone ends up here too, with 0 frames.
    if (!ended) {
        parsed.cutOff = label + " is cut off after frame " +
                        std::to_string(recording.frames.size()) + " (it has no end line)";
    }
    return parsed;
}

}  // namespace Velmor
