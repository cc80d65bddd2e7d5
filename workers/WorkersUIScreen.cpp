/*
 * Shows a worker offer and turns button clicks into a signal or a state change. It makes no
 * purchase itself: the buy click dispatches UnlockWorkerSignal, which WorkersSystem handles with
 * its own worker and wallet checks, and the texts come from whoever calls the setters.
 */
#include "workers/WorkersUIScreen.h"

#include "economy/PlayerWalletComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "framework/signals/UnlockWorkerSignal.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(WorkersUIScreen);

void WorkersUIScreen::Describe(Velmor::TypeBuilder<WorkersUIScreen>& t) {
    Quorvel::UIScreen::Describe(t);
    t.Field("_buyButton", &WorkersUIScreen::_buyButton)
        .Field("_price", &WorkersUIScreen::_price)
        .Field("_label", &WorkersUIScreen::_label)
        .Field("_exitButton", &WorkersUIScreen::_exitButton)
        .Field("_wallet", &WorkersUIScreen::_wallet);
}

WorkersUIScreen::WorkersUIScreen() {
    SetGetScreenFromChild(true);
}

// The click handlers capture nothing, so they do not depend on this screen.
void WorkersUIScreen::Subscribe() {
    if (_exitButton) {
        _exitButton->OnClick().AddListener(
            [] { Quorvel::Bootstrap::ChangeGameState(Quorvel::GameStateID::Game); });
    }
    if (_buyButton) {
        _buyButton->OnClick().AddListener(
            [] { Velmor::SignalBus::Get<Quorvel::UnlockWorkerSignal>().Dispatch(); });
    }
}

// Also the only place that refreshes the money text, so call it again after the wallet changes;
// without a wallet component it shows 0.
void WorkersUIScreen::ChangeLabel(const std::string& label) {
    if (_wallet) {
        const auto* wallet = GetScene().Find<PlayerWalletComponent>(true);
        _wallet->SetText(std::to_string(wallet ? wallet->GetCurrentMoney() : 0));
    }
    if (_label)
        _label->SetText(label);
}

// Display only: BuyWorker charges the worker's own GetPrice, whatever is shown here.
void WorkersUIScreen::ChangePrice(int price) {
    if (_price)
        _price->SetText(std::to_string(price));
}

void WorkersUIScreen::EnableBuyButton() {
    if (_buyButton)
        _buyButton->GetGameObject().SetActive(true);
}

void WorkersUIScreen::DisableBuyButton() {
    if (_buyButton)
        _buyButton->GetGameObject().SetActive(false);
}

}  // namespace Bellhop
