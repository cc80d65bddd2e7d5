/*
 * Feeds hand-built label boxes to LabelLayout::Solve and checks the placements it leaves behind,
 * which are read back by the index of their candidate. Labels compete by priority for room on a
 * 1280 by 720 screen and beside panels. One that finds no room is marked as not drawn, so the
 * tests look at drawn before they compare boxes. The last test covers Priority, which ranks a
 * label by its importance, a flag and its place relative to a focus.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/LabelLayout.h"

namespace Velmor {
namespace {

using Rect = LabelLayout::Rect;
using Importance = WorldLabel::Importance;

constexpr Vector2 kScreen{1280.0f, 720.0f};

// A label box of `size` centred on its anchor.
LabelLayout::Candidate Label(Vector2 at, float priority, Vector2 size = {120, 30},
                             float depth = 10) {
    // With the default size, an anchor at {400, 300} gives the box {340, 285} to {460, 315}.
    return {at, depth, {at - size * 0.5f, at + size * 0.5f}, priority};
}

bool Inside(const Rect& box, const Vector2& screen) {
    return box.min.x >= 0 && box.min.y >= 0 && box.max.x <= screen.x && box.max.y <= screen.y;
}

TEST(LabelLayoutTest, WhereTwoMeetTheOneThatMattersMoreKeepsItsPlace) {
    LabelLayout layout;
    // The sign comes first in the list; the price still wins.
    layout.Solve({Label({400, 300}, 0.0f), Label({410, 305}, 100.0f)}, {}, kScreen);
    const auto& p = layout.Placements();
    ASSERT_TRUE(p[1].drawn);
    EXPECT_EQ(p[1].scale, 1.0f);
    EXPECT_EQ(p[1].shift, Vector2(0.0f));
    if (p[0].drawn) {
        EXPECT_FALSE(LabelLayout::Overlap(p[0].box, p[1].box))
            << "the sign was drawn over the price";
    }
}

TEST(LabelLayoutTest, ACrowdIsDrawnWithoutOverlapsAndThoseThatDoNotFitAreLeftOut) {
    LabelLayout layout;
    std::vector<LabelLayout::Candidate> crowd;
    // Each box is 120 by 30 and sits 4 right and 3 below the one before, so labels up to nine
    // places apart overlap (27 down against a height of 30). The last label has the highest
    // priority.
    for (int i = 0; i < 12; ++i)
        crowd.push_back(Label({600.0f + 4.0f * i, 400.0f + 3.0f * i}, static_cast<float>(i)));
    layout.Solve(crowd, {}, kScreen);
    int drawn = 0;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        const auto& a = layout.Placements()[i];
        if (!a.drawn)
            continue;
        ++drawn;
        for (std::size_t j = i + 1; j < crowd.size(); ++j) {
            const auto& b = layout.Placements()[j];
            EXPECT_FALSE(b.drawn && LabelLayout::Overlap(a.box, b.box)) << i << " and " << j;
        }
    }
    EXPECT_TRUE(layout.Placements().back().drawn) << "the most important one was left out";
    EXPECT_GE(drawn, 2);
    EXPECT_LT(drawn, 12);
}

struct EdgeRow {
    const char* name;
    Vector2 anchor;
    std::vector<Rect> panels;
    bool drawn;
};

class LabelLayoutEdgeTest : public ::testing::TestWithParam<EdgeRow> {};

TEST_P(LabelLayoutEdgeTest, NoLabelIsDrawnCutOrUnderThePanels) {
    const EdgeRow& row = GetParam();
    LabelLayout layout;
    layout.Solve({Label(row.anchor, 0.0f)}, row.panels, kScreen);
    const auto& p = layout.Placements()[0];
    ASSERT_EQ(p.drawn, row.drawn);
    if (!p.drawn)
        return;
    EXPECT_TRUE(Inside(p.box, kScreen));
    for (const Rect& panel : row.panels)
        EXPECT_FALSE(LabelLayout::Overlap(p.box, panel, 0.0f));
}

// An anchor at {140, 90} gives a box from y 75 to 105, which cuts 7 units into this panel, but the
// anchor itself is below 82, so the label can move clear. An anchor at {100, 50} lies inside the
// panel and its label is dropped.
const Rect kMoneyPanel{{20, 18}, {270, 82}};

// The anchor decides, not the box: at {-30, 300} the box still reaches x 30, yet the label is left
// out, while at {20, 300} the box starts at x -40 and is pushed in.
INSTANTIATE_TEST_SUITE_P(
    Rows, LabelLayoutEdgeTest,
    ::testing::Values(EdgeRow{"HalfPastTheLeftEdgeIsPushedIn", {20, 300}, {}, true},
                      EdgeRow{"HalfPastTheBottomIsPushedIn", {640, 715}, {}, true},
                      EdgeRow{"ObjectOffScreenIsLeftOut", {-30, 300}, {}, false},
                      EdgeRow{"ObjectBehindThePanelIsLeftOut", {100, 50}, {kMoneyPanel}, false},
                      EdgeRow{"JustBelowThePanelMovesClear", {140, 90}, {kMoneyPanel}, true}),
    [](const ::testing::TestParamInfo<EdgeRow>& row) { return std::string(row.param.name); });

TEST(LabelLayoutTest, PriorityRunsFromTheAvatarToWhatItApproachesToPricesToSigns) {
    // The focus is at the origin and looks along +z. The sign at {1, 0, -1} is not ahead, so it
    // ranks high only for being about 1.4 away.
    const LabelLayout::Focus focus{{0, 0, 0}, {0, 0, 1}};
    const Vector3 far{20, 0, -20};
    const float avatar = LabelLayout::Priority(Importance::Avatar, false, {0, 0, 0}, &focus);
    const float standsAt = LabelLayout::Priority(Importance::Sign, false, {1, 0, -1}, &focus);
    const float ahead = LabelLayout::Priority(Importance::Sign, false, {0.5f, 0, 5}, &focus);
    const float behind = LabelLayout::Priority(Importance::Sign, false, {0, 0, -5}, &focus);
    const float canPay = LabelLayout::Priority(Importance::Price, true, far, &focus);
    const float status = LabelLayout::Priority(Importance::Status, false, far, &focus);
    const float price = LabelLayout::Priority(Importance::Price, false, far, &focus);
    const float sign = LabelLayout::Priority(Importance::Sign, false, far, nullptr);
    EXPECT_GT(avatar, standsAt);
    EXPECT_GT(standsAt, ahead) << "nearer counts more";
    EXPECT_GT(ahead, canPay);
    EXPECT_GT(canPay, status);
    EXPECT_GT(status, price);
    EXPECT_GT(price, sign);
    EXPECT_EQ(behind, sign) << "a sign behind the avatar is only a sign";
}

}  // namespace
}  // namespace Velmor
