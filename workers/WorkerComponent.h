#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/ui/WorldLabel.h"
#include "workers/IWorker.h"

namespace Velmor {
class GameObject;
}  // namespace Velmor

namespace Bellhop {

// The hiring half of a worker (the host, the waiter, the cleaner), the
// component on the worker's own object. Until hired the worker stands at home
// with its buy zone (`_collider`, a trigger on its own object) enabled and its
// buy point shown; WorkersSystem pays into it. Hired means the key GetID() is
// in the store; the worker's routines test it on every period, so hiring needs
// no notice. Authored fields are read, never written. Main thread only.
class WorkerComponent : public Velmor::Component, public IWorker {
public:
    const std::string& GetID() const override { return _id; }
    int GetPrice() const override { return _price; }
    // Sends HireEvent() when the key is not stored yet, stores it and hides
    // the buy point and zone.
    void Unlock() override;
    // `_pricePoint`, or the worker's own transform when none was authored.
    Velmor::Transform& GetPricePoint() override;
    Velmor::WorldLabel* GetPriceText() override;

    bool IsHired() const;
    // The store key of what is left to pay: GetID() + "Price".
    std::string PriceKey() const;

protected:
    // The analytics event of the first hire.
    virtual std::string_view HireEvent() const = 0;

    // The start-up steps of the hiring half: a hired worker hides its buy
    // point and zone; the label shows the stored remaining price, or, on the
    // first start, the full price is stored as what is left to pay and the
    // label keeps its text.
    void StartHiring();

    template <class T>
    static void DescribeHiring(Velmor::TypeBuilder<T>& t) {
        t.Field("_id", &WorkerComponent::_id)
            .Field("_price", &WorkerComponent::_price)
            .Field("_buyPoint", &WorkerComponent::_buyPoint)
            .Field("_collider", &WorkerComponent::_collider)
            .Field("_pricePoint", &WorkerComponent::_pricePoint)
            .Field("_priceText", &WorkerComponent::_priceText);
    }
    // What is wrong with the hiring fields ("" when sound).
    static std::string ValidateHiring(const WorkerComponent& worker);

private:
    void HideBuyZone();

    std::string _id;
    int _price = 0;
    Velmor::Ref<Velmor::GameObject> _buyPoint;
    Velmor::Ref<Velmor::Collider> _collider;
    Velmor::Ref<Velmor::GameObject> _pricePoint;
    Velmor::Ref<Velmor::WorldLabel> _priceText;
};

}  // namespace Bellhop
