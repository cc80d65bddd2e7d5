#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Bellhop {

class PlayerWalletComponent;

// Shows a price on the WorldLabel of its own object, taken from the component
// it labels, so the text cannot drift from the authored price. `_priced`
// points at something bought with ingots or money through IStackBuyable (a
// LivingRoom, the HallRoomComponent) or with the wallet alone through
// IWalletBuyable (the kitchen, the restroom), or at a worker (IWorker, paid in
// parts). The text is set when the label is created; prices are authored and
// never change during play (a worker's label then shows what is left to pay,
// written by the worker and by WorkersSystem). While the wallet holds the
// price the label is emphasised, so it wins over signs where labels crowd.
// Main thread only.
class PriceLabel final : public Velmor::Component {
public:
    void Awake() override;
    void Update() override;

    static void Describe(Velmor::TypeBuilder<PriceLabel>& t);
    static std::string Validate(const PriceLabel& label);

private:
    Velmor::Ref<Velmor::Component> _priced;
    int _price = -1;
    Velmor::Ref<PlayerWalletComponent> _wallet;
};

}  // namespace Bellhop
