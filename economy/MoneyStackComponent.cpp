/*
 * Exposes the pile's ingot list to the scene description and checks it: the first empty entry
 * yields a message, while a list without entries passes.
 */
#include "economy/MoneyStackComponent.h"

#include "engine/core/GameObject.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(MoneyStackComponent);

void MoneyStackComponent::Describe(Velmor::TypeBuilder<MoneyStackComponent>& t) {
    t.Field("_moneyPacks", &MoneyStackComponent::_moneyPacks);
}

std::string MoneyStackComponent::Validate(const MoneyStackComponent& stack) {
    for (const auto& pack : stack._moneyPacks) {
        if (!pack)
            return "_moneyPacks holds an empty entry: point each at an ingot object";
    }
    return {};
}

}  // namespace Bellhop
