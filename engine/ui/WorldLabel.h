#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

// A label that floats over a scene object: the point `offset` (world units)
// above the target is projected through the main camera and the label is drawn
// there, a constant size on screen (sizes are pixels at a 720-pixel-high
// screen, scaled with the screen's height). It shows, left to right, an
// optional fill gauge (a pie that empties as `fillAmount` falls, or a bar),
// an optional icon picture (see Image, tinted by `iconColor`) and the text. With `bubble` the
// background is a speech bubble whose tail points down at the target (a need
// over a head); a radial gauge gets a light rim of `rimColor` (alpha 0: none).
// Nothing is drawn while the point is behind the camera or the label has
// nothing to show. `screenOffset` nudges the label on screen (pixels at a
// 720-pixel-high screen, x right, y down), so labels hung at one point (a
// need bubble and a timer over a head) sit side by side from any camera.
// Sizes follow the screen's short side, so a portrait screen reads as a
// landscape one does.
//
// The window lays the labels out together each frame (LabelLayout): where two
// would overlap, the one that matters more is drawn (`importance`, then what
// the avatar stands at or walks toward, then an emphasised one, then the
// nearer) and the other shrinks, moves a little or is left out; none is drawn
// under the HUD or cut by the screen's edge.
class WorldLabel final : public Component {
public:
    enum class Gauge { None, Radial, Bar };
    // What the label is, from least to most important when labels compete.
    enum class Importance { Sign, Status, Price, Avatar };

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const std::string& Icon() const { return _icon; }
    void SetIcon(std::string icon) { _icon = std::move(icon); }
    Gauge GetGauge() const { return _gauge; }
    void SetGauge(Gauge gauge) { _gauge = gauge; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to [0, 1]; a non-finite value is ignored.
    void SetFillAmount(float amount);
    const Vector3& Offset() const { return _offset; }
    void SetOffset(const Vector3& offset) { _offset = offset; }
    float FontSize() const { return _fontSize; }
    const Color& TextColor() const { return _textColor; }
    void SetTextColor(const Color& color) { _textColor = color; }
    const Color& Background() const { return _background; }
    void SetBackground(const Color& color) { _background = color; }
    const Color& FillColor() const { return _fillColor; }
    void SetFillColor(const Color& color) { _fillColor = color; }
    const Color& FillBackColor() const { return _fillBackColor; }
    // The gauge's colour now: `fillColor` when full, turning toward
    // amber at half and `emptyFillColor` when empty (when that has any alpha).
    Color GaugeColor() const;
    float GaugeSize() const { return _gaugeSize; }
    const Vector2& ScreenOffset() const { return _screenOffset; }
    bool Bubble() const { return _bubble; }
    const Color& IconColor() const { return _iconColor; }
    const Color& RimColor() const { return _rimColor; }

    Importance GetImportance() const { return _importance; }
    void SetImportance(Importance importance) { _importance = importance; }
    // Set by the game while the label matters more than its kind says (a
    // price the wallet can pay now); not saved.
    bool Emphasised() const { return _emphasised; }
    void SetEmphasised(bool emphasised) { _emphasised = emphasised; }
    // How much of the label the window draws, [0, 1]: it rises when the
    // layout lets a label in again, so labels fade in rather than pop.
    float Shown() const { return _shown; }
    void SetShown(float shown) { _shown = shown; }

    // The world point the label hangs at.
    Vector3 Anchor() const;
    // The object the label is about (its target, else its own object).
    const GameObject& Subject() const;

    static void Describe(TypeBuilder<WorldLabel>& builder);

private:
    Ref<GameObject> _target;  // none: this object
    Vector3 _offset{0.0f, 2.0f, 0.0f};
    std::string _text;
    std::string _icon;
    float _fontSize = 26.0f;
    Color _textColor{1.0f};
    Color _background{0.0f, 0.0f, 0.0f, 0.45f};
    Gauge _gauge = Gauge::None;
    float _fillAmount = 1.0f;
    Color _fillColor{0.35f, 0.85f, 0.45f, 1.0f};
    Color _fillBackColor{0.0f, 0.0f, 0.0f, 0.5f};
    Color _emptyFillColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _gaugeSize = 34.0f;
    Vector2 _screenOffset{0.0f, 0.0f};
    bool _bubble = false;
    Color _iconColor{1.0f};
    Color _rimColor{1.0f, 1.0f, 1.0f, 0.0f};
    Importance _importance = Importance::Sign;
    bool _emphasised = false;
    float _shown = 0.0f;
};

template <>
struct EnumNames<WorldLabel::Importance> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Sign", 0}, {"Status", 1}, {"Price", 2}, {"Avatar", 3}};
    }
};

template <>
struct EnumNames<WorldLabel::Gauge> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"None", 0}, {"Radial", 1}, {"Bar", 2}};
    }
};

}  // namespace Velmor
