#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshBuildInput.h"

namespace Velmor {

class NavigationModule;

// Base of the boxes the walkable mesh is built from: `size` (local units,
// scaled by the object's scale) around `center` (local offset), turned with the
// object. The mesh is built when the scene has loaded and rebuilt at the next
// frame's navigation step whenever a box is enabled, disabled, resized or its
// object moves (a rebuild takes tens of milliseconds: boxes are scenery, not
// moving parts). Inert in a world without a NavigationModule.
class NavMeshVolume : public Component {
public:
    ~NavMeshVolume() override;

    const Vector3& Center() const { return _center; }
    const Vector3& Size() const { return _size; }
    void SetCenter(const Vector3& center);
    void SetSize(const Vector3& size);
    // The box in world space, as the mesh builder takes it.
    NavMeshBox WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class T>
    static void Describe(TypeBuilder<T>& builder) {
        builder.Field("center", &NavMeshVolume::_center).Field("size", &NavMeshVolume::_size);
    }

protected:
    NavMeshVolume(const Vector3& center, const Vector3& size) : _center(center), _size(size) {}

private:
    friend class NavigationModule;
    void Changed();

    Vector3 _center;
    Vector3 _size;
    NavigationModule* _module = nullptr;
};

}  // namespace Velmor
