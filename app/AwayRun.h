#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/InputRecording.h"
#include "engine/ui/imgui/NoticePanel.h"

namespace Bellhop {

// The run for the time away a launch makes (see services/AwayPlan.h): how many
// frames of kAwayFrameSeconds, and the wall clock at launch. A recording
// keeps it in its header so its replay runs the same frames.
using AwayFrames = Velmor::InputRecording::Away;

// Frames for `seconds` of game time away.
std::int64_t AwayFramesFor(std::int64_t seconds);

// What the run for the time away earned.
struct AwayEarnings {
    std::int64_t frames = 0;
    double gameSeconds = 0.0;
    // Paid into the wallet, by where it was paid.
    std::int64_t reception = 0;
    std::int64_t kitchen = 0;
    std::int64_t restroom = 0;
    // The wallet's change over the run (what came in, less what went out).
    std::int64_t money = 0;
    // What the run took on this machine.
    double wallSeconds = 0.0;
};

// "While you were away" as the player reads it: rows of what and how much
// ("Reception", "+1,200"), the time away last.
Velmor::Notice DescribeAway(const AwayEarnings& earnings);

// One line for the log: "while you were away: 3600 game seconds (180000 frames) in 4.210
// wall seconds, money +2,460 (reception +1,800, kitchen +420, restroom +240)".
std::string AwayLogLine(const AwayEarnings& earnings);

}  // namespace Bellhop
