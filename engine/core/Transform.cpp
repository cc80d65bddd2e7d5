/*
 * Keeps a tree of local poses and derives world values by walking the parent chain on each call,
 * with nothing cached. Setters of world values convert into the parent's space and end in the
 * local setters, which take a new version stamp through Touch. A transform without a parent uses
 * its scene's root list as its sibling list. Re-parenting reads the world pose, relinks, and then
 * lets the owner compare its active state with the earlier one.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Velmor {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return _children[static_cast<size_t>(index)];
}

// Walks one name per level and takes the first child that matches, without backtracking: if two
// children are called "Seats", only the first is searched for "Seat_1". Empty names are looked up
// like others, so a trailing slash asks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t begin = 0;
    while (at && begin <= path.size()) {
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        const Transform* next = nullptr;
        for (Transform* c : at->_children) {
            if (c->_owner->Name() == name) {
                next = c;
                break;
            }
        }
        at = next;
        begin = end + 1;
        if (end == path.size())
            break;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : _owner->GetScene().RootTransforms();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    // 0 also stands for a transform missing from the list, so it does not prove first place.
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : _owner->GetScene().MutableRootTransforms();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end())
        return;
    // Erasing first makes the index count among the remaining siblings: in A, B, C, moving A to 2
    // leaves B, C and then gives B, C, A. The clamp turns too large an index into last place. The
    // version stays as it was.
    siblings.erase(it);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

// Leaves the transform in no sibling list and without a parent; SetParent links it again at once.
void Transform::Detach() {
    auto& siblings = _parent ? _parent->_children : _owner->GetScene().MutableRootTransforms();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent)
        return;
    // Both checks come before any change, so a throw leaves the hierarchy as it was. The second
    // also catches parenting to itself, since IsChildOf counts the transform itself, and keeps the
    // parent chain free of cycles that the recursive methods would never leave.
    if (parent && &parent->_owner->GetScene() != &_owner->GetScene()) {
        throw std::logic_error("SetParent: '" + _owner->Name() + "' and '" +
                               parent->_owner->Name() + "' belong to different scenes");
    }
    if (parent && parent->IsChildOf(*this)) {
        throw std::logic_error("SetParent: '" + parent->_owner->Name() + "' is a descendant of '" +
                               _owner->Name() + "'");
    }
    // These go through the old parent chain and must be read before Detach cuts it.
    const bool wasActive = _owner->ActiveInHierarchy();
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    Detach();
    _parent = parent;
    auto& siblings = parent ? parent->_children : _owner->GetScene().MutableRootTransforms();
    siblings.push_back(this);
    if (keepWorld) {
        const Quaternion parentRot = parent ? parent->Rotation() : kIdentityRotation;
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3{1.0f};
        _localRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        // Divides per axis by the parent's scale and carries its sign over: world scale 2 under a
        // parent of -4 gives -0.5. A parent axis of 0 counts as 1e-6, and the tiny offset makes
        // its sign 1 instead of 0.
        _localScale = worldScale / glm::max(glm::abs(parentScale), Vector3{1e-6f}) *
                      glm::sign(parentScale + Vector3{1e-12f});
    }
    // Needed even when the local values stay the same, because the world pose may have changed
    // with the parent.
    Touch();
    _owner->OnHierarchyActiveMaybeChanged(wasActive);
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    _localRotation = glm::normalize(r);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    Touch();
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                      glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1.0f), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

Quaternion Transform::Rotation() const {
    // Normalised at each level so that rounding errors do not build up along a deep chain.
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& r) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::Forward() const {
    return Rotation() * Vectors::kForward;
}
Vector3 Transform::Right() const {
    return Rotation() * Vectors::kRight;
}
Vector3 Transform::Up() const {
    return Rotation() * Vectors::kUp;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 d = worldTarget - Position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays.
    if (SqrMagnitude(d) < 1e-12f)
        return;
    SetRotation(LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 inParent = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

// Undoes the ancestors first, from the root down, then this transform's translation, rotation and
// scale in that order. With local position x = 1, no rotation and scale 2, parent-space x = 5
// becomes (5 - 1) / 2 = 2.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    const Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    // Keeps each axis at least 1e-6 away from 0 with its sign, so a flattened axis does not divide
    // by zero.
    const Vector3 s =
        glm::max(glm::abs(_localScale), Vector3{1e-6f}) * glm::sign(_localScale + Vector3{1e-12f});
    return unrotated / s;
}

// One counter for all transforms: the newest change anywhere in the parent
// chain is the largest stamp, so the chain's maximum only ever grows.
static unsigned long long gTransformStamp = 0;

// Writes the fields directly, since the setters would take a new stamp and make the pose look
// moved. Scale is not part of the saved pose.
void Transform::Restore(const SavedPose& pose) {
    _localPosition = pose.localPosition;
    _localRotation = pose.localRotation;
    _version = pose.version;
}

void Transform::Touch() {
    _version = ++gTransformStamp;
}

// Takes the largest stamp in the chain. If this transform has 5 and its parent 7, the result is 7;
// the next change to either gets a stamp above both, which a counter per transform could not
// promise.
unsigned long long Transform::Version() const {
    unsigned long long v = _version;
    for (const Transform* p = _parent; p; p = p->_parent)
        v = std::max(v, p->_version);
    return v;
}

}  // namespace Velmor
