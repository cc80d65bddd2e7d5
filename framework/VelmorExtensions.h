#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Quorvel {

// Scene lookups and small engine helpers. Lookups search the current world's
// scene for components on active objects, in creation order.
class VelmorExtensions {
public:
    // Sets `field` to the first active T of the scene (none when there is none).
    template <class T>
    static void FindOnScene(Velmor::Ref<T>& field) {
        field = Velmor::Ref<T>(Velmor::World::Current().GetScene().template Find<T>());
    }
    // The same for an authored reference field named `fieldName` of
    // `component`'s registered type, whatever the field's type. Throws
    // std::invalid_argument when the type has no such reference field.
    static void FindOnScene(Velmor::Component& component, std::string_view fieldName);

    // `field` when it is set, else the first active T of the scene.
    template <class T>
    static T* FindOrUse(const Velmor::Ref<T>& field) {
        if (T* set = field.Get())
            return set;
        return Velmor::World::Current().GetScene().template Find<T>();
    }

    // An enumerator's authored name (Velmor::EnumNames), or its number.
    template <class E>
    requires std::is_enum_v<E>
    static std::string GetName(E value) {
        const auto number = static_cast<long long>(value);
        for (const auto& [name, n] : Velmor::EnumNames<E>::Get()) {
            if (n == number)
                return name;
        }
        return std::to_string(number);
    }
    template <class E>
    requires std::is_enum_v<E>
    static std::vector<std::string> GetNames(const std::vector<E>& values) {
        std::vector<std::string> names;
        names.reserve(values.size());
        for (E value : values)
            names.push_back(GetName(value));
        return names;
    }

    // Uniform in [minmax.x, minmax.y], both ends included (the world's generator).
    static float FromMinMax(const Velmor::Vector2& minmax);
};

}  // namespace Quorvel
