#pragma once

#include <ostream>

#include "app/AppOptions.h"
#include "engine/core/Time.h"

namespace Bellhop {

// `bellhop --headless --frames N [--scene FILE] [--seed S]`: runs the start-up
// scene of the build list (or FILE) for N frames of kHeadlessFrameSeconds (or
// --frame-seconds), as fast as the machine allows, then prints one line to `out`:
//   frames=N game_seconds=G wall_seconds=W fixed_update_us=... commit_us=...
// with the mean wall-clock cost per frame of each step of the frame. With
// --dump-state a JSON document of the game state follows (see StateDump.h).
// With --replay FILE it runs the file's frames (or the first --frames of them)
// with their frame times and input; with --record FILE it writes its own.
// Returns 0, 1 when progress or the recording could not be written (one line
// on `err`), or 2 with one line on `err` for bad usage, bad content or a
// replay that cannot be played.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
// The time away runs one physics step a frame: nothing is drawn, so frames
// between steps would only repeat the rest of a frame's work.
inline constexpr float kAwayFrameSeconds = Velmor::Time::kFixedStepSeconds;

}  // namespace Bellhop
