/*
 * Places labels greedily: Solve sorts indices by the priority stored in each candidate, and a box
 * once placed is never moved for a later label. For each label it collects shifts that would clear
 * the boxes it meets, orders them by length and keeps the first that Fits accepts, at full size
 * and then at the shrunk one. Placed boxes gather in _taken, which both the shift search and Fits
 * read, so the order of placement decides the outcome. Each Solve resets the buffers, so
 * placements hold until the next call.
 */
#include "engine/ui/LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace Velmor {
namespace {

// Tiers of Priority, far enough apart that a tier's own ordering never crosses them.
constexpr float kAvatarTier = 500.0f;
// The nearness bonus is at most 7, so this tier spans 400 to 407 and stays below the avatar's.
constexpr float kFocusTier = 400.0f;
constexpr float kEmphasisedTier = 300.0f;
constexpr float kStatusTier = 200.0f;
constexpr float kPriceTier = 100.0f;
// "Stands at": within this many metres of the avatar on the floor.
constexpr float kStandReach = 2.2f;
// "Walks toward": ahead within this many metres and this half-angle.
constexpr float kAheadReach = 7.0f;
constexpr float kAheadCosine = 0.82f;  // about 35 degrees
// How far a label may move off its point to clear something: a share of its height / width.
constexpr float kMaxLiftShare = 0.9f;
constexpr float kMaxSlideShare = 0.3f;

LabelLayout::Rect Moved(const LabelLayout::Rect& r, const Vector2& by) {
    return {r.min + by, r.max + by};
}

// The point itself stays put: with the point at 100 and a scale of 0.72, an edge at 150 moves to
// 136.
LabelLayout::Rect ScaledAbout(const LabelLayout::Rect& r, const Vector2& point, float scale) {
    return {point + (r.min - point) * scale, point + (r.max - point) * scale};
}

// The shift that brings `box` inside the screen (less its margin), as far as it fits.
Vector2 IntoScreen(const LabelLayout::Rect& box, const Vector2& screen) {
    Vector2 shift(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float low = LabelLayout::kEdgeMargin - box.min[axis];
        const float high = screen[axis] - LabelLayout::kEdgeMargin - box.max[axis];
        // On an axis of 100 pixels, a box from -5 to 20 gets a low of 8 and moves to 3..28. A box
        // too long for both margins is aligned to the low one, and Fits judges the overrun.
        if (low > 0.0f)
            shift[axis] = low;
        else if (high < 0.0f)
            shift[axis] = high;
    }
    return shift;
}

}  // namespace

float LabelLayout::Priority(WorldLabel::Importance importance, bool emphasised,
                            const Vector3& subject, const Focus* focus) {
    if (importance == WorldLabel::Importance::Avatar)
        return kAvatarTier;
    if (focus) {
        const Vector2 to(subject.x - focus->position.x, subject.z - focus->position.z);
        const float distance = std::sqrt(to.x * to.x + to.y * to.y);
        const Vector2 facing(focus->forward.x, focus->forward.z);
        const float facingLength = std::sqrt(facing.x * facing.x + facing.y * facing.y);
        // Both lengths must be positive before the division. A subject exactly at the avatar's
        // floor position fails this test but still counts through kStandReach.
        const bool ahead =
            distance < kAheadReach && facingLength > 0.0f && distance > 0.0f &&
            (to.x * facing.x + to.y * facing.y) / (distance * facingLength) > kAheadCosine;
        // Tested before emphasis, so a plain sign close by outranks a distant emphasised price. At
        // 2 metres the result is 405, at 6 metres ahead 401.
        if (distance < kStandReach || ahead)
            return kFocusTier + (kAheadReach - std::min(distance, kAheadReach));
    }
    if (emphasised)
        return kEmphasisedTier;
    switch (importance) {
        case WorldLabel::Importance::Status:
            return kStatusTier;
        case WorldLabel::Importance::Price:
            return kPriceTier;
        default:
            return 0.0f;
    }
}

bool LabelLayout::Overlap(const Rect& a, const Rect& b, float tolerance) {
    // A negative extent is a gap. Boxes sharing 10 by 2 pixels count as apart at the default
    // tolerance, since both extents must exceed it.
    const float x = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float y = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return x > tolerance && y > tolerance;
}

bool LabelLayout::Fits(const Rect& box, const std::vector<Rect>& panels,
                       const Vector2& screen) const {
    // Half a pixel of slack: the shifts into the screen are computed in floats.
    constexpr float kSlack = 0.5f;
    if (box.min.x < kEdgeMargin - kSlack || box.min.y < kEdgeMargin - kSlack ||
        box.max.x > screen.x - kEdgeMargin + kSlack || box.max.y > screen.y - kEdgeMargin + kSlack)
        return false;
    for (const Rect& panel : panels) {
        if (Overlap(box, panel, 0.0f))
            return false;
    }
    // Labels may touch each other by the default tolerance, whereas panels allow no overlap.
    for (const Rect& taken : _taken) {
        if (Overlap(box, taken))
            return false;
    }
    return true;
}

void LabelLayout::Solve(const std::vector<Candidate>& candidates, const std::vector<Rect>& panels,
                        const Vector2& screen) {
    // Every slot starts as not drawn, so a label skipped below needs no further write.
    _placements.assign(candidates.size(), Placement{});
    _taken.clear();
    _order.resize(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        _order[i] = i;
    // Stable, so labels equal in priority and depth keep the caller's order instead of trading
    // places.
    std::stable_sort(_order.begin(), _order.end(), [&](std::size_t a, std::size_t b) {
        if (candidates[a].priority != candidates[b].priority)
            return candidates[a].priority > candidates[b].priority;
        return candidates[a].depth < candidates[b].depth;
    });

    const Rect whole{Vector2(0.0f), screen};
    for (std::size_t index : _order) {
        const Candidate& c = candidates[index];
        if (!whole.Contains(c.anchor))
            continue;
        if (std::any_of(panels.begin(), panels.end(),
                        [&](const Rect& panel) { return panel.Contains(c.anchor); }))
            continue;
        for (float scale : {1.0f, kShrunkScale}) {
            const Rect base = ScaledAbout(c.box, c.anchor, scale);
            const Vector2 size = base.Size();
            // Shifts are kept relative to the scaled box, with the push into the screen included;
            // the pushed box only serves to find and measure obstacles.
            const Vector2 edge = IntoScreen(base, screen);
            const Rect start = Moved(base, edge);
            // Where it hangs (pushed inside the screen), then just clear of each thing it meets.
            _tries.clear();
            _tries.push_back(edge);
            auto clearOf = [&](const Rect& other) {
                if (!Overlap(start, other, 0.0f))
                    return;
                // With the label at y 10..30 and an obstacle at 25..60, this adds -6 and gives
                // 4..24. The extra pixel leaves a gap despite float rounding, as the panel test
                // has no tolerance.
                _tries.push_back(edge + Vector2(0.0f, other.min.y - start.max.y - 1.0f));
                _tries.push_back(edge + Vector2(0.0f, other.max.y - start.min.y + 1.0f));
                _tries.push_back(edge + Vector2(other.min.x - start.max.x - 1.0f, 0.0f));
                _tries.push_back(edge + Vector2(other.max.x - start.min.x + 1.0f, 0.0f));
            };
            for (const Rect& panel : panels)
                clearOf(panel);
            for (const Rect& taken : _taken)
                clearOf(taken);
            // The first entry, the label's unmoved place, stays in front. The others each move
            // along one axis, so the sum of both differences is the distance moved.
            std::stable_sort(_tries.begin() + 1, _tries.end(),
                             [&](const Vector2& a, const Vector2& b) {
                                 return std::abs(a.x - edge.x) + std::abs(a.y - edge.y) <
                                        std::abs(b.x - edge.x) + std::abs(b.y - edge.y);
                             });
            Placement& placement = _placements[index];
            for (const Vector2& shift : _tries) {
                // Measured from the pushed place, so coming in from the screen's edge costs
                // nothing. A box of 100 by 20 may move 18 pixels up or down, or 30 sideways; a
                // shrunk box may move less.
                const Vector2 moved = shift - edge;
                if (std::abs(moved.y) > size.y * kMaxLiftShare ||
                    std::abs(moved.x) > size.x * kMaxSlideShare)
                    continue;
                // A shift clears just the obstacle it was made for, so the moved box is tested
                // against everything again.
                const Rect box = Moved(base, shift);
                if (!Fits(box, panels, screen))
                    continue;
                placement = {true, scale, shift, box};
                break;
            }
            // Reserves the space for later labels and ends the scale loop, so the smaller size is
            // tried only after full size fails.
            if (placement.drawn) {
                _taken.push_back(placement.box);
                break;
            }
        }
    }
}

}  // namespace Velmor
