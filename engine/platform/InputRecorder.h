#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/InputRecording.h"
#include "engine/platform/SafeFiles.h"

namespace Velmor {

class Platform;

// Writes a session's input to a replay file (see InputRecording) as it runs,
// so that a session that crashes leaves every frame but the last few. The
// host calls Capture just before each World::Frame, when whoever holds the
// stick (the window's input, the autopilot) has set it for that frame and
// before gameplay reads it. Main thread only.
class InputRecorder {
public:
    // Creates or empties `file` (0600, never through a link) and writes the
    // header of `session` (its frames are ignored). Throws LinkRefusedError,
    // NotAFileError or std::filesystem::filesystem_error naming the file.
    InputRecorder(const std::filesystem::path& file, const InputRecording& session);
    // Writes what is buffered; a recorder not finished leaves no end line.
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Records the frame about to run with `deltaSeconds`: the joystick, the
    // keys pressed or released since the frame before, a change of the shown
    // state, the buttons clicked, a change of the wall-clock second. Does nothing after a write
    // failed.
    void Capture(float deltaSeconds, Platform& platform);
    // Writes the end line and everything buffered. Returns Problem().
    const std::string& Finish();
    // Empty while every write succeeded; else one line saying why the file is
    // incomplete.
    const std::string& Problem() const { return _problem; }
    std::uint64_t Frames() const { return _frames; }

private:
    void Flush();

    std::filesystem::path _file;
    FileDescriptor _fd;
    std::string _buffer;
    std::string _problem;
    std::uint64_t _frames = 0;
    bool _shown = true;  // as a headless run starts
    std::int64_t _clock = 0;
    bool _finished = false;
};

}  // namespace Velmor
