#include "engine/ui/imgui/UIPictures.h"

#include <algorithm>
#include <cmath>

namespace Velmor {
namespace {

constexpr float kPi = 3.14159265358979f;

ImU32 Scale(ImU32 color, float factor) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(color);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::min(c.x * factor, 1.0f),
                                                 std::min(c.y * factor, 1.0f),
                                                 std::min(c.z * factor, 1.0f), c.w));
}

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
        list.AddCircle(centre, radius * 0.88f, color, 48, radius * 0.24f);
    } else if (picture == "Coin") {
        // Gold unless tinted: the tint multiplies a gold base.
        ImVec4 tint = ImGui::ColorConvertU32ToFloat4(color);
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
        float head = radius * 0.36f;
        list.AddCircleFilled(ImVec2(centre.x, centre.y - radius * 0.42f), head, color, 32);
        list.AddRectFilled(ImVec2(centre.x - radius * 0.55f, centre.y + radius * 0.0f),
                           ImVec2(centre.x + radius * 0.55f, centre.y + radius * 0.95f), color,
                           radius * 0.4f, ImDrawFlags_RoundCornersTop);
    } else if (picture == "Arrow") {
        list.AddTriangleFilled(ImVec2(centre.x, min.y), ImVec2(max.x, centre.y),
                               ImVec2(min.x, centre.y), color);
        list.AddRectFilled(ImVec2(centre.x - size.x * 0.18f, centre.y - 0.5f),
                           ImVec2(centre.x + size.x * 0.18f, max.y), color);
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
    if (amount >= 0.999f) {
        list.AddCircleFilled(centre, radius, color, 48);
        return;
    }
    // Screen y runs down, so increasing angles turn clockwise; slices of at most
    // a quarter turn stay convex.
    const float start = -kPi * 0.5f;
    const float sweep = amount * 2.0f * kPi * (clockwise ? 1.0f : -1.0f);
    const int pieces = static_cast<int>(std::ceil(amount * 4.0f));
    for (int i = 0; i < pieces; ++i) {
        float a0 = start + sweep * static_cast<float>(i) / pieces;
        float a1 = start + sweep * static_cast<float>(i + 1) / pieces;
        list.PathLineTo(centre);
        list.PathArcTo(centre, radius, a0, a1, 16);
        list.PathFillConvex(color);
    }
}

bool UIPictures::Draw(ImDrawList& list, std::string_view picture, const ImVec2& min,
                      const ImVec2& max, ImU32 color, ImageFill fill, float fillAmount,
                      bool clockwise) {
    fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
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
            if (fill == ImageFill::Horizontal)
                clipMax.x = min.x + (max.x - min.x) * fillAmount;
            else
                clipMin.y = max.y - (max.y - min.y) * fillAmount;
            list.PushClipRect(clipMin, clipMax, true);
            Shape(list, picture, min, max, color, known);
            list.PopClipRect();
            break;
        }
        case ImageFill::Radial: {
            ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
            Pie(list, centre, std::min(max.x - min.x, max.y - min.y) * 0.5f, fillAmount, color,
                clockwise);
            break;
        }
    }
    return known;
}

}  // namespace Velmor
