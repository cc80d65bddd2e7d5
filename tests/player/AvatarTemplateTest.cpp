/*
 * Loads the shipped avatar template through a small scene file and checks that its references are
 * wired and that it walks, triggers and is followed by the camera. Each test writes the scene to
 * its own scratch folder, while the template itself is read from the game's content folder. Two
 * steps then run before a test looks at the avatar.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "tests/engine/storage/ScratchFolder.h"
#include "tests/player/GameplayFixture.h"

namespace Bellhop::Testing {
namespace {

// The avatar template of the game's content, instanced by a small scene file
// with the framework, the player's systems, a camera and one trigger zone.
constexpr const char* kScene = R"({
  "name": "AvatarTest",
  "objects": [
    {"name": "Bootstrap", "components": [{"type": "GameConfig"}, {"type": "Bootstrap"}]},
    {"name": "Installers", "components": [
      {"type": "GameStateInstaller", "fields": {"useArray": true, "gameStatesOrder": ["Loading", "Game"]}},
      {"type": "PlayerDataInstaller"},
      {"type": "InjectionsInstaller"}
    ]},
    {"name": "LoadingState", "components": [{"type": "GameStateComponent", "fields": {"id": "Loading"}}],
     "children": [{"name": "LoadingSystem", "components": [{"type": "LoadingSystem"}]}]},
    {"name": "GameState", "components": [{"type": "GameStateComponent", "fields": {"id": "Game"}}],
     "children": [
       {"name": "PlayerInputSystem", "components": [{"type": "PlayerInputSystem"}]},
       {"name": "PlayerMovementSystem", "components": [{"type": "PlayerMovementSystem", "fields": {"_speed": 4}}]},
       {"name": "PlayerCameraFollowingSystem", "components": [{"type": "PlayerCameraFollowingSystem",
         "fields": {"_offsetFromPlayer": [0, 12, -9], "_speed": 50}}]}
     ]},
    {"name": "Main Camera", "position": [0, 12, -9], "rotation": [50, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Zone", "position": [1.2, 0, 3], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 2, 1]}},
      {"type": "OnTriggerListenerComponent"}
    ]},
    {"template": "templates/Player.json", "name": "Player"}
  ]
})";

class AvatarTemplateTest : public GameplayTest {
protected:
    // The scene file must be written before it is loaded, and the steps come last so that the
    // framework has started and the game data knows the player. If the avatar is not found, the
    // fatal check ends the setup and the test body is skipped.
    void SetUp() override {
        ScratchFolder::Write(folder / "avatar.json", kScene);
        manager = &world.AddModule<Velmor::SceneManager>(
            world, Velmor::ContentRoot(BELLHOP_SOURCE_DIR "/content"));
        manager->LoadFile(folder / "avatar.json");
        avatar = scene().Find<PlayerComponent>();
        ASSERT_NE(avatar, nullptr);
        Steps(2);
    }
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    ScratchFolder folder;
    Velmor::SceneManager* manager = nullptr;
    PlayerComponent* avatar = nullptr;
};

TEST_F(AvatarTemplateTest, TemplateWiresEveryAuthoredReference) {
    EXPECT_EQ(Game()->Player.Get(), avatar);
    ASSERT_NE(avatar->StackContainer(), nullptr);
    // With nothing saved in the store, the avatar may carry one guest.
    EXPECT_EQ(avatar->StackContainer()->GetStackMaximum(), 1);
    EXPECT_NE(avatar->OnTriggerListenerComponent(), nullptr);
    EXPECT_NE(avatar->PeopleProgressBar(), nullptr);
    ASSERT_NE(avatar->MoneyStack(), nullptr);
    EXPECT_EQ(avatar->MoneyStack()->GetTransform().Parent(), &avatar->GetTransform());
    ASSERT_NE(avatar->MaxLabel(), nullptr);
    EXPECT_FALSE(avatar->MaxLabel()->ActiveSelf())
        << "the MAX label shows only once a guest is carried";
    EXPECT_NE(avatar->Rigidbody(), nullptr);
    ASSERT_NE(avatar->Animator(), nullptr);
    // Animator parameters are looked up by name, so these must match the template's spelling.
    for (const char* parameter : {"Move", "MoveCatch", "MoveClean"}) {
        EXPECT_TRUE(avatar->Animator()->HasParameter(parameter)) << parameter;
    }
}

TEST_F(AvatarTemplateTest, StickWalksTheAvatarIntoAZoneOnceAndTheCameraFollows) {
    int enters = 0;
    avatar->OnTriggerListenerComponent()->OnTriggerEnterEvent.Subscribe(
        [&](Velmor::GameObject&, Velmor::GameObject& other) {
            // Counts only objects that carry a trigger relay, which in this scene the zone does.
            if (other.GetComponent<OnTriggerListenerComponent>())
                ++enters;
        });
    // The zone covers x 0.7 to 1.7 and z 2.5 to 3.5. Walking 25 degrees to the right from the
    // origin, the avatar is at about x = 1.4 when z = 3, so its path crosses the zone.
    Stick().Set(0, 1);  // heads 25 degrees right of the stick: toward the zone
    Steps(60);
    EXPECT_GT(avatar->GetTransform().Position().z, 3.0f);
    EXPECT_EQ(enters, 1) << "the avatar carries one collider, so a zone is entered once";
    // The camera steps before physics moves the avatar: it trails a walking
    // avatar by one step and sits on the goal once the avatar stands.
    Stick().Release();
    // Lets the avatar come to rest and the camera catch up, which the exact comparison below
    // depends on.
    Steps(3);
    auto* camera = Velmor::Camera::Main(scene());
    ASSERT_NE(camera, nullptr);
    // The offset repeats _offsetFromPlayer from the scene text above; the two must change
    // together.
    EXPECT_EQ(camera->GetTransform().Position(),
              avatar->GetTransform().Position() + Velmor::Vector3(0, 12, -9))
        << Text(camera->GetTransform().Position());
}

}  // namespace
}  // namespace Bellhop::Testing
