// A replay file as `bellhop --replay` reads it, from a player who may send
// anything. Whatever the text, the reader returns a recording or throws its
// one-line error; a recording it accepts must read back the same after being
// written again.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/InputRecording.h"

namespace {

constexpr const char* kVersion = "0.1.0";

void Require(bool holds) {
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Velmor::ParsedInputRecording parsed;
    try {
        parsed = Velmor::ParseInputRecording(text, "fuzz.replay", kVersion);
    } catch (const Velmor::InputRecordingError& e) {
        Require(std::string_view(e.what()).starts_with("fuzz.replay"));
        return 0;
    }
    const Velmor::InputRecording& recording = parsed.recording;
    std::string again = recording.HeaderLine() + '\n';
    for (const Velmor::InputRecording::Frame& frame : recording.frames)
        again += Velmor::InputRecording::FrameLine(frame) + '\n';
    again += Velmor::InputRecording::EndLine(recording.frames.size()) + '\n';
    const Velmor::ParsedInputRecording reread =
        Velmor::ParseInputRecording(again, "fuzz.replay", kVersion);
    Require(reread.cutOff.empty());
    Require(reread.recording.frames == recording.frames);
    Require(reread.recording.store == recording.store);
    Require(reread.recording.seed == recording.seed);
    Require(reread.recording.scene == recording.scene);
    Require(reread.recording.developerMode == recording.developerMode);
    Require(reread.recording.away == recording.away);
    return 0;
}
