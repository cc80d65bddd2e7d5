#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Bellhop {

// One trash piece of a trashed room (its object also has a collision shape).
// Once a vacuum cleaner has started to suck it in it is inactive, so the
// second cleaner touching it in the same frame leaves it alone.
class TrashComponent final : public Velmor::Component {
public:
    bool IsInactive() const { return _isInactive; }
    void SetIsInactive(bool inactive) { _isInactive = inactive; }

    static void Describe(Velmor::TypeBuilder<TrashComponent>& t);

private:
    bool _isInactive = false;
};

}  // namespace Bellhop
