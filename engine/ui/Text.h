#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextAlign.h"

namespace Velmor {

// A line of UI text in its object's UIRect. `fontSize` is in canvas units (the
// height of a line); `outline` draws a thin dark edge so the text reads over
// the scene. Texts are UTF-8.
class Text final : public Component {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    TextAlign Align() const { return _align; }
    bool Bold() const { return _bold; }
    bool Outline() const { return _outline; }

    static void Describe(TypeBuilder<Text>& builder);

private:
    std::string _text;
    float _fontSize = 32.0f;
    Color _color{1.0f};
    TextAlign _align = TextAlign::Center;
    bool _bold = true;
    bool _outline = true;
};

}  // namespace Velmor
