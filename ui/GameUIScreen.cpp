/*
 * Writes the wallet's money and the carried count into their labels whenever an UpdateUISignal
 * arrives. Start subscribes and draws once, UpdateUI reads the current values from the scene, and
 * OnDestroy ends the subscription. No value is cached between redraws, so whoever changes the
 * money or the stack has to dispatch the signal for the change to show.
 */
#include "ui/GameUIScreen.h"

#include <string>

#include "economy/PlayerWalletComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldLabel.h"
#include "framework/signals/UpdateUISignal.h"
#include "player/PeopleProgressBar.h"
#include "player/StackContainer.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(GameUIScreen);

void GameUIScreen::Describe(Velmor::TypeBuilder<GameUIScreen>& t) {
    Quorvel::UIScreen::Describe(t);
    t.Field("_coinsCount", &GameUIScreen::_coinsCount);
}

std::string GameUIScreen::MoneyText(int money) {
    return std::to_string(money);
}

// Two carried with room for five reads "2/5".
std::string GameUIScreen::PeopleText(int count, int capacity) {
    return std::to_string(count) + "/" + std::to_string(capacity);
}

void GameUIScreen::SetCoinsCount(Velmor::Text* label) {
    _coinsCount = Velmor::Ref<Velmor::Text>(label);
}

void GameUIScreen::Start() {
    // The bus outlives this screen when the screen alone is destroyed.
    Velmor::Ref<GameUIScreen> self(this);
    _listener = Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().AddListener([self] {
        if (self)
            self->UpdateUI();
    });
    UpdateUI();
}

void GameUIScreen::OnDestroy() {
    // Zero means Start never subscribed, so there is nothing to remove.
    if (_listener != 0)
        Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().RemoveListener(_listener);
    _listener = 0;
}

void GameUIScreen::UpdateUI() {
    // Hidden ones too: the bar is shown and hidden by the payment flow and
    // must read right the moment it appears.
    constexpr bool kIncludeInactive = true;
    const Velmor::Scene& scene = GetScene();
    // The two halves are independent: without a wallet or coin label the carried count below is
    // still drawn.
    if (const auto* wallet = scene.Find<PlayerWalletComponent>(kIncludeInactive);
        wallet && _coinsCount) {
        _coinsCount->SetText(MoneyText(wallet->GetCurrentMoney()));
    }
    const auto* stack = scene.Find<StackContainer>(kIncludeInactive);
    const auto* bar = scene.Find<PeopleProgressBar>(kIncludeInactive);
    Velmor::GameObject* label = bar ? bar->PeopleText() : nullptr;
    if (!stack || !label)
        return;
    const std::string text = PeopleText(stack->GetCurrentStackCount(), stack->GetStackMaximum());
    // The label may carry a Text, a WorldLabel or both, and each one present gets the same string.
    if (auto* uiText = label->GetComponent<Velmor::Text>())
        uiText->SetText(text);
    if (auto* worldLabel = label->GetComponent<Velmor::WorldLabel>())
        worldLabel->SetText(text);
}

}  // namespace Bellhop
