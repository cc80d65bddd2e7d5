/*
 * Fixes the payload types of the game's signals at compile time and checks delivery through the
 * signal bus at run time. The run-time test uses one signal with an object reference and one with
 * two plain values, and records what the listeners hear in local lists.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "engine/core/Signal.h"
#include "framework/signals/CloseWorkerScreenSignal.h"
#include "framework/signals/GetFirstGuestSignal.h"
#include "framework/signals/GetFirstRoomSignal.h"
#include "framework/signals/HideVacuumCleanerSignal.h"
#include "framework/signals/HotelPartOpenSignal.h"
#include "framework/signals/RoomCleanedSignal.h"
#include "framework/signals/SetNewTrashSignal.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "framework/signals/SpawnGuestSignal.h"
#include "framework/signals/UnlockWorkerSignal.h"
#include "framework/signals/UpdateUISignal.h"
#include "tests/framework/FrameworkFixture.h"

namespace Quorvel::Testing {
namespace {

using RoomRef = Velmor::Ref<Bellhop::LivingRoom>;
// Signal types with different payloads are unrelated classes, so changing a signal's arguments
// stops the build here.
static_assert(std::is_base_of_v<Velmor::Signal<>, UpdateUISignal>);
static_assert(std::is_base_of_v<Velmor::Signal<>, SpawnGuestSignal>);
static_assert(std::is_base_of_v<Velmor::Signal<>, GetFirstGuestSignal>);
static_assert(std::is_base_of_v<Velmor::Signal<>, UnlockWorkerSignal>);
static_assert(std::is_base_of_v<Velmor::Signal<>, CloseWorkerScreenSignal>);
static_assert(std::is_base_of_v<Velmor::Signal<>, HideVacuumCleanerSignal>);
static_assert(std::is_base_of_v<Velmor::Signal<RoomRef>, GetFirstRoomSignal>);
static_assert(std::is_base_of_v<Velmor::Signal<RoomRef>, RoomCleanedSignal>);
static_assert(std::is_base_of_v<Velmor::Signal<RoomRef>, SetNewTrashSignal>);
static_assert(std::is_base_of_v<Velmor::Signal<std::int32_t, bool>, HotelPartOpenSignal>);
static_assert(
    std::is_base_of_v<Velmor::Signal<Velmor::Ref<Velmor::GameObject>>, SetPointerTargetSignal>);

using SignalsTest = FrameworkTest;

TEST_F(SignalsTest, ListenersGetThePayloadInTheOrderTheyWereAdded) {
    Velmor::GameObject& storeroom = scene().CreateObject("Storeroom");
    std::vector<std::string> heard;
    // Held by reference: the listeners have to be added to the bus's own signal, which the second
    // Get below must find again.
    auto& pointer = Velmor::SignalBus::Get<SetPointerTargetSignal>();
    pointer.Dispatch(
        Velmor::Ref<Velmor::GameObject>(&storeroom));  // nobody listens yet: nothing happens
    pointer.AddListener([&](Velmor::Ref<Velmor::GameObject> target) {
        heard.push_back(target ? target->Name() : "hide");
    });
    pointer.AddListener([&](Velmor::Ref<Velmor::GameObject>) { heard.push_back("second"); });
    pointer.Dispatch(Velmor::Ref<Velmor::GameObject>(&storeroom));
    // An empty reference is a valid payload, heard as "hide". Two dispatches to two listeners give
    // four entries, with both listeners served before the next dispatch.
    Velmor::SignalBus::Get<SetPointerTargetSignal>().Dispatch({});
    EXPECT_EQ(heard, (std::vector<std::string>{"Storeroom", "second", "hide", "second"}));

    std::vector<std::pair<int, bool>> parts;
    Velmor::SignalBus::Get<HotelPartOpenSignal>().AddListener(
        [&](std::int32_t part, bool atStart) { parts.emplace_back(part, atStart); });
    // Two different types, so a swapped or dropped argument would show in the recorded pair {1,
    // false}.
    Velmor::SignalBus::Get<HotelPartOpenSignal>().Dispatch(1, false);
    EXPECT_EQ(parts, (std::vector<std::pair<int, bool>>{{1, false}}));
}

}  // namespace
}  // namespace Quorvel::Testing
