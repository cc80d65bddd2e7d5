#include "economy/PriceLabel.h"

#include "economy/IStackBuyable.h"
#include "engine/ui/WorldLabel.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(PriceLabel);

void PriceLabel::Describe(Velmor::TypeBuilder<PriceLabel>& t) {
    t.Field("_priced", &PriceLabel::_priced);
}

std::string PriceLabel::Validate(const PriceLabel& label) {
    if (!dynamic_cast<const IStackBuyable*>(label._priced.Get())) {
        return "_priced: point at the component whose price this shows (a LivingRoom or the "
               "HallRoomComponent)";
    }
    if (!label.GetComponent<Velmor::WorldLabel>())
        return "the object has no WorldLabel to show the price on";
    return {};
}

void PriceLabel::Awake() {
    const auto* priced = dynamic_cast<const IStackBuyable*>(_priced.Get());
    auto* label = GetComponent<Velmor::WorldLabel>();
    if (priced && label)
        label->SetText(std::to_string(priced->GetPrice()));
}

}  // namespace Bellhop
