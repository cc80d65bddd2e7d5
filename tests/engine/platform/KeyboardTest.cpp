/*
 * Drives a headless keyboard between frames and checks what a component polling it during Update
 * sees. The KeyWatcher that the fixture places in the scene adds one string per frame, so an
 * expected vector reads as a timeline. Presses made from the test body come between two Frames
 * calls, while one test presses from inside a frame. The last test needs no world and checks the
 * key tables by themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/HeadlessKeyboard.h"
#include "engine/platform/Platform.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {
namespace {

// Logs, frame by frame, what gameplay would see for one key.
class KeyWatcher final : public Component {
public:
    Key key = Key::Space;
    std::vector<std::string> seen;
    void Update() override {
        const Keyboard& k = World::Current().GetPlatform().GetKeyboard();
        std::string s;
        if (k.GetKeyDown(key))
            s += "down ";
        if (k.GetKey(key))
            s += "held ";
        if (k.GetKeyUp(key))
            s += "up ";
        // Each word was added with a trailing space, so the last character is cut: "down held " is
        // stored as "down held". A frame with nothing to report still stores "-", which keeps
        // index and frame in step.
        seen.push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
    }
};

class KeyboardTest : public CoreTest {
protected:
    KeyboardTest() : watcher(scene().CreateObject("Watcher").AddComponent<KeyWatcher>()) {}
    HeadlessKeyboard& keys() { return *world.GetPlatform().KeyboardDriver(); }
    KeyWatcher& watcher;
};

TEST_F(KeyboardTest, KeyDownIsTrueOnlyInTheFrameAfterThePress) {
    Frames(1);
    keys().Press(Key::Space);
    Frames(3);
    keys().Release(Key::Space);
    Frames(2);
    EXPECT_EQ(watcher.seen,
              (std::vector<std::string>{"-", "down held", "held", "held", "up", "-"}));
}

TEST_F(KeyboardTest, TapBetweenTwoFramesIsStillADownAndAnUp) {
    keys().Tap(Key::LeftShift);
    // Set before the first frame runs, as the watcher looks at Space by default. The expected
    // "down up" has no "held": the key is already up again when the frame reads it.
    watcher.key = Key::LeftShift;
    Frames(2);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"down up", "-"}));
}

// Presses the key from inside a frame, as the autopilot would.
class PressesInUpdate final : public Component {
public:
    void Update() override {
        if (GetWorld().GetTime().FrameCount() == 2)
            World::Current().GetPlatform().KeyboardDriver()->Press(Key::Space);
    }
};

TEST_F(KeyboardTest, PressDuringAFrameGoesDownInTheNextOne) {
    scene().CreateObject("Bot").AddComponent<PressesInUpdate>();
    Frames(4);
    // The press happens in the second frame and shows in the third entry, so key state must not
    // change while a frame is running.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"-", "-", "down held", "held"}));
}

TEST_F(KeyboardTest, RepeatedPressWhileHeldIsNotANewKeyDown) {
    keys().Press(Key::Space);
    Frames(1);
    keys().Press(Key::Space);
    Frames(1);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"down held", "held"}));
}

TEST_F(KeyboardTest, KeysByNameIgnoreCaseAndUnknownNamesAreRefused) {
    EXPECT_TRUE(keys().Press("leftshift"));
    EXPECT_FALSE(keys().Press("Hyper"));
    Frames(1);
    EXPECT_TRUE(keys().GetKeyDown(Key::LeftShift));
    EXPECT_FALSE(keys().GetKeyDown(Key::Space));
    keys().Press(Key::None);
    EXPECT_FALSE(keys().GetKey(Key::None));
}

TEST(KeyTest, EveryKeyHasADistinctNameAndCodeThatRoundTrip) {
    std::set<std::string> names;
    // Runs from 1 up to Key::Count, so a key added before Count is checked without a change here.
    // Both ends of the range, 0 and Count, must be refused by KeyFromCode.
    for (int code = 1; code < static_cast<int>(Key::Count); ++code) {
        const Key key = static_cast<Key>(code);
        const std::string name(KeyName(key));
        EXPECT_FALSE(name.empty()) << "code " << code << " has no name";
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_EQ(KeyFromName(name), key);
        EXPECT_EQ(KeyFromCode(code), key);
    }
    EXPECT_FALSE(KeyFromCode(0));
    EXPECT_FALSE(KeyFromCode(static_cast<int>(Key::Count)));
    EXPECT_EQ(KeyName(Key::Space), "Space");
}

}  // namespace
}  // namespace Velmor::Testing
