#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// The tutorial's pile of gold ingots. Its trigger volume (on its own object)
// starts the pick-up; `_moneyPacks` are the ingots in pick-up order, usually
// its children. It does nothing by itself; MoneyStackingSystem moves the
// ingots. Main thread only.
class MoneyStackComponent : public Velmor::Component {
public:
    const std::vector<Velmor::Ref<Velmor::GameObject>>& MoneyPacks() const { return _moneyPacks; }

    static void Describe(Velmor::TypeBuilder<MoneyStackComponent>& t);
    static std::string Validate(const MoneyStackComponent& stack);

private:
    std::vector<Velmor::Ref<Velmor::GameObject>> _moneyPacks;
};

}  // namespace Bellhop
