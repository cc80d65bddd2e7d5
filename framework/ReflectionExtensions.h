#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Quorvel {

// Look-ups of a component type's authored fields through the type registry
// (the fields a type lists in its Describe, its bases' included). There is no
// run-time reflection beyond that: no properties, methods or static fields.
class ReflectionExtensions {
public:
    // The field `name` of `type`, the type's own declaration before a base's;
    // nullptr when neither declares it, and always for static fields.
    static const Velmor::FieldInfo* GetFieldRecursive(const Velmor::TypeInfo& type,
                                                      std::string_view name, bool isStatic = false);

    // The authored field `name` of `component` as an M. Throws
    // std::invalid_argument when its type has no such field or the field is
    // not an M.
    template <class M>
    static M& FetchField(Velmor::Component& component, std::string_view name) {
        const Velmor::FieldInfo& field = RequireField(component, name);
        if (field.type != &Velmor::FieldTypeOf<M>()) {
            throw std::invalid_argument("FetchField: '" + std::string(name) + "' holds a " +
                                        field.type->typeName + ", not the type asked for");
        }
        return *static_cast<M*>(field.access(component));
    }

    // A new component of the registered type named `typeName`, with its
    // defaults. Throws std::invalid_argument for an unknown type and
    // std::logic_error for an abstract one.
    static std::unique_ptr<Velmor::Component> CreateInstance(std::string_view typeName);

private:
    static const Velmor::FieldInfo& RequireField(const Velmor::Component& component,
                                                 std::string_view name);
};

}  // namespace Quorvel
