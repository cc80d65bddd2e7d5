/*
 * Reads a component's price once in Awake, writes it on the label, and from then on only compares
 * it with the wallet each frame. PriceOf hides which of three interfaces supplies the price, and
 * its -1 marks a label with nothing to show, which Awake and Update then leave alone.
 */
#include "economy/PriceLabel.h"

#include "economy/IStackBuyable.h"
#include "economy/IWalletBuyable.h"
#include "economy/PlayerWalletComponent.h"
#include "engine/core/Scene.h"
#include "engine/ui/WorldLabel.h"
#include "workers/IWorker.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(PriceLabel);

namespace {

// The price of what `priced` sells, or -1 when it sells nothing.
int PriceOf(const Velmor::Component* priced) {
    if (const auto* ingots = dynamic_cast<const IStackBuyable*>(priced))
        return ingots->GetPrice();
    if (const auto* wallet = dynamic_cast<const IWalletBuyable*>(priced))
        return wallet->GetPrice();
    if (const auto* worker = dynamic_cast<const IWorker*>(priced))
        return worker->GetPrice();
    return -1;
}

}  // namespace

void PriceLabel::Describe(Velmor::TypeBuilder<PriceLabel>& t) {
    t.Field("_priced", &PriceLabel::_priced);
}

std::string PriceLabel::Validate(const PriceLabel& label) {
    // Catches an unset `_priced` too, since the casts of a null pointer fail and PriceOf returns
    // -1.
    if (PriceOf(label._priced.Get()) < 0) {
        return "_priced: point at the component whose price this shows (a LivingRoom, the "
               "HallRoomComponent, the KitchenRoomComponent, the RestroomComponent or a worker)";
    }
    if (!label.GetComponent<Velmor::WorldLabel>())
        return "the object has no WorldLabel to show the price on";
    return {};
}

void PriceLabel::Awake() {
    _price = PriceOf(_priced.Get());
    auto* label = GetComponent<Velmor::WorldLabel>();
    if (_price >= 0 && label)
        label->SetText(std::to_string(_price));
}

void PriceLabel::Update() {
    auto* label = GetComponent<Velmor::WorldLabel>();
    if (!label || _price < 0)
        return;
    // The scene is searched only while the Ref is empty, which avoids a lookup every frame once a
    // wallet has been found.
    if (!_wallet)
        _wallet = Velmor::Ref<PlayerWalletComponent>(GetScene().Find<PlayerWalletComponent>());
    // The exact price is enough for emphasis; without a wallet the label stays plain.
    label->SetEmphasised(_wallet && _wallet->GetCurrentMoney() >= _price);
}

}  // namespace Bellhop
