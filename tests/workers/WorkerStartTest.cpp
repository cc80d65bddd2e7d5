#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/platform/MemoryAnalyticsSink.h"
#include "tests/workers/WorkersHotelFixture.h"

namespace Bellhop::Testing {
namespace {

// The hiring half each worker carries: what a start shows and stores, and
// what Unlock sends, stores and hides.
class WorkerStartTest : public WorkersHotelTest {
protected:
    void SetUp() override { Prepare(1); }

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
    Launch();
    for (WorkerComponent* worker : Workers()) {
        worker->Unlock();
        EXPECT_TRUE(worker->IsHired());
        EXPECT_EQ(store.GetInt(worker->GetID()), 1);
        EXPECT_FALSE(ZoneOpen(*worker)) << worker->GetID() << ": a hired worker sells nothing";
    }
    Frames(2);
    EXPECT_EQ(Count("buy_butler"), 1);
    EXPECT_EQ(Count("buy_waiter"), 1);
    EXPECT_EQ(Count("buy_cleaner"), 1);

    Launch();
    for (WorkerComponent* worker : Workers()) {
        EXPECT_TRUE(worker->IsHired());
        EXPECT_FALSE(ZoneOpen(*worker)) << worker->GetID() << ": hidden again at the next start";
        worker->Unlock();  // a second purchase of a hired worker
    }
    Frames(2);
    EXPECT_EQ(Count("buy_butler"), 1) << "a hire is sent the first time only";
    EXPECT_EQ(Count("buy_waiter"), 1);
    EXPECT_EQ(Count("buy_cleaner"), 1);
}

}  // namespace
}  // namespace Bellhop::Testing
