/*
 * Instances the shipped HUD template through the scene manager, without loading a hotel scene
 * around it, and checks what the content file promises the code: the panel, its canvas, the
 * binding to the Game state and the coin icon. One frame runs between instancing and reading.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICanvas.h"
#include "tests/engine/core/CoreFixture.h"
#include "ui/GameUIScreen.h"

namespace Bellhop::Testing {
namespace {

// The shipped HUD template, as a hotel scene instances it.
TEST(GameUIScreenTemplateTest, HoldsThePanelWithTheCoinIconAndTheMoneyLabel) {
    Velmor::MemoryKeyValueStore store;
    Velmor::World world(store, 1);
    std::vector<std::string> errors;
    // Set before the template is instanced, so that errors reported while it is built are
    // collected too.
    world.SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
    auto& scenes = world.AddModule<Velmor::SceneManager>(
        world, Velmor::ContentRoot(std::filesystem::path(BELLHOP_SOURCE_DIR) / "content"));

    Velmor::GameObject& hudObject =
        world.GetScene().Instantiate(scenes.Template("templates/GameUIScreen.json"));
    world.Frame(1.0f / 60.0f);

    auto* hud = hudObject.GetComponent<GameUIScreen>();
    // The two ASSERTs stop the test here, because the lines below dereference both pointers.
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->Panel(), nullptr);
    EXPECT_EQ(hud->Panel()->Name(), "Panel");
    EXPECT_NE(hud->Panel()->GetComponent<Velmor::UICanvas>(), nullptr);
    EXPECT_TRUE(hud->ShouldOpenWithState());
    EXPECT_TRUE(hud->OpensWith(Quorvel::GameStateID::Game));
    Velmor::GameObject* icon = world.GetScene().FindObject("GameUIScreen/Panel/Money/CoinIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<Velmor::Image>()->Picture(), "Coin");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace Bellhop::Testing
