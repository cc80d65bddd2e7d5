#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldLabel.h"

namespace Velmor {

// Lays one frame's world labels out as a set, in screen pixels. Labels are
// placed in order of priority (ties: the nearer first); each goes where it
// hangs unless that is under a HUD panel, past the screen's edge or over a
// label placed before it, then it tries a small move clear of what it meets,
// then the same at a smaller size, and is otherwise left out. A label whose
// point is off the screen or under a panel is left out, never drawn cut.
// Geometry only: the window measures the labels and draws the result. Main
// thread only; the buffers are kept between frames.
class LabelLayout {
public:
    using Rect = UIRect::Rect;

    struct Candidate {
        Vector2 anchor;  // the point the label hangs at, pixels
        float depth;     // in front of the camera, world units
        Rect box;        // everything the label draws at full size, pixels
        float priority;  // higher is placed first (Priority)
    };
    struct Placement {
        bool drawn = false;
        float scale = 1.0f;   // of the label's size, about its anchor
        Vector2 shift{0.0f};  // pixels, after scaling
        Rect box{};           // where it is drawn
    };
    // Where the avatar is and faces: what it stands at or walks toward counts more.
    struct Focus {
        Vector3 position;
        Vector3 forward;
    };

    // One label of a laid-out frame, for checks and tools.
    struct Report {
        std::string path;  // of the label's object
        std::string text;
        Rect box;  // drawn: where; left out: where it would have hung
        bool drawn;
        float scale;
        float priority;
    };

    // Boxes that overlap by at most this many pixels (either way) count as apart.
    static constexpr float kTolerance = 2.0f;
    // The size a label that does not fit tries next.
    static constexpr float kShrunkScale = 0.72f;
    // Kept between a label and the screen's edge, pixels.
    static constexpr float kEdgeMargin = 3.0f;

    // How much a label matters, highest first: the avatar's own labels; what
    // the avatar stands at or walks toward (nearer counts more); emphasised
    // labels (a price the wallet can pay); the state of things (needs, timers,
    // a trashed room); other prices; signs.
    static float Priority(WorldLabel::Importance importance, bool emphasised,
                          const Vector3& subject, const Focus* focus);
    // Whether the boxes overlap by more than `tolerance` pixels both ways.
    static bool Overlap(const Rect& a, const Rect& b, float tolerance = kTolerance);

    // Places `candidates` (Placements() follows their order) around `panels`
    // on a screen of `screen` pixels.
    void Solve(const std::vector<Candidate>& candidates, const std::vector<Rect>& panels,
               const Vector2& screen);
    const std::vector<Placement>& Placements() const { return _placements; }

private:
    bool Fits(const Rect& box, const std::vector<Rect>& panels, const Vector2& screen) const;

    std::vector<std::size_t> _order;
    std::vector<Placement> _placements;
    std::vector<Rect> _taken;
    std::vector<Vector2> _tries;
};

}  // namespace Velmor
