/*
 * Registers the component and ties seven private members to the field names used for authoring; a
 * member absent from the chain, like the pose state, gets no field.
 */
#include "engine/render/MeshRenderer.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& builder) {
    builder.Field("primitive", &MeshRenderer::_primitive)
        .Field("model", &MeshRenderer::_model)
        .Field("material", &MeshRenderer::_material)
        .Field("color", &MeshRenderer::_color)
        .Field("offset", &MeshRenderer::_offset)
        .Field("rotation", &MeshRenderer::_rotation)
        .Field("size", &MeshRenderer::_size);
}

}  // namespace Velmor
