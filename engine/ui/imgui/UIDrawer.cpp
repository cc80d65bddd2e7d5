#include "engine/ui/imgui/UIDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/WorldLabel.h"
#include "engine/ui/imgui/ImGuiLayer.h"
#include "engine/ui/imgui/UIPictures.h"

namespace Velmor {
namespace {

constexpr float kLabelReferenceHeight = 720.0f;
constexpr float kPressedShade = 0.8f;

ImU32 ToU32(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}
ImVec2 ToIm(const Vector2& v) {
    return ImVec2(v.x, v.y);
}

}  // namespace

void UIDrawer::WarnPicture(const std::string& picture) {
    if (_warned.insert(picture).second) {
        Log::Warning(
            "no built-in picture \"" + picture +
            "\" (known: Rect, Rounded, Circle, Ring, Coin, Person, Arrow, Bed, Sofa, Music, "
            "Trash, Burger, Toilet); drawing a rectangle");
    }
}

void UIDrawer::DrawBubble(ImDrawList& list, const ImVec2& min, const ImVec2& max, float tail,
                          ImU32 color) {
    const float h = max.y - min.y;
    const float cx = (min.x + max.x) * 0.5f;
    // A darker edge under the fill keeps a white bubble apart from a light floor.
    const ImU32 edge = IM_COL32(40, 36, 52, ((color >> IM_COL32_A_SHIFT) & 0xFF) * 3 / 5);
    const float e = std::max(1.5f, h * 0.05f);
    list.AddRectFilled(ImVec2(min.x - e, min.y - e), ImVec2(max.x + e, max.y + e), edge,
                       h * 0.5f + e);
    list.AddTriangleFilled(ImVec2(cx - tail * 0.75f - e, max.y - 1.0f),
                           ImVec2(cx + tail * 0.75f + e, max.y - 1.0f),
                           ImVec2(cx, max.y + tail + e * 1.5f), edge);
    list.AddRectFilled(min, max, color, h * 0.5f);
    list.AddTriangleFilled(ImVec2(cx - tail * 0.75f, max.y - 1.0f),
                           ImVec2(cx + tail * 0.75f, max.y - 1.0f), ImVec2(cx, max.y + tail),
                           color);
}

void UIDrawer::DrawText(ImDrawList& list, ImFont* font, float size, const ImVec2& position,
                        ImU32 color, const std::string& text, bool outline) {
    if (text.empty() || size <= 0.0f)
        return;
    if (outline) {
        float w = std::max(1.0f, size * 0.05f);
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

void UIDrawer::DrawWorldLabels(const Scene& scene, const Camera* camera,
                               const Vector2& screenSize) {
    if (!camera || !(screenSize.x > 0.0f && screenSize.y > 0.0f))
        return;
    std::vector<WorldLabel*> labels = scene.FindAll<WorldLabel>();
    _order.clear();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i]->Enabled())
            continue;
        Vector3 at = camera->WorldToScreenPoint(labels[i]->Anchor(), screenSize);
        if (at.z > camera->NearClip())
            _order.push_back({at, i});
    }
    std::sort(_order.begin(), _order.end(),
              [](const LabelOrder& a, const LabelOrder& b) { return a.at.z > b.at.z; });

    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const float scale = screenSize.y / kLabelReferenceHeight;
    for (const LabelOrder& entry : _order) {
        const WorldLabel& label = *labels[entry.index];
        const Vector3 at = entry.at + Vector3(label.ScreenOffset() * scale, 0.0f);
        float fontSize = label.FontSize() * scale;
        float gauge =
            label.GetGauge() == WorldLabel::Gauge::None ? 0.0f : label.GaugeSize() * scale;
        bool hasIcon = !label.Icon().empty();
        float icon = hasIcon ? fontSize * 1.05f : 0.0f;
        ImVec2 textSize =
            label.GetText().empty()
                ? ImVec2(0, 0)
                : _fonts.Bold()->CalcTextSizeA(fontSize, 1e9f, 0.0f, label.GetText().c_str());
        if (gauge == 0.0f && !hasIcon && textSize.x == 0.0f)
            continue;
        float gap = fontSize * 0.25f;
        float gaugeWidth = label.GetGauge() == WorldLabel::Gauge::Bar ? gauge * 2.4f : gauge;
        float width = gaugeWidth + icon + textSize.x;
        int parts = (gauge > 0.0f) + hasIcon + (textSize.x > 0.0f);
        width += gap * static_cast<float>(std::max(parts - 1, 0));
        float height = std::max({gauge, icon, textSize.y});
        float pad = fontSize * 0.3f;
        ImVec2 min(at.x - width * 0.5f, at.y - height * 0.5f);

        if (label.Background().w > 0.0f && (textSize.x > 0.0f || hasIcon)) {
            ImVec2 boxMin(min.x - pad, min.y - pad * 0.6f);
            ImVec2 boxMax(min.x + width + pad, min.y + height + pad * 0.6f);
            if (label.Bubble()) {
                // Lifted by its tail so the tip, not the middle, sits on the anchor.
                float tail = (boxMax.y - boxMin.y) * 0.35f;
                float lift = (boxMax.y - boxMin.y) * 0.5f + tail;
                boxMin.y -= lift;
                boxMax.y -= lift;
                min.y -= lift;
                DrawBubble(list, boxMin, boxMax, tail, ToU32(label.Background()));
            } else {
                list.AddRectFilled(boxMin, boxMax, ToU32(label.Background()),
                                   (height + pad) * 0.5f);
            }
        }
        float x = min.x;
        if (gauge > 0.0f) {
            if (label.GetGauge() == WorldLabel::Gauge::Radial) {
                ImVec2 centre(x + gauge * 0.5f, min.y + height * 0.5f);
                float rim = label.RimColor().w > 0.0f ? std::max(2.0f, gauge * 0.09f) : 0.0f;
                if (rim > 0.0f)
                    list.AddCircleFilled(centre, gauge * 0.5f + rim, ToU32(label.RimColor()), 40);
                list.AddCircleFilled(centre, gauge * 0.5f, ToU32(label.FillBackColor()), 40);
                UIPictures::Pie(list, centre, gauge * 0.5f - std::max(1.5f, gauge * 0.06f),
                                label.FillAmount(), ToU32(label.GaugeColor()), true);
            } else {
                ImVec2 barMin(x, min.y + height * 0.5f - gauge * 0.22f);
                ImVec2 barMax(x + gaugeWidth, min.y + height * 0.5f + gauge * 0.22f);
                float r = (barMax.y - barMin.y) * 0.5f;
                list.AddRectFilled(barMin, barMax, ToU32(label.FillBackColor()), r);
                if (label.FillAmount() > 0.0f) {
                    ImVec2 fillMax(barMin.x + (barMax.x - barMin.x) * label.FillAmount(), barMax.y);
                    list.AddRectFilled(barMin,
                                       ImVec2(std::max(fillMax.x, barMin.x + 2.0f * r), fillMax.y),
                                       ToU32(label.GaugeColor()), r);
                }
            }
            x += gaugeWidth + gap;
        }
        if (hasIcon) {
            ImVec2 iconMin(x, min.y + (height - icon) * 0.5f);
            if (!UIPictures::Draw(list, label.Icon(), iconMin,
                                  ImVec2(iconMin.x + icon, iconMin.y + icon),
                                  ToU32(label.IconColor()))) {
                WarnPicture(label.Icon());
            }
            x += icon + gap;
        }
        if (textSize.x > 0.0f) {
            DrawText(list, _fonts.Bold(), fontSize, ImVec2(x, min.y + (height - textSize.y) * 0.5f),
                     ToU32(label.TextColor()), label.GetText(), label.Background().w <= 0.0f);
        }
    }
}

void UIDrawer::DrawCanvases(const UILayout& layout, const Button* held) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const UILayout::Element& e : layout.Elements()) {
        ImVec2 min = ToIm(e.rect.min), max = ToIm(e.rect.max);
        if (e.image) {
            Color c = e.image->GetColor();
            if (held && e.button == held)
                c = Color(Vector3(c) * kPressedShade, c.w);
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
            DrawText(list, font, size, ImVec2(std::round(x), std::round(y)),
                     ToU32(e.text->GetColor()), e.text->GetText(), e.text->Outline());
        }
    }
}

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
