/*
 * Paints the game's interface as plain shapes on ImGui's background and foreground lists:
 * canvases, labels and hints pinned to world points, and the touch stick. World labels take the
 * longest path: each is projected and measured, the solver decides which are drawn and where, and
 * those are painted from far to near. The label vectors share one index and keep their contents
 * after the call, which is what LastLabels reads. Shapes on one list cover each other in call
 * order, so the order of the draw calls decides what lies on top.
 */
#include "engine/ui/imgui/UIDrawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/WorldHints.h"
#include "engine/ui/WorldLabel.h"
#include "engine/ui/imgui/ImGuiLayer.h"
#include "engine/ui/imgui/UIPictures.h"

namespace Velmor {
namespace {

// Label and hint sizes are pixels on a screen whose shorter side is this long.
constexpr float kLabelReferenceHeight = 720.0f;
constexpr float kPressedShade = 0.8f;
// A label the layout lets in again reaches full strength in this long.
constexpr float kFadeInSeconds = 0.2f;
// Far below the gap between two kinds of label (LabelLayout::Priority).
constexpr float kKeepPriority = 0.5f;

ImU32 ToU32(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}
ImVec2 ToIm(const Vector2& v) {
    return ImVec2(v.x, v.y);
}

}  // namespace

// Drawing asks for the same picture every frame; insert reports true only the first time, so each
// name is logged once.
void UIDrawer::WarnPicture(const std::string& picture) {
    if (_warned.insert(picture).second) {
        Log::Warning(
            "no built-in picture \"" + picture +
            "\" (known: Rect, Rounded, Circle, Ring, Coin, Person, Arrow, Bed, Sofa, Music, "
            "Trash, Burger, Toilet); drawing a rectangle");
    }
}

// The tail hangs below max.y by its own length, with the tip at the middle. The whole outline is
// painted first as a slightly larger copy, then covered by the fill.
void UIDrawer::DrawBubble(ImDrawList& list, const ImVec2& min, const ImVec2& max, float tail,
                          ImU32 color) {
    const float h = max.y - min.y;
    const float cx = (min.x + max.x) * 0.5f;
    // A darker edge under the fill keeps a white bubble apart from a light floor.
    const ImU32 edge = IM_COL32(40, 36, 52, ((color >> IM_COL32_A_SHIFT) & 0xFF) * 3 / 5);
    // A 40-pixel-high bubble gets a 2-pixel edge; small ones keep at least 1.5 so it stays
    // visible. Measure repeats this formula for the label's extent, so the two must change
    // together.
    const float e = std::max(1.5f, h * 0.05f);
    list.AddRectFilled(ImVec2(min.x - e, min.y - e), ImVec2(max.x + e, max.y + e), edge,
                       h * 0.5f + e);
    // Starts a pixel inside the body, so no seam shows between body and tail.
    list.AddTriangleFilled(ImVec2(cx - tail * 0.75f - e, max.y - 1.0f),
                           ImVec2(cx + tail * 0.75f + e, max.y - 1.0f),
                           ImVec2(cx, max.y + tail + e * 1.5f), edge);
    list.AddRectFilled(min, max, color, h * 0.5f);
    list.AddTriangleFilled(ImVec2(cx - tail * 0.75f, max.y - 1.0f),
                           ImVec2(cx + tail * 0.75f, max.y - 1.0f), ImVec2(cx, max.y + tail),
                           color);
}

// The position is the text's top left corner. Empty text or a size that is not positive draws
// nothing.
void UIDrawer::DrawText(ImDrawList& list, ImFont* font, float size, const ImVec2& position,
                        ImU32 color, const std::string& text, bool outline) {
    if (text.empty() || size <= 0.0f)
        return;
    if (outline) {
        float w = std::max(1.0f, size * 0.05f);
        // Takes the text's alpha, so the outline fades together with it.
        ImU32 edge = IM_COL32(20, 16, 30, (color >> IM_COL32_A_SHIFT) & 0xFF);
        // Four diagonal copies read as an outline at game sizes at half the cost of eight.
        const ImVec2 offsets[] = {{-w, -w}, {w, -w}, {-w, w}, {w, w}};
        for (const ImVec2& o : offsets) {
            list.AddText(font, size, ImVec2(position.x + o.x, position.y + o.y), edge,
                         text.c_str());
        }
    }
    list.AddText(font, size, position, color, text.c_str());
}

// Lays gauge, icon and text in a row centred on the point, all in screen pixels. Everything
// follows from the font and gauge sizes times the scale. The result holds the contents' corner,
// the background box, and the extent that the solver keeps clear, which takes in outline and tail.
UIDrawer::LabelShape UIDrawer::Measure(const WorldLabel& label, const Vector2& at,
                                       float scale) const {
    LabelShape shape;
    shape.fontSize = label.FontSize() * scale;
    // Zero stands for no gauge in all later tests.
    shape.gauge = label.GetGauge() == WorldLabel::Gauge::None ? 0.0f : label.GaugeSize() * scale;
    shape.hasIcon = !label.Icon().empty();
    shape.icon = shape.hasIcon ? shape.fontSize * 1.05f : 0.0f;
    // The huge width and the zero wrap width keep the text on one line and uncut.
    shape.textSize =
        label.GetText().empty()
            ? ImVec2(0, 0)
            : _fonts.Bold()->CalcTextSizeA(shape.fontSize, 1e9f, 0.0f, label.GetText().c_str());
    shape.empty = shape.gauge == 0.0f && !shape.hasIcon && shape.textSize.x == 0.0f;
    shape.gap = shape.fontSize * 0.25f;
    shape.gaugeWidth =
        label.GetGauge() == WorldLabel::Gauge::Bar ? shape.gauge * 2.4f : shape.gauge;
    shape.width = shape.gaugeWidth + shape.icon + shape.textSize.x;
    // Counts the parts present, since gaps go only between them. At font size 20, an icon of 21
    // and a text of 50 make 71 plus one gap of 5, so 76.
    const int parts = (shape.gauge > 0.0f) + shape.hasIcon + (shape.textSize.x > 0.0f);
    shape.width += shape.gap * static_cast<float>(std::max(parts - 1, 0));
    shape.height = std::max({shape.gauge, shape.icon, shape.textSize.y});
    const float pad = shape.fontSize * 0.3f;
    shape.min = ImVec2(at.x - shape.width * 0.5f, at.y - shape.height * 0.5f);
    // A gauge on its own stays bare even when the label has a background colour.
    shape.background = label.Background().w > 0.0f && (shape.textSize.x > 0.0f || shape.hasIcon);
    // The outline of bare text reaches a little past it.
    const float outline = std::max(1.0f, shape.fontSize * 0.05f);
    // The extent for a label without a background; the branch below replaces it with the box.
    shape.extentMin = Vector2(shape.min.x - outline, shape.min.y - outline);
    shape.extentMax =
        Vector2(shape.min.x + shape.width + outline, shape.min.y + shape.height + outline);
    if (shape.background) {
        shape.boxMin = ImVec2(shape.min.x - pad, shape.min.y - pad * 0.6f);
        shape.boxMax =
            ImVec2(shape.min.x + shape.width + pad, shape.min.y + shape.height + pad * 0.6f);
        shape.extentMin = Vector2(shape.boxMin.x, shape.boxMin.y);
        shape.extentMax = Vector2(shape.boxMax.x, shape.boxMax.y);
        if (label.Bubble()) {
            // Lifted by its tail so the tip, not the middle, sits on the anchor.
            const float h = shape.boxMax.y - shape.boxMin.y;
            shape.tail = h * 0.35f;
            // The box starts centred on the anchor. At 40 high its tail is 14 and the lift 34, so
            // its bottom goes from 20 below the anchor to 14 above, and the tip lands on it.
            const float lift = h * 0.5f + shape.tail;
            shape.boxMin.y -= lift;
            shape.boxMax.y -= lift;
            shape.min.y -= lift;
            const float e = std::max(1.5f, h * 0.05f);
            shape.extentMin = Vector2(shape.boxMin.x - e, shape.boxMin.y - e);
            shape.extentMax = Vector2(shape.boxMax.x + e, shape.boxMax.y + shape.tail + e * 1.5f);
        }
    }
    return shape;
}

// Shifts a copy without measuring the text again. It must touch every position in the shape; a new
// one left out here would stay behind when the solver moves a label.
UIDrawer::LabelShape UIDrawer::Moved(LabelShape shape, const Vector2& by) {
    const ImVec2 d(by.x, by.y);
    auto move = [&d](ImVec2& p) {
        p.x += d.x;
        p.y += d.y;
    };
    move(shape.min);
    move(shape.boxMin);
    move(shape.boxMax);
    shape.extentMin += by;
    shape.extentMax += by;
    return shape;
}

// Fills in the shape from left to right with x as the pen. The steps must match the widths and
// gaps Measure added up, or the contents would no longer be centred in the box.
void UIDrawer::DrawLabel(ImDrawList& list, const WorldLabel& label, const LabelShape& shape,
                         float alpha) {
    // Takes the colour by value, so fading leaves the label's own colour alone.
    auto faded = [alpha](Color c) {
        c.w *= alpha;
        return ToU32(c);
    };
    if (shape.background) {
        if (label.Bubble()) {
            DrawBubble(list, shape.boxMin, shape.boxMax, shape.tail, faded(label.Background()));
        } else {
            list.AddRectFilled(shape.boxMin, shape.boxMax, faded(label.Background()),
                               (shape.boxMax.y - shape.boxMin.y) * 0.5f);
        }
    }
    const ImVec2 min = shape.min;
    const float gauge = shape.gauge;
    const float height = shape.height;
    float x = min.x;
    if (gauge > 0.0f) {
        if (label.GetGauge() == WorldLabel::Gauge::Radial) {
            ImVec2 centre(x + gauge * 0.5f, min.y + height * 0.5f);
            // A rim colour with zero alpha means no rim. A 40-pixel gauge otherwise gets 3.6
            // pixels around its disc.
            float rim = label.RimColor().w > 0.0f ? std::max(2.0f, gauge * 0.09f) : 0.0f;
            if (rim > 0.0f)
                list.AddCircleFilled(centre, gauge * 0.5f + rim, faded(label.RimColor()), 40);
            list.AddCircleFilled(centre, gauge * 0.5f, faded(label.FillBackColor()), 40);
            // Kept smaller than the disc behind it, so a ring of the back colour frames the pie:
            // radius 17.6 inside 20 for a 40-pixel gauge.
            UIPictures::Pie(list, centre, gauge * 0.5f - std::max(1.5f, gauge * 0.06f),
                            label.FillAmount(), faded(label.GaugeColor()), true);
        } else {
            // The bar is 0.44 of the gauge size high, centred in the row: a size of 20 gives a bar
            // 48 wide and 8.8 high.
            ImVec2 barMin(x, min.y + height * 0.5f - gauge * 0.22f);
            ImVec2 barMax(x + shape.gaugeWidth, min.y + height * 0.5f + gauge * 0.22f);
            float r = (barMax.y - barMin.y) * 0.5f;
            list.AddRectFilled(barMin, barMax, faded(label.FillBackColor()), r);
            // Zero must draw nothing, because the minimum width below would still show a round
            // dot. That minimum, one full rounding, keeps the ends round: a tenth of a 48-pixel
            // bar is 4.8 but is drawn 8.8 wide.
            if (label.FillAmount() > 0.0f) {
                ImVec2 fillMax(barMin.x + (barMax.x - barMin.x) * label.FillAmount(), barMax.y);
                list.AddRectFilled(barMin,
                                   ImVec2(std::max(fillMax.x, barMin.x + 2.0f * r), fillMax.y),
                                   faded(label.GaugeColor()), r);
            }
        }
        x += shape.gaugeWidth + shape.gap;
    }
    if (shape.hasIcon) {
        ImVec2 iconMin(x, min.y + (height - shape.icon) * 0.5f);
        if (!UIPictures::Draw(list, label.Icon(), iconMin,
                              ImVec2(iconMin.x + shape.icon, iconMin.y + shape.icon),
                              faded(label.IconColor()))) {
            WarnPicture(label.Icon());
        }
        x += shape.icon + shape.gap;
    }
    if (shape.textSize.x > 0.0f) {
        // The outline is for bare text only; with a visible background colour it is left off.
        DrawText(list, _fonts.Bold(), shape.fontSize,
                 ImVec2(x, min.y + (height - shape.textSize.y) * 0.5f), faded(label.TextColor()),
                 label.GetText(), label.Background().w <= 0.0f);
    }
}

// Using the shorter side keeps labels the same size when a screen is turned: 1920 by 1080 and 1080
// by 1920 both give 1.5, times the UI scale.
float UIDrawer::LabelScale(const Vector2& screenSize) const {
    return std::min(screenSize.x, screenSize.y) / kLabelReferenceHeight * _uiScale;
}

// Runs in passes: collect and measure, rank, solve, then draw. _labels, _shapes and _candidates
// are filled together and must stay index for index, as the solver's placements are read by the
// same index.
void UIDrawer::DrawWorldLabels(const Scene& scene, const Camera* camera, const UILayout& hud,
                               const Vector2& screenSize, float deltaSeconds) {
    // Cleared before the early return, so that LastLabels reports nothing after a frame without a
    // camera instead of old labels.
    _labels.clear();
    _shapes.clear();
    _candidates.clear();
    _panels.clear();
    if (!camera || !(screenSize.x > 0.0f && screenSize.y > 0.0f))
        return;
    // Only canvas elements that can be seen are handed to the solver; a fully faded image or an
    // empty text takes no room.
    for (const UILayout::Element& e : hud.Elements()) {
        const bool shows =
            (e.image && e.image->GetColor().w > 0.01f) || (e.text && !e.text->GetText().empty());
        if (shows)
            _panels.push_back(e.rect);
    }
    const float scale = LabelScale(screenSize);
    std::optional<LabelLayout::Focus> focus;
    for (WorldLabel* label : scene.FindAll<WorldLabel>()) {
        if (!label->Enabled())
            continue;
        // The first enabled avatar label gives the focus, even if it is off screen, since this
        // comes before the projection test. Its outermost parent is used, so a label on a child
        // still yields the whole figure's position and facing.
        if (!focus && label->GetImportance() == WorldLabel::Importance::Avatar) {
            const Transform* root = &label->Subject().GetTransform();
            while (root->Parent())
                root = root->Parent();
            focus = LabelLayout::Focus{root->Position(), root->Forward()};
        }
        const Vector3 projected = camera->WorldToScreenPoint(label->Anchor(), screenSize);
        // Points behind the camera would project to misleading places. Written as a negation, the
        // test also rejects a depth that is not a number. Shown goes back to 0, so the label fades
        // in when it returns.
        if (!(projected.z > camera->NearClip())) {
            label->SetShown(0.0f);
            continue;
        }
        const Vector2 at = Vector2(projected) + label->ScreenOffset() * scale;
        const LabelShape shape = Measure(*label, at, scale);
        if (shape.empty) {
            label->SetShown(0.0f);
            continue;
        }
        _labels.push_back(label);
        _shapes.push_back(shape);
        // The priority is a placeholder here, since the avatar that sets the focus may come later
        // in the list.
        _candidates.push_back({at, projected.z, {shape.extentMin, shape.extentMax}, 0.0f});
    }
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        // A label on screen keeps its place against an equal newcomer, so two
        // moving past each other do not swap every frame.
        _candidates[i].priority =
            LabelLayout::Priority(_labels[i]->GetImportance(), _labels[i]->Emphasised(),
                                  _labels[i]->Subject().GetTransform().Position(),
                                  focus ? &*focus : nullptr) +
            (_labels[i]->Shown() > 0.0f ? kKeepPriority : 0.0f);
    }
    _solver.Solve(_candidates, _panels, screenSize);

    // A label the solver turns down loses its Shown value, and with it both its bonus for staying
    // and its place in the fade.
    _order.clear();
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        if (_solver.Placements()[i].drawn)
            _order.push_back({Vector3(_candidates[i].anchor, _candidates[i].depth), i});
        else
            _labels[i]->SetShown(0.0f);
    }
    // Farthest first, so nearer labels are painted over those behind them.
    std::sort(_order.begin(), _order.end(),
              [](const LabelOrder& a, const LabelOrder& b) { return a.at.z > b.at.z; });
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const LabelOrder& entry : _order) {
        WorldLabel& label = *_labels[entry.index];
        const LabelLayout::Placement& placement = _solver.Placements()[entry.index];
        // Raised before drawing, so a new label is faintly visible at once. At 60 frames a second
        // each step is about 0.083, full after some 12 frames.
        label.SetShown(std::min(1.0f, label.Shown() + deltaSeconds / kFadeInSeconds));
        const Vector2 at = _candidates[entry.index].anchor + placement.shift;
        // A pure shift can reuse the first measurement. Another scale changes the font size and so
        // the text's width, which has to be measured anew around the shifted anchor.
        const LabelShape shape = placement.scale == 1.0f
                                     ? Moved(_shapes[entry.index], placement.shift)
                                     : Measure(label, at, scale * placement.scale);
        DrawLabel(list, label, shape, label.Shown());
    }
}

// Describes the latest DrawWorldLabels call and reads the labels themselves, so they must still
// exist. A label that was not drawn is given with the box it asked for.
std::vector<LabelLayout::Report> UIDrawer::LastLabels() const {
    std::vector<LabelLayout::Report> out;
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        const LabelLayout::Placement& p = _solver.Placements()[i];
        out.push_back({_labels[i]->GetGameObject().Path(), _labels[i]->GetText(),
                       p.drawn ? p.box : _candidates[i].box, p.drawn, p.scale,
                       _candidates[i].priority});
    }
    return out;
}

// Keeps no state: position, size and alpha all come from a hint's age, so drawing twice at one age
// gives the same picture.
void UIDrawer::DrawHints(const WorldHints& hints, const Camera* camera, const Vector2& screenSize) {
    if (!camera || hints.Hints().empty())
        return;
    constexpr float kRefusalFont = 24.0f;
    constexpr float kGainFont = 28.0f;
    constexpr float kGainRise = 70.0f;     // pixels at a 720-pixel short side, over its life
    constexpr float kRefusalLift = 30.0f;  // above its point, so the thing's own tag shows
    constexpr float kFadeShare = 0.3f;     // of its life spent fading out
    constexpr float kPopSeconds = 0.12f;
    const float scale = LabelScale(screenSize);
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const WorldHints::Hint& hint : hints.Hints()) {
        const Vector3 at = camera->WorldToScreenPoint(hint.at, screenSize);
        if (!(at.z > camera->NearClip()))
            continue;
        // A hint without a lifetime counts as fully aged, which avoids the division and leaves it
        // with zero alpha.
        const float life =
            hint.lifetime > 0.0f ? std::clamp(hint.age / hint.lifetime, 0.0f, 1.0f) : 1.0f;
        // Full strength until 70 percent of its life, then a straight fade: at 85 percent alpha is
        // 0.5.
        const float alpha = std::clamp((1.0f - life) / kFadeShare, 0.0f, 1.0f);
        const bool refusal = hint.kind == WorldHints::Kind::Refusal;
        // A refusal pops in a little large; a gain rises as it fades.
        const float pop =
            refusal ? 1.0f + 0.25f * std::max(0.0f, 1.0f - hint.age / kPopSeconds) : 1.0f;
        // A refusal starts at 1.25 times its size and settles within 0.12 seconds; halfway there
        // it is 1.125 times 24, so 27 pixels at scale 1.
        const float size = (refusal ? kRefusalFont : kGainFont) * scale * pop;
        const ImVec2 textSize = _fonts.Bold()->CalcTextSizeA(size, 1e9f, 0.0f, hint.text.c_str());
        // A refusal stays at a fixed height above its point, while a gain climbs evenly: 35 pixels
        // at half its life, at scale 1.
        const float y = refusal ? at.y - kRefusalLift * scale : at.y - kGainRise * scale * life;
        // Centred on the point both ways, so the pop grows from the middle and does not push the
        // text sideways.
        const ImVec2 min(at.x - textSize.x * 0.5f, y - textSize.y * 0.5f);
        if (refusal) {
            const float pad = size * 0.35f;
            list.AddRectFilled(ImVec2(min.x - pad, min.y - pad * 0.5f),
                               ImVec2(min.x + textSize.x + pad, min.y + textSize.y + pad * 0.5f),
                               ToU32(Color(0.75f, 0.16f, 0.12f, 0.92f * alpha)),
                               (textSize.y + pad) * 0.5f);
            DrawText(list, _fonts.Bold(), size, min, ToU32(Color(1.0f, 1.0f, 1.0f, alpha)),
                     hint.text, false);
        } else {
            DrawText(list, _fonts.Bold(), size, min, ToU32(Color(1.0f, 0.86f, 0.3f, alpha)),
                     hint.text, true);
        }
    }
}

// Elements are painted in the layout's order, later ones over earlier ones, each image below its
// own text.
void UIDrawer::DrawCanvases(const UILayout& layout, const Button* held) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const UILayout::Element& e : layout.Elements()) {
        ImVec2 min = ToIm(e.rect.min), max = ToIm(e.rect.max);
        if (e.image) {
            Color c = e.image->GetColor();
            // Darkens the colour and leaves alpha alone. With no button held the pointer is null
            // and nothing matches, not even elements without a button.
            if (held && e.button == held)
                c = Color(Vector3(c) * kPressedShade, c.w);
            // Halves only the image's alpha; the text keeps its colour.
            if (e.button && !e.button->Interactable())
                c.w *= 0.5f;
            if (!UIPictures::Draw(list, e.image->Picture(), min, max, ToU32(c), e.image->Fill(),
                                  e.image->FillAmount(), e.image->FillClockwise())) {
                WarnPicture(e.image->Picture());
            }
        }
        if (e.text && !e.text->GetText().empty()) {
            ImFont* font = e.text->Bold() ? _fonts.Bold() : _fonts.Regular();
            float size = e.text->FontSize() * e.scale;
            ImVec2 textSize = font->CalcTextSizeA(size, 1e9f, 0.0f, e.text->GetText().c_str());
            float x = min.x;
            // The text is not clipped to the element. Centred text that is too wide sticks out
            // equally on both sides.
            switch (e.text->Align()) {
                case TextAlign::Left:
                    break;
                case TextAlign::Center:
                    x = (min.x + max.x - textSize.x) * 0.5f;
                    break;
                case TextAlign::Right:
                    x = max.x - textSize.x;
                    break;
            }
            float y = (min.y + max.y - textSize.y) * 0.5f;
            // Whole pixels keep the glyphs sharp; a centred position often ends in a half.
            DrawText(list, font, size, ImVec2(std::round(x), std::round(y)),
                     ToU32(e.text->GetColor()), e.text->GetText(), e.text->Outline());
        }
    }
}

// Uses the foreground list, so the stick lies over canvases, labels and ImGui windows alike.
void UIDrawer::DrawStick(const TouchJoystick& stick) {
    if (!stick.Active())
        return;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    ImVec2 centre = ToIm(stick.Centre());
    float r = stick.Radius();
    list.AddCircleFilled(centre, r, IM_COL32(20, 20, 30, 70), 48);
    list.AddCircle(centre, r, IM_COL32(255, 255, 255, 150), 48, std::max(2.0f, r * 0.05f));
    list.AddCircleFilled(ToIm(stick.Knob()), r * 0.45f, IM_COL32(255, 255, 255, 190), 40);
}

}  // namespace Velmor
