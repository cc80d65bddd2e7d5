#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Velmor {

class Component;
class GameObject;

// What an authored field holds. Quaternion fields are authored as Euler degrees.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Rotation,
    Enum,
    ObjectRef,
    ComponentRef,
    Array
};

// Operations on one C++ field type, found through FieldTypeOf<M>().
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string typeName;                // for messages: "float", "Ref<GameObject>", "array of int"
    const FieldType* element = nullptr;  // arrays
    std::vector<std::pair<std::string, int>> enumNames;  // enums: authored names, may be empty
    void (*copy)(void* dst, const void* src) = nullptr;
    // Refs: read the target, or assign one (false when the target has the wrong type).
    Object* (*getRef)(const void* field) = nullptr;
    bool (*assignRef)(void* field, Object* target) = nullptr;
    // Enums: stores one of the enum's values given as an integer.
    void (*assignEnum)(void* field, long long value) = nullptr;
    // Arrays.
    size_t (*size)(const void* field) = nullptr;
    void (*resize)(void* field, size_t n) = nullptr;
    void* (*at)(void* field, size_t i) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Component&)> access;
};

// One registered component type: its name in scene files, a factory, its
// authored fields (base classes' first) and, for game systems, the phases it
// overrides (a bit mask the framework defines).
struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::uint32_t phases = 0;
    // The engine's frame steps the type overrides (FramePhaseBits).
    std::uint8_t framePhases = FramePhaseBits::kAll;
    // Fields a framework fills at run time rather than a loader (the game
    // framework's injection). `assign` is handed a value whose type the
    // framework defines and returns whether the field took it.
    struct InjectedField {
        std::string name;
        std::function<bool(Component&, const void* value)> assign;
    };
    std::vector<InjectedField> injected;
    // Checks a component's authored values once a loader has filled every object
    // and field of the file, before anything is awoken. Returns "" when they are
    // sound, else what is wrong (naming the field). Set from a static
    // `std::string Validate(const T&)` of the type; empty when it has none.
    std::function<std::string(const Component&)> validate;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // Creates a component of this type with its defaults.
    std::unique_ptr<Component> Create() const;
};

// Process-wide table of component types, filled by static registrars before
// main() and read-only afterwards.
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    // Throws std::logic_error on a second type with the same name.
    TypeInfo& Add(TypeInfo info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& All() const { return _types; }

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
};

// The registered name of a C++ type, or the compiler's name for an unregistered one (messages).
std::string TypeNameOf(const std::type_info& type);

// Optional authored names of an enum's values: specialise to list them.
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, int>> Get() { return {}; }
};

template <class M>
struct FieldTraits;  // defined below for every supported field type

template <class M>
const FieldType& FieldTypeOf() {
    static const FieldType type = FieldTraits<M>::Make();
    return type;
}

namespace detail {
template <class M>
void CopyValue(void* dst, const void* src) {
    *static_cast<M*>(dst) = *static_cast<const M*>(src);
}
template <class M>
FieldType Plain(FieldKind kind, std::string name) {
    FieldType t;
    t.kind = kind;
    t.typeName = std::move(name);
    t.copy = &CopyValue<M>;
    return t;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static FieldType Make() { return detail::Plain<bool>(FieldKind::Bool, "bool"); }
};
template <>
struct FieldTraits<int> {
    static FieldType Make() { return detail::Plain<int>(FieldKind::Int, "int"); }
};
template <>
struct FieldTraits<float> {
    static FieldType Make() { return detail::Plain<float>(FieldKind::Float, "float"); }
};
template <>
struct FieldTraits<std::string> {
    static FieldType Make() { return detail::Plain<std::string>(FieldKind::String, "string"); }
};
template <>
struct FieldTraits<Vector2> {
    static FieldType Make() { return detail::Plain<Vector2>(FieldKind::Vec2, "vector2"); }
};
template <>
struct FieldTraits<Vector3> {
    static FieldType Make() { return detail::Plain<Vector3>(FieldKind::Vec3, "vector3"); }
};
template <>
struct FieldTraits<Vector4> {
    static FieldType Make() { return detail::Plain<Vector4>(FieldKind::Vec4, "vector4"); }
};
template <>
struct FieldTraits<Quaternion> {
    static FieldType Make() { return detail::Plain<Quaternion>(FieldKind::Rotation, "rotation"); }
};

template <class M>
requires std::is_enum_v<M>
struct FieldTraits<M> {
    static FieldType Make() {
        FieldType t = detail::Plain<M>(FieldKind::Enum, "enum");
        t.enumNames = EnumNames<M>::Get();
        t.assignEnum = [](void* f, long long value) {
            *static_cast<M*>(f) = static_cast<M>(value);
        };
        return t;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType Make() {
        FieldType t = detail::Plain<Ref<T>>(
            std::is_same_v<T, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef,
            "reference");
        t.getRef = [](const void* f) -> Object* { return static_cast<const Ref<T>*>(f)->Get(); };
        t.assignRef = [](void* f, Object* target) {
            auto& ref = *static_cast<Ref<T>*>(f);
            if (!target) {
                ref.Reset();
                return true;
            }
            T* typed = dynamic_cast<T*>(target);
            if (!typed)
                return false;
            ref = Ref<T>(typed);
            return true;
        };
        return t;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static FieldType Make() {
        FieldType t = detail::Plain<std::vector<E>>(FieldKind::Array,
                                                    "array of " + FieldTypeOf<E>().typeName);
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* f) { return static_cast<const std::vector<E>*>(f)->size(); };
        t.resize = [](void* f, size_t n) { static_cast<std::vector<E>*>(f)->resize(n); };
        t.at = [](void* f, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(f))[i]; };
        return t;
    }
};

// Collects a type's fields. Use it in a static `Describe(TypeBuilder<T>&)` of
// the component (it has access to private fields) and call the base's first.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class C, class M>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
        _info.fields.push_back(
            FieldInfo{std::move(name), &FieldTypeOf<M>(),
                      [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }
    TypeInfo& Info() { return _info; }

private:
    TypeInfo& _info;
};

template <class T>
struct Registrar {
    // The entry this registrar added, for layers that extend it.
    TypeInfo* registered = nullptr;

    explicit Registrar(const char* name, std::uint32_t phases = 0) {
        TypeInfo info;
        info.name = name;
        info.type = std::type_index(typeid(T));
        if constexpr (!std::is_abstract_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        info.phases = phases;
        info.framePhases = FramePhasesOf<T>();
        TypeInfo& added = TypeRegistry::Instance().Add(std::move(info));
        registered = &added;
        TypeBuilder<T> builder(added);
        if constexpr (requires { T::Describe(builder); })
            T::Describe(builder);
        if constexpr (requires(const T& c) {
                          { T::Validate(c) } -> std::convertible_to<std::string>;
                      }) {
            added.validate = [](const Component& c) -> std::string {
                return T::Validate(static_cast<const T&>(c));
            };
        }
    }
};

}  // namespace Velmor

#define VELMOR_CAT_INNER(a, b) a##b
#define VELMOR_CAT(a, b) VELMOR_CAT_INNER(a, b)
// Registers a component type under its C++ name (put it in the type's .cpp).
#define VELMOR_REGISTER_COMPONENT(T) \
    static const ::Velmor::Registrar<T> VELMOR_CAT(gVelmorRegistrar_, __COUNTER__)(#T)
