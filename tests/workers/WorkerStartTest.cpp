#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/platform/MemoryAnalyticsSink.h"
#include "tests/workers/WorkersHotelFixture.h"

namespace Bellhop::Testing {
namespace {

// The hiring half each worker carries: what a start shows and stores, and
// what a hire (through the payment in its buy zone) sends, stores and hides.
class WorkerStartTest : public WorkersHotelTest {
protected:
    std::vector<WorkerComponent*> Workers() { return {&Host(), &Waiter(), &Cleaner()}; }
    static bool ZoneOpen(WorkerComponent& worker) {
        auto* zone = worker.GetComponent<Velmor::Collider>();
        return worker.GetGameObject()
                   .GetTransform()
                   .Find("BuyPoint")
                   ->GetGameObject()
                   .ActiveSelf() &&
               zone && zone->Enabled();
    }
    int Count(const std::string& event) {
        const std::vector<std::string> names = world.GetPlatform().AnalyticsRecorder()->Names();
        return static_cast<int>(std::count(names.begin(), names.end(), event));
    }
};

TEST_F(WorkerStartTest, AFirstStartStoresTheFullPriceAndARestartShowsWhatIsLeft) {
    Prepare(1);
    Launch();
    for (WorkerComponent* worker : Workers()) {
        EXPECT_EQ(store.GetInt(worker->PriceKey()), worker->GetPrice()) << worker->GetID();
        EXPECT_EQ(worker->GetPriceText()->GetText(), std::to_string(worker->GetPrice()))
            << "the label shows the authored price";
        EXPECT_TRUE(ZoneOpen(*worker)) << worker->GetID();
        EXPECT_FALSE(worker->IsHired());
    }
    EXPECT_EQ(Host().GetPrice(), 300);
    EXPECT_EQ(Waiter().GetPrice(), 400);
    EXPECT_EQ(Cleaner().GetPrice(), 500);

    // Part of each price paid in that run; the next launch shows the rest.
    store.SetInt("HostWorkerPrice", 123);
    store.SetInt("WaiterWorkerPrice", 7);
    store.SetInt("CleanerWorkerPrice", 500);
    Launch();
    EXPECT_EQ(Host().GetPriceText()->GetText(), "123");
    EXPECT_EQ(Waiter().GetPriceText()->GetText(), "7");
    EXPECT_EQ(Cleaner().GetPriceText()->GetText(), "500");
    EXPECT_EQ(store.GetInt("HostWorkerPrice"), 123) << "a start never reseeds what is left";
}

TEST_F(WorkerStartTest, EachHireIsSentOnceAcrossAHireAndARelaunch) {
    Prepare(1, false, false, true, 3, /*money=*/1500);
    Launch();
    for (WorkerComponent* worker : Workers()) {
        // Standing in the buy zone, the price counts down as the money lands.
        Teleport(worker->GetTransform().Position() + Vector3{0.3f, 0.0f, 0.0f});
        Frames(static_cast<int>(1.0f / kFrame));
        const int shown = std::stoi(worker->GetPriceText()->GetText());
        EXPECT_LT(shown, worker->GetPrice()) << worker->GetID();
        EXPECT_GT(shown, 0) << worker->GetID();
        EXPECT_EQ(store.GetInt(worker->PriceKey()), shown) << "the label shows what is stored";
        ASSERT_TRUE(RunUntil([&] { return worker->IsHired(); }, 4.0f)) << worker->GetID();
        EXPECT_EQ(store.GetInt(worker->GetID()), 1);
        EXPECT_EQ(store.GetInt(worker->PriceKey()), 0);
        EXPECT_FALSE(ZoneOpen(*worker)) << worker->GetID() << ": a hired worker sells nothing";
        TeleportAway();
        Frames(3);
    }
    EXPECT_EQ(Money(), 1500 - 300 - 400 - 500);
    EXPECT_EQ(Count("buy_butler"), 1);
    EXPECT_EQ(Count("buy_waiter"), 1);
    EXPECT_EQ(Count("buy_cleaner"), 1);

    Launch();
    for (WorkerComponent* worker : Workers()) {
        EXPECT_TRUE(worker->IsHired());
        EXPECT_FALSE(ZoneOpen(*worker)) << worker->GetID() << ": hidden again at the next start";
        Teleport(worker->GetTransform().Position());
        Frames(30);
        worker->Unlock();  // the worker screen's purchase of a hired worker
        TeleportAway();
    }
    Frames(2);
    EXPECT_EQ(Money(), 300) << "a hired worker's zone takes nothing";
    EXPECT_EQ(Count("buy_butler"), 1) << "a hire is sent the first time only";
    EXPECT_EQ(Count("buy_waiter"), 1);
    EXPECT_EQ(Count("buy_cleaner"), 1);
}

// What a scene file would be refused for, as the loader reports it: each
// worker as shipped passes, and each field it cannot work without is named.
// The breaks go from the last field checked to the first, so each message
// names the newest one.
TEST_F(WorkerStartTest, ValidationNamesTheFieldAWorkerCannotWorkWithout) {
    Prepare(1);
    Launch();
    const std::vector<std::pair<WorkerComponent*, const char*>> workers = {
        {&Host(), "_stackContainer"},
        {&Waiter(), "_stackContainer"},
        {&Cleaner(), "_vacuumCleanerComponent"}};
    for (const auto& [worker, own] : workers) {
        const Velmor::TypeInfo& type = *worker->Type();
        ASSERT_EQ(type.validate(*worker), "") << type.name;
        const auto names = [&](const std::string& field) {
            const std::string message = type.validate(*worker);
            EXPECT_NE(message.find(field), std::string::npos) << type.name << ": " << message;
        };
        SetAuthoredRef(*worker, "_pricePoint", nullptr);
        names("_pricePoint");
        SetAuthoredRef(*worker, "_collider", nullptr);
        names("_collider");
        SetAuthored(*worker, "_price", -1);
        names("_price");
        SetAuthored(*worker, "_id", std::string());
        names("_id");
        SetAuthoredRef(*worker, own, nullptr);
        names(own);
    }
}

}  // namespace
}  // namespace Bellhop::Testing
