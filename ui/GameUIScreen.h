#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/UIScreen.h"

namespace Velmor {
class Text;
}

namespace Bellhop {

// The in-game HUD: the money in the wallet (`_coinsCount`, a text beside the
// authored coin icon) and the carried count "count/capacity" on the
// PeopleProgressBar's PeopleText label that travels with the avatar. It
// redraws on every UpdateUISignal (and once before its first frame) and never
// polls; the wallet, the carried stack and the bar are looked up in the scene
// at each redraw, and a missing one leaves its number as it was.
class GameUIScreen final : public Quorvel::UIScreen {
public:
    void UpdateUI();

    // What the HUD shows now.
    static std::string MoneyText(int money);
    static std::string PeopleText(int count, int capacity);

    void SetCoinsCount(Velmor::Text* label);

    void Start() override;
    void OnDestroy() override;

    static void Describe(Velmor::TypeBuilder<GameUIScreen>& t);

private:
    Velmor::Ref<Velmor::Text> _coinsCount;
    std::uint64_t _listener = 0;
};

}  // namespace Bellhop
