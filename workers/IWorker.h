#pragma once

#include <string>

namespace Velmor {
class Transform;
class WorldLabel;
}  // namespace Velmor

namespace Bellhop {

// A worker the avatar hires by standing in its buy zone (the trigger on the
// worker's own object): the host, the waiter and the cleaner. WorkersSystem
// runs the payment through this; each worker keeps its remaining price in the
// store under GetID() + "Price" and its hire under GetID().
class IWorker {
public:
    virtual ~IWorker() = default;
    // The worker's store key; present once hired.
    virtual const std::string& GetID() const = 0;
    // The full authored price, not what is left to pay.
    virtual int GetPrice() const = 0;
    // Marks the worker hired: stores the key, hides the buy zone, and sends the
    // worker's analytics event the first time only.
    virtual void Unlock() = 0;
    // Where flying money lands.
    virtual Velmor::Transform& GetPricePoint() = 0;
    // The label showing the remaining price; null when the scene authored none.
    virtual Velmor::WorldLabel* GetPriceText() = 0;
};

}  // namespace Bellhop
