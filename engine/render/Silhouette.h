#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

// Keeps its object and everything under it (what the avatar carries) in
// sight: where scenery stands between the camera and the object, the hidden
// parts are drawn through it in `color` (lit, see-through at its alpha), as
// a silhouette. The object itself is drawn after the scenery, so its own
// parts never show through each other.
class Silhouette final : public Component {
public:
    const Color& GetColor() const { return _color; }

    static void Describe(TypeBuilder<Silhouette>& builder);

private:
    Color _color{0.95f, 0.85f, 0.35f, 0.55f};
};

}  // namespace Velmor
