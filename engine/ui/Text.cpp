/*
 * Describes a text's fields to the type builder, binding each name to the member itself rather
 * than to a setter.
 */
#include "engine/ui/Text.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Text);

void Text::Describe(TypeBuilder<Text>& builder) {
    builder.Field("text", &Text::_text)
        .Field("fontSize", &Text::_fontSize)
        .Field("color", &Text::_color)
        .Field("align", &Text::_align)
        .Field("bold", &Text::_bold)
        .Field("outline", &Text::_outline);
}

}  // namespace Velmor
