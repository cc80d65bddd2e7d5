#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ImageFill.h"

namespace Velmor {

// A picture filling its object's UIRect, tinted by `color`. Pictures are drawn
// by the UI layer: "" or "Rect" (a plain rectangle), "Rounded", "Circle",
// "Ring", "Coin", "Person", "Arrow", "Bed", "Sofa", "Music", "Trash", "Burger",
// "Toilet"; an unknown name draws a rectangle and is warned about once.
// `fillAmount` (0..1) shows part of it (see ImageFill), as countdown circles
// and progress bars need.
class Image final : public Component {
public:
    const std::string& Picture() const { return _picture; }
    void SetPicture(std::string picture) { _picture = std::move(picture); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    ImageFill Fill() const { return _fill; }
    void SetFill(ImageFill fill) { _fill = fill; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to [0, 1]; a non-finite value is ignored.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }

    static void Describe(TypeBuilder<Image>& builder);

private:
    std::string _picture;
    Color _color{1.0f};
    ImageFill _fill = ImageFill::None;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
};

}  // namespace Velmor
