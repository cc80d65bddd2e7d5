#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Quorvel {

// One entry of Bootstrap's injection list: a shared record (PlayerData,
// GameData) or a scene object or component (the config, UI screens). A record
// fits a field of exactly its type; a scene object fits a field whose type it
// is, derives from or implements. Copies share the record.
class Injection {
public:
    // An empty entry; injecting it fails.
    Injection() = default;

    // `record` is matched by the static type R: pass it as its exact type.
    template <class R>
    static Injection Record(std::shared_ptr<R> record) {
        Injection item;
        item._type = std::type_index(typeid(R));
        item._record = std::move(record);
        return item;
    }
    // Empty when `object` is nullptr or, later, once it has been destroyed.
    static Injection SceneObject(Velmor::Object* object);

    bool IsEmpty() const;
    bool IsSceneObject() const { return _isSceneObject; }
    // The exact type of what it holds; void when empty.
    std::type_index Type() const;

    // The record if it is exactly an R, else nullptr.
    template <class R>
    std::shared_ptr<R> AsRecord() const {
        if (_isSceneObject || !_record || _type != std::type_index(typeid(R)))
            return nullptr;
        return std::static_pointer_cast<R>(_record);
    }
    // The scene object as a T if it is one, else nullptr.
    template <class T>
    T* AsObject() const {
        return _isSceneObject ? dynamic_cast<T*>(_object.Get()) : nullptr;
    }

private:
    std::shared_ptr<void> _record;
    std::type_index _type = std::type_index(typeid(void));
    Velmor::Ref<Velmor::Object> _object;
    bool _isSceneObject = false;
};

// How a field type takes an injection: std::shared_ptr<R> takes a record of
// exactly type R; Velmor::Ref<T> takes a scene object that is a T.
template <class M>
struct InjectionTarget;

template <class R>
struct InjectionTarget<std::shared_ptr<R>> {
    static bool Assign(std::shared_ptr<R>& field, const Injection& item) {
        std::shared_ptr<R> record = item.AsRecord<R>();
        if (!record)
            return false;
        field = std::move(record);
        return true;
    }
};

template <class T>
struct InjectionTarget<Velmor::Ref<T>> {
    static bool Assign(Velmor::Ref<T>& field, const Injection& item) {
        T* object = item.AsObject<T>();
        if (!object)
            return false;
        field = Velmor::Ref<T>(object);
        return true;
    }
};

// Registers `member` as a field the injection fills. Call it from the type's
// static Describe, base classes' first, like authored fields:
//   InjectField(t, "screen", &MySystem::screen);
// Every injection that fits is stored in turn, so the last fit in the
// injection list stays.
template <class B, class C, class M>
requires std::is_base_of_v<C, B>
void InjectField(Velmor::TypeBuilder<B>& builder, std::string name, M C::*member) {
    builder.Info().injected.push_back(Velmor::TypeInfo::InjectedField{
        std::move(name), [member](Velmor::Component& component, const void* value) {
            return InjectionTarget<M>::Assign(static_cast<B&>(component).*member,
                                              *static_cast<const Injection*>(value));
        }});
}

}  // namespace Quorvel
