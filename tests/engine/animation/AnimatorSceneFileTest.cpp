/*
 * Runs animators that come from a scene file instead of from code. GuestScene() builds the JSON
 * around one transition rule, and Load() writes it to a scratch folder and loads it through a
 * SceneManager. One test drives a valid graph together with its authored behaviours; the other
 * breaks the rule and checks where the error points.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "tests/engine/animation/AnimatorFixture.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Velmor::Testing {
namespace {

// A guest whose sitting pose clears its own bool, written as a scene file.
std::string GuestScene(const std::string& sitRule) {
    // The rule lands third in the transitions list, so a fault in it is reported at index [2]. It
    // is pasted in unescaped, so a quote inside it would break the JSON.
    return R"({
  "name": "Lobby",
  "objects": [
    {
      "name": "Guest",
      "components": [
        {"type": "Animator", "fields": {
          "bools": ["Sit"],
          "floats": ["Move"],
          "states": ["Idle", "Walk", "Sit"],
          "transitions": ["Idle -> Walk when Move > 0.1", "Walk -> Idle when Move < 0.1", ")" +
           sitRule + R"(", "Sit -> Idle after 2"]
        }},
        {"type": "ClearBoolOnEnter", "fields": {"state": "Sit", "boolName": "Sit"}},
        {"type": "StateCallRecorder", "fields": {"state": "Sit"}}
      ]
    }
  ]
})";
}

class AnimatorSceneFileTest : public AnimatorTest {
protected:
    AnimatorSceneFileTest() {
        // The build list has to be on disk before Load() creates the SceneManager.
        ScratchFolder::Write(folder / "build.json", R"({"scenes": ["lobby.json"]})");
    }
    void Load(const std::string& sceneText) {
        ScratchFolder::Write(folder / "lobby.json", sceneText);
        auto& scenes = world.AddModule<SceneManager>(world, ContentRoot(folder.Path()));
        scenes.LoadFile(folder / "lobby.json");
    }
    ScratchFolder folder;
};

TEST_F(AnimatorSceneFileTest, AuthoredGraphAndBehavioursRun) {
    Load(GuestScene("Idle -> Sit when Sit"));
    Animator* a = scene().Find<Animator>();
    ASSERT_NE(a, nullptr);
    a->SetBool("Sit", true);
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Sit");
    EXPECT_FALSE(a->GetBool("Sit")) << "the authored behaviour cleared its bool on entering";
    EXPECT_EQ(calls().front(), "enter Sit");
    // The rule asks for 2 s in Sit. At 60 frames a second that is 120 frames, so 121 leaves one to
    // spare.
    Frames(121);
    EXPECT_EQ(a->CurrentState(), "Idle");
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorSceneFileTest, BrokenRuleIsRefusedNamingFileObjectAndField) {
    try {
        // Sti is not in the states list but the rule is otherwise well formed, so the missing
        // state is what must be reported.
        Load(GuestScene("Idle -> Sti when Sit"));
        FAIL() << "a rule naming a missing state was accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.ObjectPath(), "Guest");
        EXPECT_EQ(e.Field(), "Animator.transitions");
        EXPECT_NE(e.Problem().find("[2]"), std::string::npos) << e.what();
        EXPECT_NE(e.Problem().find("no state \"Sti\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(scene().Find<Animator>(true), nullptr) << "nothing of the refused file may run";
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace Velmor::Testing
