/*
 * Checks the worker purchase screen in two settings: built by hand around a probe worker, and as
 * it sits in the shipped hotel. The first test drives the labels and buttons directly, then buys
 * through the buy button, so the click has to pass through the signal to the hiring system and on
 * to the wallet. The second test checks that the hotel carries a valid hiring system and that one
 * click raises one unlock signal.
 */
#include <gtest/gtest.h>

#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "framework/signals/UnlockWorkerSignal.h"
#include "tests/content/HotelFixture.h"
#include "tests/workers/HiringFixture.h"
#include "workers/WorkersUIScreen.h"

namespace Bellhop::Testing {
namespace {

// The worker screen built in code as its template authors it: a panel under
// the screen's object with the two buttons and three labels.
class HiringScreenTest : public HiringTest {
protected:
    // Creates the objects and sets the authored references within one batch, which closes only
    // once all five fields point at their widgets. The widgets hang under the panel, which leaves
    // the panel as the screen's only direct child, the one Panel() is expected to return.
    WorkersUIScreen& BuildScreen() {
        scene().BeginBatch();
        Velmor::GameObject& root = scene().CreateObject("WorkersUIScreen");
        panel = &scene().CreateObject("Panel", &root.GetTransform());
        auto& screen = root.AddComponent<WorkersUIScreen>();
        buy = &Child("Buy").AddComponent<Velmor::Button>();
        exit = &Child("Exit").AddComponent<Velmor::Button>();
        title = &Child("Title").AddComponent<Velmor::Text>();
        price = &Child("Price").AddComponent<Velmor::Text>();
        coins = &Child("Coins").AddComponent<Velmor::Text>();
        SetAuthoredRef(screen, "_buyButton", buy);
        SetAuthoredRef(screen, "_exitButton", exit);
        SetAuthoredRef(screen, "_label", title);
        SetAuthoredRef(screen, "_price", price);
        SetAuthoredRef(screen, "_wallet", coins);
        scene().EndBatch();
        return screen;
    }
    // Needs panel to be set already, because the new object is parented under it.
    Velmor::GameObject& Child(const std::string& name) {
        return scene().CreateObject(name, &panel->GetTransform());
    }

    Velmor::GameObject* panel = nullptr;
    Velmor::Button* buy = nullptr;
    Velmor::Button* exit = nullptr;
    Velmor::Text* title = nullptr;
    Velmor::Text* price = nullptr;
    Velmor::Text* coins = nullptr;
};

TEST_F(HiringScreenTest, ShowsTheOfferAndItsBuyButtonBuysTheWorker) {
    AfterTheTutorial(450);
    BuildHiringHotel();
    HiringProbeWorker& host = Worker("HostWorker", 300, {10, 0, 0});
    WorkersUIScreen& screen = BuildScreen();
    LaunchHiring();
    EXPECT_EQ(screen.Panel(), panel) << "the panel is the screen's first child";

    screen.Subscribe();
    screen.ChangeLabel("HIRE HOST");
    screen.ChangePrice(host.GetPrice());
    EXPECT_EQ(title->GetText(), "HIRE HOST");
    EXPECT_EQ(coins->GetText(), "450");
    EXPECT_EQ(price->GetText(), "300");
    screen.DisableBuyButton();
    EXPECT_FALSE(buy->GetGameObject().ActiveSelf());
    EXPECT_FALSE(buy->Click()) << "a hidden buy button takes no click";
    screen.EnableBuyButton();
    EXPECT_TRUE(buy->GetGameObject().ActiveSelf());

    // The click itself names no worker, so the one on sale has to be set first. 450 - 300 leaves
    // the 150 checked below.
    workers->SetCurrentWorker(&host);
    EXPECT_TRUE(buy->Click());
    EXPECT_TRUE(Hired(host));
    EXPECT_EQ(Money(), 150);
    EXPECT_TRUE(exit->Click());
    Steps(1);
    EXPECT_EQ(Quorvel::Bootstrap::GetCurrentGamestateID(), Quorvel::GameStateID::Game);
}

// The shipped hotel carries the system with its flying money and the screen,
// closed; the screen's buy button is wired to UnlockWorkerSignal.
TEST_F(HotelSceneTest, TheHotelHasTheHiringSystemAndAClosedWorkerScreen) {
    Launch();
    auto* workers = world.GetScene().Find<WorkersSystem>(true);
    ASSERT_NE(workers, nullptr);
    EXPECT_TRUE(WorkersSystem::Validate(*workers).empty()) << WorkersSystem::Validate(*workers);
    // A bare system in a scene of its own exercises the refusal without touching the hotel's
    // system. Validate returns text: empty means complete, otherwise it names what is missing.
    Velmor::Scene scratch(world, "Scratch");
    const auto& unauthored = scratch.CreateObject("WorkersSystem").AddComponent<WorkersSystem>();
    EXPECT_NE(WorkersSystem::Validate(unauthored).find("_money"), std::string::npos)
        << "a scene without the flying money is refused naming the field";

    auto& screen = Quorvel::UIManager::GetUIScreen<WorkersUIScreen>();
    EXPECT_FALSE(screen.IsOpen()) << "nothing in play opens the worker screen";
    int unlocks = 0;
    // Counts dispatches, not hires: this test sets no current worker, so the button is judged by
    // its signal alone.
    Velmor::SignalBus::Get<Quorvel::UnlockWorkerSignal>().AddListener([&unlocks] { ++unlocks; });
    screen.Open();
    auto* buy = Object("WorkersUIScreen/Panel/Card/Buy").GetComponent<Velmor::Button>();
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->Click());
    EXPECT_EQ(unlocks, 1);
    screen.Close();
}

}  // namespace
}  // namespace Bellhop::Testing
