#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Bellhop {

// Counter of the guests the avatar carries; sits on the avatar's carry point,
// whose transform is where collected guests are stacked. Both numbers live in
// the world's key-value store, not in fields:
//   "StackCount"   guests carried now, 0 … "StackMaximum"; 0 at every scene start;
//   "StackMaximum" how many may be carried: 1 on a first launch, raised as hotel
//                  parts open (written directly by the hotel-parts system).
// A missing key reads as 0. Every change of the count dispatches
// UpdateUISignal; refused changes dispatch nothing. One per scene; others find
// it by a scene-wide lookup. Main thread only.
class StackContainer : public Velmor::Component {
public:
    static constexpr int kFirstLaunchMaximum = 1;

    int GetStackMaximum() const;
    int GetCurrentStackCount() const;
    // One more guest, unless the count is already at (or above) the maximum.
    void AddStackCount();
    bool IsMaximum() const;
    // One guest fewer, unless the count is already 0.
    void DecreaseStackCount();

    // Unless the avatar already carries a guest (a copy made mid-game), sets a
    // first launch's maximum and empties the stack.
    void Awake() override;
};

}  // namespace Bellhop
