#pragma once

#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"
#include "framework/Injection.h"
#include "framework/UIScreen.h"

namespace Quorvel {

// Base of a system that owns a screen of type T: `screen` is filled by the
// injection at start-up (the UIManager put the registered screen of that type
// in the injection list), before OnGameStart. None when the scene holds no
// active screen of type T. A derived system's Describe calls
// GameSystemWithScreen<T>::Describe(t) first.
template <class T>
class GameSystemWithScreen : public GameSystem {
    static_assert(std::is_base_of_v<UIScreen, T>, "GameSystemWithScreen takes a screen type");

public:
    template <class B>
    static void Describe(Velmor::TypeBuilder<B>& t) {
        GameSystem::Describe(t);
        InjectField(t, "screen", &GameSystemWithScreen::screen);
    }

protected:
    GameSystemWithScreen() = default;

    Velmor::Ref<T> screen;
};

}  // namespace Quorvel
