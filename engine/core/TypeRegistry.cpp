/*
 * Holds the lookups and the factory call behind the component type table. Registrars pass each
 * type to Add and go on filling its fields and validator through the entry it returns; loaders and
 * messages then search by name or C++ type with a linear walk.
 */
#include "engine/core/TypeRegistry.h"

#include <stdexcept>

#include "engine/core/Component.h"

namespace Velmor {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName)
            return &f;
    }
    return nullptr;
}

std::unique_ptr<Component> TypeInfo::Create() const {
    if (!create)
        throw std::logic_error("component type '" + name + "' is abstract and cannot be created");
    return create();
}

std::string TypeNameOf(const std::type_info& type) {
    const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(type));
    return info ? info->name : type.name();
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call, so a registrar in another source file can add its type whatever
    // order static initialisation runs in.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    if (Find(info.name))
        throw std::logic_error("component type '" + info.name + "' registered twice");
    // Each entry has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    _types.push_back(std::make_unique<TypeInfo>(std::move(info)));
    return *_types.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& t : _types) {
        if (t->name == name)
            return t.get();
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (const auto& t : _types) {
        if (t->type == type)
            return t.get();
    }
    return nullptr;
}

}  // namespace Velmor
