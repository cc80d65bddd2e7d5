/*
 * Ties a box to the world's NavigationModule and gives its shape in world space. Enabling attaches
 * the box; disabling, destroying or freeing it detaches it. While _module is null, setters just
 * store the value, and the box is read when the mesh is next built.
 */
#include "engine/navigation/NavMeshVolume.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationModule.h"

namespace Velmor {

NavMeshVolume::~NavMeshVolume() {
    if (_module)
        _module->Detach(*this);
}

void NavMeshVolume::SetCenter(const Vector3& center) {
    if (center == _center)
        return;
    _center = center;
    Changed();
}

void NavMeshVolume::SetSize(const Vector3& size) {
    if (size == _size)
        return;
    _size = size;
    Changed();
}

NavMeshBox NavMeshVolume::WorldBox() const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    NavMeshBox box;
    box.center = t.TransformPoint(_center);
    // The absolute value keeps extents positive under mirrored scale: size 10 at scale -2 gives a
    // half extent of 10.
    box.halfExtents = glm::abs(_size * scale) * 0.5f;
    box.rotation = t.Rotation();
    return box;
}

void NavMeshVolume::OnEnable() {
    if (NavigationModule* module = GetWorld().GetModule<NavigationModule>())
        module->Attach(*this);
}

void NavMeshVolume::OnDisable() {
    if (_module)
        _module->Detach(*this);
}

void NavMeshVolume::OnDestroy() {
    if (_module)
        _module->Detach(*this);
}

void NavMeshVolume::Changed() {
    if (_module)
        _module->VolumeChanged();
}

}  // namespace Velmor
