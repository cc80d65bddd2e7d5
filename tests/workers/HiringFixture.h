#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/WorldLabel.h"
#include "framework/StoreKeys.h"
#include "framework/signals/UpdateUISignal.h"
#include "tests/economy/EconomyFixture.h"
#include "workers/IWorker.h"
#include "workers/WorkersSystem.h"

namespace Bellhop::Testing {

// A worker reduced to its hiring half, as each real worker carries it: the
// buy zone on its own object, a price point above it, a price label and a
// buy-point decoration. It records when it was unlocked, counted in wallet
// withdrawals, so a test sees which arrival hired it.
class HiringProbeWorker final : public Velmor::Component, public IWorker {
public:
    std::string id;
    int price = 0;
    Velmor::GameObject* buyPoint = nullptr;
    Velmor::BoxCollider* zone = nullptr;
    Velmor::Transform* pricePoint = nullptr;
    Velmor::WorldLabel* priceText = nullptr;
    const int* withdrawals = nullptr;
    int unlocks = 0;
    int unlockedAtWithdrawal = 0;

    void Start() override {
        Velmor::KeyValueStore& store = GetWorld().Store();
        if (store.HasKey(id)) {
            buyPoint->SetActive(false);
            zone->SetEnabled(false);
        }
        const std::string key = id + Quorvel::kWorkerPriceSuffix;
        if (store.HasKey(key))
            priceText->SetText(std::to_string(store.GetInt(key)));
        else
            store.SetInt(key, price);
    }

    const std::string& GetID() const override { return id; }
    int GetPrice() const override { return price; }
    void Unlock() override {
        ++unlocks;
        unlockedAtWithdrawal = *withdrawals;
        GetWorld().Store().SetInt(id, 1);
        buyPoint->SetActive(false);
        zone->SetEnabled(false);
    }
    Velmor::Transform& GetPricePoint() override { return *pricePoint; }
    Velmor::WorldLabel* GetPriceText() override { return priceText; }
};

// The economy's small hotel after the gold-ingot phase, with WorkersSystem in
// the Game state and probe workers placed by each test before Launch(). The
// flying money template lives in a scene that never runs, as loaded templates
// do. Every wallet withdrawal is recorded as the balance after it.
class HiringTest : public EconomyTest {
protected:
    static constexpr float kItemSeconds =
        WorkersSystem::kItemIntervalSeconds + WorkersSystem::kFlightSeconds;
    // Long enough for a run of 11 items to land.
    static constexpr float kFullRunSeconds = 11 * (WorkersSystem::kItemIntervalSeconds + 0.1f);

    // After the ingot phase, with `money` in the wallet.
    void AfterTheTutorial(int money) {
        store.SetInt(Quorvel::kStackDoneKey, Quorvel::kStackFinished);
        store.SetInt(Quorvel::kMoneyKey, money);
    }
    void BuildHiringHotel() {
        BuildHotel();
        AddWorkersSystem();
    }
    // The next launch over the same store; the test places its workers again.
    void RelaunchHiring() {
        RelaunchHotel();
        AddWorkersSystem();
    }
    void AddWorkersSystem() {
        workers = &GameSystem<WorkersSystem>("WorkersSystem");
        if (!moneyTemplate)
            moneyTemplate = &templates->CreateObject("Money");
        SetAuthoredRef(*workers, "_money", moneyTemplate);
    }

    void LaunchHiring() {
        Launch();
        balances.clear();
        withdrawalCount = 0;
        Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().AddListener([this] {
            const int now = Money();
            if (now < lastBalance)
                balances.push_back(now);
            lastBalance = now;
            withdrawalCount = static_cast<int>(balances.size());
        });
        lastBalance = Money();
    }

    HiringProbeWorker& Worker(const std::string& id, int price, const Velmor::Vector3& position,
                              const Velmor::Vector3& size = {2, 2, 2}) {
        Velmor::GameObject& object = Object(id, position);
        auto& zone = Box(object, size, true);
        Velmor::GameObject& point =
            Object(id + "_PricePoint", position + Velmor::Vector3{0, 2, 0}, &object.GetTransform());
        Velmor::GameObject& label = Object(id + "_Price", position, &object.GetTransform());
        auto& text = label.AddComponent<Velmor::WorldLabel>();
        text.SetText(std::to_string(price));
        auto& worker = object.AddComponent<HiringProbeWorker>();
        worker.id = id;
        worker.price = price;
        worker.buyPoint = &Object(id + "_BuyPoint", position, &object.GetTransform());
        worker.zone = &zone;
        worker.pricePoint = &point.GetTransform();
        worker.priceText = &text;
        worker.withdrawals = &withdrawalCount;
        return worker;
    }

    int Remaining(const HiringProbeWorker& worker) const {
        return store.GetInt(worker.id + Quorvel::kWorkerPriceSuffix);
    }
    bool Hired(const HiringProbeWorker& worker) const { return store.HasKey(worker.id); }
    // Money items flying now.
    int InFlight() { return CountCopies(*moneyTemplate); }
    // The shares paid so far, from the balances recorded after each withdrawal.
    std::vector<int> Shares(int walletBefore) const {
        std::vector<int> shares;
        int before = walletBefore;
        for (int after : balances) {
            shares.push_back(before - after);
            before = after;
        }
        return shares;
    }
    // Steps until `n` shares have been withdrawn (at most a full run).
    void RunUntilWithdrawn(int n) {
        for (int i = 0; i < static_cast<int>(kFullRunSeconds / kStep) && Withdrawn() < n; ++i)
            Steps(1);
        ASSERT_EQ(Withdrawn(), n) << "the run stopped paying early";
    }
    int Withdrawn() const { return withdrawalCount; }
    void Settle() { RunSeconds(kFullRunSeconds); }
    // Steps into `zone`, stays `seconds` and counts the money items launched
    // meanwhile (each flies for a few frames, and the next leaves after it has landed).
    int StayCounting(const Velmor::Component& zone, float seconds) {
        int launches = 0;
        int flying = InFlight();
        avatar->GetTransform().SetPosition(zone.GetTransform().Position());
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            Steps(1);
            const int now = InFlight();
            if (now > flying)
                launches += now - flying;
            flying = now;
            for (const Velmor::WorldHints::Hint& hint : hints.Hints()) {
                if (std::find(hintsSeen.begin(), hintsSeen.end(), hint.text) == hintsSeen.end())
                    hintsSeen.push_back(hint.text);
            }
        }
        return launches;
    }

    // Declared after the world (in the base): freed before it.
    std::unique_ptr<Velmor::Scene> templates = std::make_unique<Velmor::Scene>(world, "Templates");
    WorkersSystem* workers = nullptr;
    Velmor::GameObject* moneyTemplate = nullptr;
    std::vector<int> balances;
    // Every hint text shown while StayCounting stood in a zone.
    std::vector<std::string> hintsSeen;
    int lastBalance = 0;
    int withdrawalCount = 0;
};

}  // namespace Bellhop::Testing
