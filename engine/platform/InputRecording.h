#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Key.h"
#include "engine/storage/KeyValueStore.h"

namespace Velmor {

// A session's input, frame by frame, as the game saw it when the frame began:
// enough, with the seed, the store it started from and the same game, to play
// the session again and end with the same store and analytics log.
//
// The file is JSON lines (one JSON value per line, UTF-8):
//   {"bellhop_replay":1,"developer_mode":false,"scene":null,"seed":7,
//    "store":{"Money":12,"saveKey":"AAE..."},"version":"0.1.0"}
//   [0.016666668,0,0.5]
//   [0.016666668,-1,0,{"keys":{"Space":false},"shown":false}]
//   [0.02,0,0,{"clicks":["WorkersUIScreen/Panel/Exit"]}]
//   [0.016666668,0,0,{"clock":1766620800}]
//   {"end":3}
// The header names the format, the game version and seed the session ran
// with, whether developer shortcuts were on, the --scene file (null: the build
// list's start-up scene) and every readable key of the store at start (integers
// as numbers, texts as strings); "away", when the session began by running
// the hotel for the time the game was closed, holds how many frames that ran
// and the wall clock it started at (see app/AwayRun.h). Each frame is [seconds, horizontal,
// vertical] with, only when something else changed before it, an object: "keys" maps each key
// pressed or released since the frame before to whether it is held after, "shown" the game's new
// shown state (the window's focus), "clicks" the buttons clicked (their object paths, in order),
// "clock" the new wall-clock second (Unix time) the host read. The last line counts the frames; a
// file without it was cut off. Lines rather than one document so that a cut or damaged file is
// caught at the line where it breaks, and a long session streams out as it runs; JSON so that any
// text in the store is escaped safely and a player's file reads in any tool. Numbers are written in
// their shortest exact form, so every value reads back to the same float.
struct InputRecording {
    static constexpr int kFormat = 1;

    struct KeyChange {
        Key key = Key::None;
        bool heldAfter = false;
        bool operator==(const KeyChange&) const = default;
    };
    struct Frame {
        float deltaSeconds = 0.0f;  // [Limit: 0 to kMaxFrameSeconds] real seconds
        float horizontal = 0.0f;    // [Limit: -1 to 1]
        float vertical = 0.0f;      // [Limit: -1 to 1]
        std::vector<KeyChange> keys;
        std::optional<bool> shown;
        std::vector<std::string> clicks;    // object paths of buttons, in order
        std::optional<std::int64_t> clock;  // [Limit: >= 0] Unix seconds, when it changed
        bool operator==(const Frame&) const = default;
    };
    static constexpr float kMaxFrameSeconds = 1.0f;

    std::string version;
    std::uint32_t seed = 0;
    bool developerMode = false;
    std::optional<std::string> scene;
    std::map<std::string, KeyValueStore::Value> store;
    // The hotel run for the time away before the first frame.
    struct Away {
        std::int64_t frames = 0;  // [Limit: >= 0]
        std::int64_t clock = 0;   // [Limit: >= 0] Unix seconds at launch
        bool operator==(const Away&) const = default;
    };
    std::optional<Away> away;
    std::vector<Frame> frames;

    // The header line and a frame line, each without its newline.
    std::string HeaderLine() const;
    static std::string FrameLine(const Frame& frame);
    static std::string EndLine(std::uint64_t frames);

    // Every readable key of `store`.
    static std::map<std::string, KeyValueStore::Value> Snapshot(const KeyValueStore& store);
};

// A replay file that is not one, is damaged or was cut off. The message is one
// line naming the file and, where it applies, the line.
class InputRecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The outcome of reading a replay: the recording, and for a file cut off
// before its end line (a session that crashed or was killed), what was wrong;
// the frames before the cut are then all there.
struct ParsedInputRecording {
    InputRecording recording;
    std::string cutOff;  // empty for a whole file
};

// Reads the text of a replay file; `label` names it in messages. Throws
// InputRecordingError for anything but a whole file or one cut off after its
// header (a last line broken off counts as cut off, a broken line before the
// last does not), and, right after the header, for a replay whose version is
// not `gameVersion`: the same input makes another game in another version.
ParsedInputRecording ParseInputRecording(std::string_view text, const std::string& label,
                                         std::string_view gameVersion);

}  // namespace Velmor
