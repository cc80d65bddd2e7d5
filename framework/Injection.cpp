/*
 * Tells whether an entry still holds something and of what type, with _isSceneObject choosing
 * which member to look at.
 */
#include "framework/Injection.h"

namespace Quorvel {

Injection Injection::SceneObject(Velmor::Object* object) {
    Injection item;
    item._isSceneObject = true;
    item._object = Velmor::Ref<Velmor::Object>(object);
    return item;
}

bool Injection::IsEmpty() const {
    return _isSceneObject ? !_object : !_record;
}

std::type_index Injection::Type() const {
    // Checked first because typeid on a dereferenced null pointer throws std::bad_typeid.
    if (IsEmpty())
        return std::type_index(typeid(void));
    // Dereferencing gives the object's runtime class, not Velmor::Object.
    if (_isSceneObject)
        return std::type_index(typeid(*_object.Get()));
    return _type;
}

}  // namespace Quorvel
