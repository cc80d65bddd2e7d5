/*
 * Builds small icons and pie slices out of ImGui draw-list primitives, so they need no textures.
 * Draw decides how much of a picture shows: unfilled pictures go straight to Shape, linear fills
 * run Shape under a clip rectangle, and a radial fill draws a Pie instead. Shape matches the name
 * and either draws directly in the rectangle or hands over to a silhouette function, which works
 * in the unit coordinates of Square. Nothing is kept between calls, and later primitives cover
 * earlier ones, so the order of the calls inside a picture is part of its look.
 */
#include "engine/ui/imgui/UIPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velmor {
namespace {

constexpr float kPi = 3.14159265358979f;

// Multiplies red, green and blue and leaves alpha alone, so a shade fades together with its base
// colour. Each channel is capped at 1: a factor of 0.7 turns 200 into 140, while a factor above 1
// cannot overflow the packed byte.
ImU32 Scale(ImU32 color, float factor) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(color);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::min(c.x * factor, 1.0f),
                                                 std::min(c.y * factor, 1.0f),
                                                 std::min(c.z * factor, 1.0f), c.w));
}

// Unit coordinates (0..1, y down) in the largest square centred in a rect,
// for the pictures drawn as silhouettes.
struct Square {
    ImVec2 origin;
    float side;
    Square(const ImVec2& min, const ImVec2& max) {
        // The shorter side wins and the square is centred along the longer one: a 100 by 60 box at
        // (0, 0) gives side 60 and origin (20, 0).
        side = std::min(max.x - min.x, max.y - min.y);
        origin = ImVec2((min.x + max.x - side) * 0.5f, (min.y + max.y - side) * 0.5f);
    }
    ImVec2 operator()(float u, float v) const {
        return ImVec2(origin.x + u * side, origin.y + v * side);
    }
    // Lengths such as roundings and stroke widths scale with the square but take no origin:
    // q(0.04f) on a 50-pixel side is 2 pixels.
    float operator()(float length) const { return length * side; }
};

// Walks the outline with y down, so the points run clockwise on the screen, the winding ImGui's
// anti-aliased fill needs. The tilt is a rotation in the same sense: a positive angle lowers the
// right end, a negative one raises it. The fill empties the path again for the next shape.
void Ellipse(ImDrawList& list, const ImVec2& centre, float rx, float ry, float tiltRadians,
             ImU32 color) {
    constexpr int kPoints = 20;
    const float c = std::cos(tiltRadians), s = std::sin(tiltRadians);
    for (int i = 0; i < kPoints; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / kPoints;
        float x = std::cos(a) * rx, y = std::sin(a) * ry;
        list.PathLineTo(ImVec2(centre.x + x * c - y * s, centre.y + x * s + y * c));
    }
    list.PathFillConvex(color);
}

// A bed seen from the side: headboard, pillow, blanket, legs.
void Bed(ImDrawList& list, const Square& q, ImU32 color) {
    const ImU32 dark = Scale(color, 0.7f);
    list.AddRectFilled(q(0.06f, 0.22f), q(0.19f, 0.86f), dark, q(0.04f));
    list.AddRectFilled(q(0.06f, 0.56f), q(0.94f, 0.74f), dark, q(0.03f));
    list.AddRectFilled(q(0.85f, 0.56f), q(0.94f, 0.86f), dark, q(0.02f));
    list.AddRectFilled(q(0.22f, 0.40f), q(0.42f, 0.55f), color, q(0.06f));
    // Drawn last, the blanket covers the pillow's right edge (0.40 to 0.42) and the top of the
    // frame (0.56 to 0.60), so no gap opens between them.
    list.AddRectFilled(q(0.40f, 0.44f), q(0.94f, 0.60f), color, q(0.05f),
                       ImDrawFlags_RoundCornersTop);
}

// A two-seat sofa from the front: back, arms, seat, feet.
void Sofa(ImDrawList& list, const Square& q, ImU32 color) {
    const ImU32 dark = Scale(color, 0.7f);
    list.AddRectFilled(q(0.16f, 0.24f), q(0.84f, 0.62f), color, q(0.08f));
    list.AddRectFilled(q(0.22f, 0.56f), q(0.78f, 0.74f), dark, q(0.03f));
    // The arms follow the seat and hide its ends: it spans 0.22 to 0.78, while they reach in to
    // 0.24 and 0.76.
    list.AddRectFilled(q(0.04f, 0.40f), q(0.24f, 0.80f), color, q(0.08f));
    list.AddRectFilled(q(0.76f, 0.40f), q(0.96f, 0.80f), color, q(0.08f));
    list.AddRectFilled(q(0.08f, 0.80f), q(0.16f, 0.90f), dark);
    list.AddRectFilled(q(0.84f, 0.80f), q(0.92f, 0.90f), dark);
}

// Two beamed notes.
void Music(ImDrawList& list, const Square& q, ImU32 color) {
    const float tilt = -0.45f;
    Ellipse(list, q(0.30f, 0.76f), q(0.14f), q(0.10f), tilt, color);
    Ellipse(list, q(0.74f, 0.68f), q(0.14f), q(0.10f), tilt, color);
    list.AddRectFilled(q(0.37f, 0.22f), q(0.44f, 0.74f), color);
    list.AddRectFilled(q(0.81f, 0.14f), q(0.88f, 0.66f), color);
    // The slanted beam covers the stems' square tops: at the left it spans 0.16 to 0.30 over a
    // stem starting at 0.22, at the right 0.06 to 0.20 over one starting at 0.14.
    list.AddQuadFilled(q(0.37f, 0.16f), q(0.88f, 0.06f), q(0.88f, 0.20f), q(0.37f, 0.30f), color);
}

// A bin with a lid and a handle.
void Trash(ImDrawList& list, const Square& q, ImU32 color) {
    const ImU32 dark = Scale(color, 0.65f);
    list.AddRectFilled(q(0.38f, 0.06f), q(0.62f, 0.18f), color, q(0.04f),
                       ImDrawFlags_RoundCornersTop);
    list.AddRectFilled(q(0.14f, 0.16f), q(0.86f, 0.27f), color, q(0.03f));
    // The body starts at 0.32 and the lid ends at 0.27; the gap is what tells them apart, as both
    // have the same colour.
    list.AddQuadFilled(q(0.20f, 0.32f), q(0.80f, 0.32f), q(0.72f, 0.94f), q(0.28f, 0.94f), color);
    for (float u : {0.38f, 0.50f, 0.62f})
        list.AddRectFilled(q(u - 0.025f, 0.42f), q(u + 0.025f, 0.84f), dark, q(0.02f));
}

// A burger from the side in its own colours (the tint's alpha fades it): bun
// with seeds, lettuce, patty, cheese, bottom bun.
void Burger(ImDrawList& list, const Square& q, ImU32 tint) {
    const int alpha = (tint >> IM_COL32_A_SHIFT) & 0xFF;
    auto col = [alpha](int r, int g, int b) { return IM_COL32(r, g, b, alpha); };
    // The layers go from the bottom bun upwards, except that the cheese follows the patty it hangs
    // over and the lettuce then hides the cheese's upper edge (0.50 to 0.52).
    list.AddRectFilled(q(0.10f, 0.66f), q(0.90f, 0.86f), col(226, 150, 62), q(0.08f),
                       ImDrawFlags_RoundCornersBottom);
    list.AddRectFilled(q(0.06f, 0.50f), q(0.94f, 0.66f), col(122, 64, 38), q(0.07f));
    list.AddTriangleFilled(q(0.14f, 0.50f), q(0.34f, 0.50f), q(0.22f, 0.62f), col(255, 206, 60));
    list.AddTriangleFilled(q(0.58f, 0.50f), q(0.80f, 0.50f), q(0.70f, 0.63f), col(255, 206, 60));
    list.AddRectFilled(q(0.06f, 0.43f), q(0.94f, 0.52f), col(112, 196, 74), q(0.04f));
    // With y down, the angles from pi to two pi pass over the top, so this is the upper half of a
    // circle; the fill closes it with the flat underside.
    list.PathArcTo(q(0.50f, 0.44f), q(0.42f), kPi, 2.0f * kPi, 20);
    list.PathFillConvex(col(236, 160, 66));
    // The first entry spells out the pair type, from which the list's element type is deduced; the
    // bare braces after it convert to that type.
    for (const auto& [u, v] : {std::pair{0.32f, 0.24f},
                               {0.50f, 0.17f},
                               {0.66f, 0.25f},
                               {0.42f, 0.33f},
                               {0.60f, 0.36f}}) {
        Ellipse(list, q(u, v), q(0.025f), q(0.015f), 0.3f, col(255, 243, 206));
    }
}

// A tick: a room ready for a guest.
void Check(ImDrawList& list, const Square& q, ImU32 color) {
    const ImVec2 points[] = {q(0.14f, 0.52f), q(0.40f, 0.78f), q(0.88f, 0.22f)};
    list.AddPolyline(points, 3, color, ImDrawFlags_None, q(0.16f));
}

// A padlock: shackle over a body with a keyhole.
void Padlock(ImDrawList& list, const Square& q, ImU32 color) {
    const ImU32 dark = Scale(color, 0.45f);
    list.PathArcTo(q(0.50f, 0.42f), q(0.22f), kPi, 2.0f * kPi, 16);
    list.PathStroke(color, ImDrawFlags_None, q(0.10f));
    // Covers the lower ends of the shackle, whose arc stops at 0.42, exactly where the body
    // begins.
    list.AddRectFilled(q(0.18f, 0.42f), q(0.82f, 0.92f), color, q(0.08f));
    list.AddCircleFilled(q(0.50f, 0.60f), q(0.07f), dark, 16);
    list.AddRectFilled(q(0.47f, 0.62f), q(0.53f, 0.80f), dark);
}

// A toilet from the side: tank, bowl and seat, in white with grey shading.
void Toilet(ImDrawList& list, const Square& q, ImU32 color) {
    const ImU32 dark = Scale(color, 0.72f);
    list.AddRectFilled(q(0.58f, 0.08f), q(0.86f, 0.52f), color, q(0.05f));
    list.AddRectFilled(q(0.62f, 0.14f), q(0.70f, 0.18f), dark);
    list.AddRectFilled(q(0.14f, 0.46f), q(0.86f, 0.56f), dark, q(0.04f));
    // Angles from zero to pi run through the bottom, giving a bowl that hangs from the seat's
    // lower edge at 0.56 down to 0.88. The foot starts at 0.80, inside the bowl, so the two join.
    list.PathArcTo(q(0.46f, 0.56f), q(0.32f), 0.0f, kPi, 20);
    list.PathFillConvex(color);
    list.AddQuadFilled(q(0.34f, 0.80f), q(0.62f, 0.80f), q(0.66f, 0.94f), q(0.30f, 0.94f), color);
}

// Names are compared exactly, case included. Rect, Rounded and Arrow stretch with the box, while
// the other named pictures keep their proportions and fit its shorter side. `known` is written on
// each path, so its earlier value does not matter.
void Shape(ImDrawList& list, std::string_view picture, const ImVec2& min, const ImVec2& max,
           ImU32 color, bool& known) {
    ImVec2 size(max.x - min.x, max.y - min.y);
    ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    float radius = std::min(size.x, size.y) * 0.5f;
    known = true;
    if (picture.empty() || picture == "Rect") {
        list.AddRectFilled(min, max, color);
    } else if (picture == "Rounded") {
        list.AddRectFilled(min, max, color, std::min(size.x, size.y) * 0.25f);
    } else if (picture == "Circle") {
        list.AddCircleFilled(centre, radius, color, 48);
    } else if (picture == "Ring") {
        // The stroke is centred on its radius: 0.88 plus half of 0.24 brings the outer edge to
        // about the full radius, and the hole is about 0.76 of it.
        list.AddCircle(centre, radius * 0.88f, color, 48, radius * 0.24f);
    } else if (picture == "Coin") {
        // Gold unless tinted: the tint multiplies a gold base.
        ImVec4 tint = ImGui::ColorConvertU32ToFloat4(color);
        // A white tint leaves the base as it is. The rim, inner ring and bar are shades of this
        // tinted gold, so they follow the tint and its alpha too.
        ImU32 gold = ImGui::ColorConvertFloat4ToU32(
            ImVec4(1.0f * tint.x, 0.78f * tint.y, 0.16f * tint.z, tint.w));
        list.AddCircleFilled(centre, radius, Scale(gold, 0.72f), 40);
        list.AddCircleFilled(centre, radius * 0.82f, gold, 40);
        list.AddCircle(centre, radius * 0.58f, Scale(gold, 0.8f), 40,
                       std::max(radius * 0.08f, 1.0f));
        list.AddRectFilled(ImVec2(centre.x - radius * 0.1f, centre.y - radius * 0.38f),
                           ImVec2(centre.x + radius * 0.1f, centre.y + radius * 0.38f),
                           Scale(gold, 0.8f), radius * 0.05f);
    } else if (picture == "Person") {
        // The head ends at 0.42 - 0.36 = 0.06 of the radius above the centre and the shoulders
        // start at the centre, so a radius of 50 leaves a 3-pixel neck gap.
        float head = radius * 0.36f;
        list.AddCircleFilled(ImVec2(centre.x, centre.y - radius * 0.42f), head, color, 32);
        list.AddRectFilled(ImVec2(centre.x - radius * 0.55f, centre.y + radius * 0.0f),
                           ImVec2(centre.x + radius * 0.55f, centre.y + radius * 0.95f), color,
                           radius * 0.4f, ImDrawFlags_RoundCornersTop);
    } else if (picture == "Arrow") {
        list.AddTriangleFilled(ImVec2(centre.x, min.y), ImVec2(max.x, centre.y),
                               ImVec2(min.x, centre.y), color);
        // The shaft starts half a pixel inside the head, so that their softened edges overlap
        // instead of showing a line between them.
        list.AddRectFilled(ImVec2(centre.x - size.x * 0.18f, centre.y - 0.5f),
                           ImVec2(centre.x + size.x * 0.18f, max.y), color);
    } else if (picture == "Bed") {
        Bed(list, Square(min, max), color);
    } else if (picture == "Sofa") {
        Sofa(list, Square(min, max), color);
    } else if (picture == "Music") {
        Music(list, Square(min, max), color);
    } else if (picture == "Trash") {
        Trash(list, Square(min, max), color);
    } else if (picture == "Burger") {
        Burger(list, Square(min, max), color);
    } else if (picture == "Toilet") {
        Toilet(list, Square(min, max), color);
    } else if (picture == "Check") {
        Check(list, Square(min, max), color);
    } else if (picture == "Padlock") {
        Padlock(list, Square(min, max), color);
    } else {
        known = false;
        list.AddRectFilled(min, max, color);
    }
}

}  // namespace

void UIPictures::Pie(ImDrawList& list, const ImVec2& centre, float radius, float amount,
                     ImU32 color, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || radius <= 0.0f)
        return;
    // A nearly full pie becomes one circle, which has no slice edges to show.
    if (amount >= 0.999f) {
        list.AddCircleFilled(centre, radius, color, 48);
        return;
    }
    // Screen y runs down, so increasing angles turn clockwise; slices of at most
    // a quarter turn stay convex.
    const float start = -kPi * 0.5f;
    // The sign of the sweep carries the direction. An amount of 0.6 clockwise sweeps 216 degrees,
    // and ceil(2.4) makes 3 slices of 72 degrees.
    const float sweep = amount * 2.0f * kPi * (clockwise ? 1.0f : -1.0f);
    const int pieces = static_cast<int>(std::ceil(amount * 4.0f));
    // The anti-aliased fringes of neighbouring slices would draw faint seams
    // across the pie: fill the slices hard-edged, then smooth the outer edge.
    const ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (int i = 0; i < pieces; ++i) {
        // One slice's end and the next one's start come from the same expression, so the edges
        // meet exactly, without a gap or an overlap that would show in a translucent colour.
        float a0 = start + sweep * static_cast<float>(i) / pieces;
        float a1 = start + sweep * static_cast<float>(i + 1) / pieces;
        // The centre goes first, then the arc: closing the path back to the centre makes the
        // wedge.
        list.PathLineTo(centre);
        list.PathArcTo(centre, radius, a0, a1, 16);
        list.PathFillConvex(color);
    }
    // The list is shared with whatever is drawn next, so its flags must be put back before
    // returning.
    list.Flags = flags;
    // A line one pixel wide, half a pixel inside the radius, ends at the pie's own edge and does
    // not enlarge it.
    list.PathArcTo(centre, radius - 0.5f, start, start + sweep, 12 * pieces);
    list.PathStroke(color, ImDrawFlags_None, 1.0f);
}

bool UIPictures::Draw(ImDrawList& list, std::string_view picture, const ImVec2& min,
                      const ImVec2& max, ImU32 color, ImageFill fill, float fillAmount,
                      bool clockwise) {
    fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Stays true where Shape is not reached: a linear fill of 0 and a radial fill return true
    // whatever the name is.
    bool known = true;
    switch (fill) {
        case ImageFill::None:
            Shape(list, picture, min, max, color, known);
            break;
        case ImageFill::Horizontal:
        case ImageFill::Vertical: {
            if (fillAmount <= 0.0f)
                break;
            ImVec2 clipMin = min, clipMax = max;
            // Horizontal keeps the left part, vertical the bottom part: a box from y 100 to 200
            // filled to 0.25 is clipped to 175 to 200. The picture keeps its full size and is
            // uncovered, not squeezed.
            if (fill == ImageFill::Horizontal)
                clipMax.x = min.x + (max.x - min.x) * fillAmount;
            else
                clipMin.y = max.y - (max.y - min.y) * fillAmount;
            // Passing true intersects with the clip already in force, so a fill cannot draw
            // outside an enclosing clipped area.
            list.PushClipRect(clipMin, clipMax, true);
            Shape(list, picture, min, max, color, known);
            list.PopClipRect();
            break;
        }
        case ImageFill::Radial: {
            ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
            // The picture's name plays no part here: the pie fills the largest circle centred in
            // the box.
            Pie(list, centre, std::min(max.x - min.x, max.y - min.y) * 0.5f, fillAmount, color,
                clockwise);
            break;
        }
    }
    return known;
}

}  // namespace Velmor
