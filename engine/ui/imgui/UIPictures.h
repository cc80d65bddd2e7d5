#pragma once

#include <string_view>

#include <imgui.h>

#include "engine/ui/ImageFill.h"

namespace Velmor {

// The built-in pictures of Image and WorldLabel, drawn as vector shapes:
// "" / "Rect", "Rounded", "Circle", "Ring", "Coin", "Person", "Arrow", and the
// guests' activity, need and room pictures "Bed", "Sofa", "Music", "Trash",
// "Burger" (in its own colours), "Toilet", and the rooms' states "Check" (free)
// and "Padlock" (locked).
class UIPictures {
public:
    // Draws `picture` into [min, max] tinted by `color`, showing `fillAmount`
    // of it per `fill`. Returns false for an unknown name (a rectangle is drawn).
    static bool Draw(ImDrawList& list, std::string_view picture, const ImVec2& min,
                     const ImVec2& max, ImU32 color, ImageFill fill = ImageFill::None,
                     float fillAmount = 1.0f, bool clockwise = true);
    // A pie slice from twelve o'clock covering `amount` of the full turn.
    static void Pie(ImDrawList& list, const ImVec2& centre, float radius, float amount, ImU32 color,
                    bool clockwise);
};

}  // namespace Velmor
