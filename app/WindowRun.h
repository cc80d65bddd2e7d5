#pragma once

#include "app/AppOptions.h"

namespace Bellhop {

// `bellhop` in a window: the start-up scene of the build list (or --scene
// FILE), frames at the display's pace until the window is closed, Quit is
// chosen in the pause menu or --frames have run. With --screenshot FILE it
// runs --frames (default AppOptions::kScreenshotFrames) at a fixed frame time,
// writes the last one as a PNG and exits; losing the focus does not pause such
// a run. With --stats it prints at exit one line of key=value pairs over the
// frames after the first ten (shader and font set-up):
//   cpu_ms_mean, _median, _p99     input, the game's frame, and building and
//                                  submitting the drawing (not the wait for
//                                  the display at the swap);
//   engine_ms_mean, _median, _p99  the same without the OpenGL submissions
//                                  (a software driver fills them with its own
//                                  vertex and triangle work) and the UI
//                                  backends' display-server queries;
//   draw_calls_mean/_max, instances_mean, gather_ms_mean, ui_build_ms_mean,
//   scene_submit_ms_mean, ui_submit_ms_mean, ui_backend_ms_mean, renderer="...".
// Returns 0; 1 when no window could be opened or the PNG not written; 2 for
// bad content (with one line on stderr).
int RunWindow(const AppOptions& options);

}  // namespace Bellhop
