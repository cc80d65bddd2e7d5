#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Velmor {

class GameObject;

// Position, rotation and scale of a game object relative to its parent, and its
// place in the hierarchy. Owned by its GameObject; world values are computed
// through the parent chain on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_owner; }

    Transform* Parent() const { return _parent; }
    // Re-parents under `parent` (nullptr = scene root). With `keepWorld` the world
    // position, rotation and (as far as possible) scale stay; otherwise the local
    // values stay and the world ones follow the new parent. Illegal across scenes
    // or onto one's own descendant (throws std::logic_error).
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // Finds a descendant by a relative path of names ("Seats/Seat_1"); nullptr when missing.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    Vector3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vectors::kUp);
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }

    glm::mat4 LocalToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }

    // Grows on every change of this transform or of an ancestor (including
    // re-parenting); lets physics and navigation notice moves cheaply.
    unsigned long long Version() const;

    // The local pose with its version, to be put back exactly: lets the
    // window draw an object somewhere else for one frame without physics or
    // navigation seeing a move. Restore only what Save of this transform
    // gave, with no re-parenting in between.
    struct SavedPose {
        Vector3 localPosition;
        Quaternion localRotation;
        unsigned long long version;
    };
    SavedPose Save() const { return {_localPosition, _localRotation, _version}; }
    void Restore(const SavedPose& pose);

private:
    friend class GameObject;
    friend class Scene;
    void Detach();
    void Touch();

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    unsigned long long _version = 0;
};

}  // namespace Velmor
