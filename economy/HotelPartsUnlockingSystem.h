#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

class PartToUnlock;

// Opens hotel parts on HotelPartOpenSignal (sent after the third and seventh
// room bought, or by the developer shortcuts), remembers them under "PART_"+i
// and re-opens the stored ones at start, then lets RoomBuyingSystem re-open
// their owned rooms. Opening part 0 sets the carry limit ("StackMaximum") to 3,
// part 1 to 5. Needs a RoomBuyingSystem in the scene.
class HotelPartsUnlockingSystem : public Quorvel::GameSystem {
public:
    static constexpr int kFirstPartStackMaximum = 3;
    static constexpr int kSecondPartStackMaximum = 5;

    void OnInit() override;

    // Re-opens, without effects, every part stored as open.
    void InitParts();
    // Opens part `i` (the index in `_partsToUnlock`): content shown, its rooms
    // closed to guests until bought, hidden objects hidden, confetti unless
    // `startUnlock`, carry limit raised, HUD redrawn, "PART_"+i stored. An
    // index without a part is logged and ignored.
    void UnlockPart(std::int32_t i, bool startUnlock);

    static std::string PartKey(std::int32_t i);
    const std::vector<Velmor::Ref<PartToUnlock>>& PartsToUnlock() const { return _partsToUnlock; }

    static void Describe(Velmor::TypeBuilder<HotelPartsUnlockingSystem>& t);

private:
    std::vector<Velmor::Ref<PartToUnlock>> _partsToUnlock;
    Velmor::Ref<Velmor::GameObject> _confetti;
};

}  // namespace Bellhop
