#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/UIScreen.h"

namespace Velmor {
class Button;
class Text;
}  // namespace Velmor

namespace Bellhop {

// The worker purchase screen: which worker is on offer (`_label`), its price,
// the wallet's money, a buy button that dispatches UnlockWorkerSignal and an
// exit button back to the Game state. It takes its panel from its first child.
// The screen is ready but nothing in play opens it: whoever offers it fills the
// labels and shows or hides the buy button. A missing label or button leaves
// that part as authored. Main thread only.
class WorkersUIScreen final : public Quorvel::UIScreen {
public:
    WorkersUIScreen();

    void Subscribe() override;

    // `_label` shows `label`; `_wallet` the money in the wallet now.
    void ChangeLabel(const std::string& label);
    void ChangePrice(int price);
    void EnableBuyButton();
    void DisableBuyButton();

    static void Describe(Velmor::TypeBuilder<WorkersUIScreen>& t);

private:
    Velmor::Ref<Velmor::Button> _buyButton;
    Velmor::Ref<Velmor::Text> _price;
    Velmor::Ref<Velmor::Text> _label;
    Velmor::Ref<Velmor::Button> _exitButton;
    Velmor::Ref<Velmor::Text> _wallet;
};

}  // namespace Bellhop
