/*
 * Finds authored fields and creates components by name from registered type information. The plain
 * look-up answers with nullptr, while RequireField and CreateInstance turn a miss into an
 * exception that names what was asked for.
 */
#include "framework/ReflectionExtensions.h"

namespace Quorvel {

const Velmor::FieldInfo* ReflectionExtensions::GetFieldRecursive(const Velmor::TypeInfo& type,
                                                                 std::string_view name,
                                                                 bool isStatic) {
    if (isStatic)
        return nullptr;
    // Bases list their fields first, so the last match is the most derived.
    for (auto it = type.fields.rbegin(); it != type.fields.rend(); ++it) {
        // If a base lists "speed" at index 0 and the derived type lists it again at index 3, the
        // backward walk returns index 3.
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

// The reference points into the type's own field list, so it is valid while that list stays
// unchanged. A component without type information fails like one without the field.
const Velmor::FieldInfo& ReflectionExtensions::RequireField(const Velmor::Component& component,
                                                            std::string_view name) {
    const Velmor::TypeInfo* type = component.Type();
    const Velmor::FieldInfo* field = type ? GetFieldRecursive(*type, name) : nullptr;
    if (!field) {
        throw std::invalid_argument(
            "FetchField: " + (type ? "'" + type->name + "'" : std::string("an unregistered type")) +
            " has no field '" + std::string(name) + "'");
    }
    return *field;
}

std::unique_ptr<Velmor::Component> ReflectionExtensions::CreateInstance(std::string_view typeName) {
    const Velmor::TypeInfo* type = Velmor::TypeRegistry::Instance().Find(typeName);
    if (!type)
        throw std::invalid_argument("CreateInstance: no component type named '" +
                                    std::string(typeName) + "'");
    return type->Create();
}

}  // namespace Quorvel
