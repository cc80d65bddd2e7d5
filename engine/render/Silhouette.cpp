/*
 * Registers the Silhouette component and describes its one field, the colour.
 */
#include "engine/render/Silhouette.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Silhouette);

void Silhouette::Describe(TypeBuilder<Silhouette>& builder) {
    builder.Field("color", &Silhouette::_color);
}

}  // namespace Velmor
