#pragma once

#include <cstdint>

#include "engine/platform/InputRecording.h"

namespace Velmor {

class World;

// Plays a recording's input back into a Platform, frame by frame: the host
// calls Next just before each World::Frame and runs that frame with the time
// it returns, so the game sees what it saw when the session was recorded.
// Main thread only.
class InputReplayer {
public:
    explicit InputReplayer(InputRecording recording) : _recording(std::move(recording)) {}

    const InputRecording& Recording() const { return _recording; }
    bool Finished() const { return _next >= _recording.frames.size(); }
    std::uint64_t FramesPlayed() const { return _next; }

    // Sets the joystick, presses and releases the recorded keys, passes on a
    // change of the shown state and of the wall clock and clicks the recorded buttons, in `world`'s
    // Platform and scene, for the next frame; returns its frame time. Throws
    // InputRecordingError for a click on a button the scene does not have
    // (then the replay is not of this game). Illegal once Finished.
    float Next(World& world);

private:
    InputRecording _recording;
    std::size_t _next = 0;
};

}  // namespace Velmor
