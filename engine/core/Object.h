#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Velmor {

// Shared with every weak handle; cleared when the object is freed.
struct LifeToken {
    bool alive = true;
};

// True when the token's object is still allocated. A Ref keeps the token itself
// alive after its object is freed, so an unexpired weak_ptr proves nothing.
inline bool IsAlive(const std::weak_ptr<LifeToken>& token) {
    const std::shared_ptr<LifeToken> t = token.lock();
    return t && t->alive;
}

// Base of everything the scene owns (game objects and components). Copying an
// Object gives the copy its own identity: handles to the original never see it.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    std::uint64_t InstanceId() const { return _instanceId; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

private:
    std::shared_ptr<LifeToken> _token;
    std::uint64_t _instanceId;
};

// Weak handle to a scene object or component: reads as none once its target has
// been freed (the end of the frame in which it was destroyed). Hold these across
// frames and re-check after every wait; never hold raw pointers across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target)
            _token = static_cast<const Object*>(target)->Token();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return _token && _token->alive ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _token.reset();
        _ptr = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::shared_ptr<LifeToken> _token;
    T* _ptr = nullptr;
};

}  // namespace Velmor
