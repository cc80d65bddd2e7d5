/*
 * Builds the hotel's HUD by hand and checks that its coins and people labels follow the update
 * signal and nothing else. Build wires the objects and runs two steps; each test then changes the
 * wallet, the stack or the store and reads the label texts back. Wallet and stack changes raise
 * the signal themselves, while a value written straight into the store needs a dispatch by hand.
 * TearDown fails a test that left any reported error.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/PlayerWalletComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldLabel.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "framework/UIManager.h"
#include "framework/signals/UpdateUISignal.h"
#include "player/PeopleProgressBar.h"
#include "player/PlayerComponent.h"
#include "player/StackContainer.h"
#include "tests/player/GameplayFixture.h"
#include "ui/GameUIScreen.h"

namespace Bellhop::Testing {
namespace {

// The hotel's HUD: a UI manager, the HUD screen bound to Game (its panel
// holds the coins label), the framework, the wallet and the avatar whose
// people bar carries the "count/capacity" label.
class GameUIScreenTest : public GameplayTest {
protected:
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    // The people label is made either as a canvas text or as a world label, and only the matching
    // pointer is set; the other stays null, which is how People() tells them apart.
    void Build(bool worldLabel = false) {
        scene().CreateObject("UI").AddComponent<Quorvel::UIManager>();
        Velmor::GameObject& hudObject = scene().CreateObject("GameUIScreen");
        Velmor::GameObject& panel = scene().CreateObject("Panel", &hudObject.GetTransform());
        coins = &scene().CreateObject("Coins", &panel.GetTransform()).AddComponent<Velmor::Text>();
        // The component is added, bound to Game and given its coins label inside one batch, so it
        // is fully set up by the time EndBatch is reached.
        scene().BeginBatch();
        hud = &hudObject.AddComponent<GameUIScreen>();
        hud->SetOpenWithStates(true, {Quorvel::GameStateID::Game});
        SetAuthoredRef(*hud, "_coinsCount", coins);
        scene().EndBatch();

        BuildFramework();
        wallet = &scene().CreateObject("Wallet").AddComponent<PlayerWalletComponent>();
        PlayerComponent& avatar = BuildAvatar();
        stack = avatar.GetGameObject().GetComponentInChildren<StackContainer>();
        auto* bar = avatar.GetGameObject().GetComponentInChildren<PeopleProgressBar>();
        Velmor::GameObject& label =
            scene().CreateObject("PeopleText", &bar->GetGameObject().GetTransform());
        if (worldLabel) {
            peopleLabel = &label.AddComponent<Velmor::WorldLabel>();
        } else {
            peopleText = &label.AddComponent<Velmor::Text>();
        }
        SetAuthoredRef(*bar, "_peopleText", &label);
        Steps(2);
    }
    // Valid only after Build, since before it both label pointers are null.
    std::string People() const {
        return peopleText ? peopleText->GetText() : peopleLabel->GetText();
    }

    // Filled in by Build and not owned here; the objects belong to the scene, so a pointer is
    // stale once its object is destroyed.
    GameUIScreen* hud = nullptr;
    Velmor::Text* coins = nullptr;
    Velmor::Text* peopleText = nullptr;
    Velmor::WorldLabel* peopleLabel = nullptr;
    PlayerWalletComponent* wallet = nullptr;
    StackContainer* stack = nullptr;
};

TEST_F(GameUIScreenTest, AFreshInstallShowsNoMoneyAndAnEmptyStackOfOne) {
    Build();
    EXPECT_EQ(coins->GetText(), "0");
    EXPECT_EQ(People(), "0/1");
    EXPECT_TRUE(hud->IsOpen()) << "the HUD is bound to the Game state";
}

// No step runs between a change and its check, so a redraw put off to the next frame would fail
// here.
TEST_F(GameUIScreenTest, RedrawsInTheSameFrameAsTheChange) {
    Build();
    stack->AddStackCount();
    EXPECT_EQ(People(), "1/1") << "picking up a guest redraws at once";
    wallet->AddMoney(35);
    EXPECT_EQ(coins->GetText(), "35");
    stack->DecreaseStackCount();
    EXPECT_EQ(People(), "0/1");
}

TEST_F(GameUIScreenTest, NeverPollsSoOnlyASignalRedraws) {
    Build();
    wallet->AddMoney(10);
    // A marker the HUD would overwrite with "10" if it redrew. The wallet holds 10, so withdrawing
    // 100 is refused, and the ten steps give a polling HUD time to show itself.
    coins->SetText("stale");
    wallet->WithdrawMoney(100);  // refused: no signal
    Steps(10);
    EXPECT_EQ(coins->GetText(), "stale");
}

TEST_F(GameUIScreenTest, WritesAWorldSpaceLabelAndAHiddenBarToo) {
    Build(true);
    // The label's parent is the bar's own object, so this hides the bar together with its label.
    peopleLabel->GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(false);
    // The new capacity goes straight into the store, so the signal is dispatched by hand below;
    // with nobody stacked the label must read "0/3".
    world.Store().SetInt(Quorvel::kStackMaximumKey, 3);
    Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().Dispatch();
    EXPECT_EQ(People(), "0/3") << "the bar must read right the moment it is shown";
}

TEST_F(GameUIScreenTest, ADestroyedHudNoLongerListens) {
    Build();
    auto& signal = Velmor::SignalBus::Get<Quorvel::UpdateUISignal>();
    // Counted while the HUD still listens, so that exactly one listener fewer is expected after it
    // is destroyed. The money added in between sends the signal once with the HUD gone.
    const size_t listeners = signal.ListenerCount();
    scene().Destroy(hud->GetGameObject());
    Steps(1);
    wallet->AddMoney(5);
    EXPECT_EQ(signal.ListenerCount(), listeners - 1);
}

}  // namespace
}  // namespace Bellhop::Testing
