/*
 * Checks that recorded input, written to a file and parsed again, drives gameplay exactly as the
 * live session did. Session runs a new world and asks a callback for the input and length of each
 * frame. While recording, the callback is Player followed by InputRecorder::Capture; on replay it
 * is InputReplayer::Next. A watcher component turns what it sees into one line of text per frame,
 * so two sessions can be compared as lists. Further tests cover files that end early, which keep
 * their whole frames, and damaged files, which are refused with an InputRecordingError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessKeyboard.h"
#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/InputReplayer.h"
#include "engine/platform/Platform.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Velmor::Testing {
namespace {

// The parser compares this with the version in the header, so it must stay equal to the one
// written out in kHeader below.
constexpr const char* kVersion = "9.9.9";

// What gameplay sees each frame: the frame time, the stick, three keys and
// whether the game is shown.
class InputWatcher final : public Component {
public:
    // Neither pointer is owned or checked for null. Session sets both before the first frame, and
    // Update dereferences them.
    std::vector<std::string>* seen = nullptr;
    const int* clicks = nullptr;
    void Update() override {
        Platform& platform = World::Current().GetPlatform();
        const Keyboard& keys = platform.GetKeyboard();
        char line[160];
        // %a prints a float exactly in hexadecimal, so a replayed value that is off by a single
        // bit gives a different line. Decimal output with few digits could hide that.
        std::snprintf(line, sizeof line, "dt=%a h=%a v=%a", World::Current().GetTime().DeltaTime(),
                      platform.GetJoystick().Horizontal(), platform.GetJoystick().Vertical());
        std::string text = line;
        for (Key key : {Key::Space, Key::LeftShift, Key::W}) {
            text += ' ';
            // The letters stand for went down, held and went up in this frame. A tap between
            // frames reads "Space:du": both edges but no hold.
            text += std::string(KeyName(key)) + ":" + (keys.GetKeyDown(key) ? "d" : "") +
                    (keys.GetKey(key) ? "h" : "") + (keys.GetKeyUp(key) ? "u" : "");
        }
        text += platform.SocialSdkDriver()->GameShown() ? " shown" : " hidden";
        text += " clock=" + std::to_string(platform.WallClockSeconds());
        text += " clicks=" + std::to_string(*clicks);
        seen->push_back(text);
    }
};

// Runs `frames` frames in a fresh world with a button "Menu/Close"; before
// each, `beginFrame` (frame index, world) sets the input and returns that
// frame's time.
std::vector<std::string> Session(int frames, const std::function<float(int, World&)>& beginFrame) {
    // These locals are declared before the world and so outlive it. The watcher's pointers and the
    // click listener's reference stay valid until the world is gone.
    std::vector<std::string> seen;
    int clicks = 0;
    MemoryKeyValueStore store;
    World world{store, 3};
    world.SetPlatform(std::make_shared<Platform>(world.GetTime()));
    InputWatcher& watcher = world.GetScene().CreateObject("Watcher").AddComponent<InputWatcher>();
    watcher.seen = &seen;
    watcher.clicks = &clicks;
    GameObject& menu = world.GetScene().CreateObject("Menu");
    world.GetScene()
        .CreateObject("Close", &menu.GetTransform())
        .AddComponent<Button>()
        .OnClick()
        .AddListener([&clicks] { ++clicks; });
    for (int frame = 0; frame < frames; ++frame) {
        // The argument is evaluated before Frame is entered, so the callback has set the input by
        // the time the components update.
        world.Frame(beginFrame(frame, world));
        world.EndFrame();
    }
    return seen;
}

// A player between frames: odd frame times, a stick swept through awkward
// values, a tap, a held key, a release and press before the same frame, the
// window losing and regaining the focus, and a button clicked twice.
float Player(int frame, World& world) {
    Platform& platform = world.GetPlatform();
    // The horizontal value runs from -0.3 to 0.3 in steps of 0.1 and then starts over. Few of
    // these values are exact in binary, so the file has to keep enough digits to restore each
    // float.
    platform.GetJoystick().Set(0.1f * static_cast<float>(frame % 7) - 0.3f,
                               frame % 3 == 0 ? 1.0f / 3.0f : -0.7071068f);
    HeadlessKeyboard& keys = *platform.KeyboardDriver();
    switch (frame) {
        case 2:
            keys.Tap(Key::Space);
            break;
        case 3:
            keys.Press(Key::W);
            keys.Press(Key::LeftShift);
            break;
        case 5:
            // W has been held since frame 3, so frame 5 sees it go up, go down and be held:
            // "W:dhu". A recording of the held state alone would show no change here.
            keys.Release(Key::W);
            keys.Press(Key::W);
            platform.SocialSdkDriver()->SetGameShown(false);
            break;
        case 8:
            keys.ReleaseAll();
            platform.SocialSdkDriver()->SetGameShown(true);
            break;
        case 4:
        case 6:
            // The wall clock ticks now and then between frames.
            platform.SetWallClockSeconds(1'766'620'800 + frame);
            break;
        case 9:
            // Both clicks fall before the same frame, so the recording has to keep repeated clicks
            // and not just the fact that a button was clicked.
            for (int i = 0; i < 2; ++i)
                world.GetScene().FindObject("Menu/Close")->GetComponent<Button>()->Click();
            break;
        default:
            break;
    }
    // Frame times go from 1/60 up to 1/60 + 0.0052 seconds and repeat every five frames. A replay
    // that used a fixed step would give different dt values.
    return 1.0f / 60.0f + 0.0013f * static_cast<float>(frame % 5);
}

TEST(InputRecording, AReplayShowsGameplayWhatTheRecordedSessionShowedIt) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "run.replay";
    InputRecording session;
    session.version = kVersion;
    session.seed = 3;
    // The first member tells a text from a number; here it is false and the value is -12.
    session.store["Money"] = {false, -12, {}};
    // The text mixes characters that JSON must escape (quote, newline, backslash, control
    // character) with a two-byte UTF-8 letter. The space after \x01 also ends that escape, which
    // would otherwise swallow "caf" as more hex digits.
    session.store["note"] = {true, 0, "a \"quoted\"\nline\\ \x01 caf\xc3\xa9"};
    session.away = InputRecording::Away{432'000, 1'766'620'700};
    constexpr int kFrames = 12;
    std::vector<std::string> recorded;
    {
        // The recorder lives only in this block, so it is destroyed before the file is read back.
        InputRecorder recorder(file, session);
        recorded = Session(kFrames, [&](int frame, World& world) {
            const float dt = Player(frame, world);
            // Capture has to come after Player has set the input and before the frame runs, so
            // that it records the state this frame will see.
            recorder.Capture(dt, world.GetPlatform());
            return dt;
        });
        // Finish reports a problem as text, so an empty string means success.
        EXPECT_EQ(recorder.Finish(), "");
    }
    // The recording is readable and writable by its owner only.
    EXPECT_EQ(ScratchFolder::ModeOf(file), 0600u);

    const std::optional<std::string> text = ReadFileNoFollow(file);
    ASSERT_TRUE(text);
    ParsedInputRecording parsed = ParseInputRecording(*text, "run.replay", kVersion);
    EXPECT_EQ(parsed.cutOff, "");
    EXPECT_EQ(parsed.recording.seed, 3u);
    EXPECT_EQ(parsed.recording.store, session.store) << "texts in the store come back exactly";
    EXPECT_EQ(parsed.recording.away, session.away);
    ASSERT_EQ(parsed.recording.frames.size(), static_cast<std::size_t>(kFrames));

    // The recording is moved into the replayer, so the checks on the parsed header and store have
    // to come before this line.
    InputReplayer replayer(std::move(parsed.recording));
    const std::vector<std::string> replayed =
        Session(kFrames, [&](int, World& world) { return replayer.Next(world); });
    // Twelve frames were recorded and twelve asked for, so nothing may be left over.
    EXPECT_TRUE(replayer.Finished());
    EXPECT_EQ(replayed, recorded);
    // The session did reach each case the replay has to repeat.
    EXPECT_NE(recorded[2].find("Space:du"), std::string::npos) << recorded[2];
    EXPECT_NE(recorded[5].find("W:dhu"), std::string::npos) << recorded[5];
    EXPECT_NE(recorded[5].find("hidden"), std::string::npos) << recorded[5];
    EXPECT_NE(recorded[8].find("LeftShift:u"), std::string::npos) << recorded[8];
    EXPECT_NE(recorded[9].find("clicks=2"), std::string::npos) << recorded[9];
    EXPECT_NE(recorded[6].find("clock=1766620806"), std::string::npos) << recorded[6];
    // A header followed directly by an end line that counts 0 frames is a complete file.
    EXPECT_EQ(
        ParseInputRecording(InputRecording{}.HeaderLine() + "\n{\"end\":0}\n", "old.replay", "")
            .recording.away,
        std::nullopt)
        << "a session that ran nothing for the time away says so by leaving it out";
}

TEST(InputRecording, AClickOnAButtonTheSceneLacksStopsTheReplay) {
    InputRecording recording;
    // The first three values are the frame time and the two stick axes; the sixth member lists the
    // clicked buttons. The scene built by Session has only Menu/Close, so this click finds no
    // button.
    recording.frames.push_back({0.02f, 0.0f, 0.0f, {}, {}, {"Menu/Open"}, {}});
    InputReplayer replayer(std::move(recording));
    try {
        Session(1, [&](int, World& world) { return replayer.Next(world); });
        FAIL() << "clicked nothing";
    } catch (const InputRecordingError& e) {
        // Messages count frames from 1, so the first frame, index 0 in Session, is "frame 1".
        EXPECT_STREQ(e.what(), "frame 1 clicks Menu/Open, which is no button here");
    }
}

TEST(InputRecording, ASessionCutOffKeepsEveryWholeFrame) {
    InputRecording session;
    session.version = kVersion;
    // HeaderLine and FrameLine return their text without a line end, so each newline is added
    // here.
    std::string text = session.HeaderLine() + '\n';
    for (float v : {0.25f, -0.5f, 1.0f})
        text += InputRecording::FrameLine({1.0f / 60.0f, 0.0f, v, {}, {}, {}, {}}) + '\n';
    text += "[0.0166";

    const ParsedInputRecording parsed = ParseInputRecording(text, "crash.replay", kVersion);
    EXPECT_EQ(parsed.cutOff, "crash.replay is cut off in line 5 after frame 3");
    ASSERT_EQ(parsed.recording.frames.size(), 3u);
    EXPECT_EQ(parsed.recording.frames[2].vertical, 1.0f);

    // Cutting at the last '[' removes the unfinished frame and leaves only whole lines. The file
    // still counts as cut off, because a complete one closes with an end line.
    const ParsedInputRecording noEnd =
        ParseInputRecording(text.substr(0, text.rfind('[')), "crash.replay", kVersion);
    EXPECT_EQ(noEnd.cutOff, "crash.replay is cut off after frame 3 (it has no end line)");
}

struct DamagedReplay {
    const char* name;
    std::string text;
    std::string expected;  // a part of the message
};

void PrintTo(const DamagedReplay& row, std::ostream* out) {
    *out << row.name;
}

// A complete, valid header with its newline. Rows append frames to it or alter one part through
// Header, so each has a single fault to report.
const std::string kHeader =
    R"({"bellhop_replay":1,"developer_mode":false,"scene":null,"seed":4,"store":{},"version":"9.9.9"})"
    "\n";
// Returns a copy of kHeader with the first occurrence of `from` replaced; an empty `to` removes
// it. `from` has to occur in kHeader exactly as written, or replace throws std::out_of_range.
std::string Header(const std::string& from, const std::string& to) {
    std::string header = kHeader;
    header.replace(header.find(from), from.size(), to);
    return header;
}

class DamagedReplayFile : public ::testing::TestWithParam<DamagedReplay> {};

TEST_P(DamagedReplayFile, IsRefusedWithOneLineNamingTheFile) {
    try {
        ParseInputRecording(GetParam().text, "bad.replay", kVersion);
        FAIL() << "accepted";
    } catch (const InputRecordingError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the message begins with the file name.
        EXPECT_EQ(message.rfind("bad.replay", 0), 0u) << message;
        // The bytes are taken as unsigned because where char is signed, UTF-8 bytes above 0x7f
        // would be negative and count as control characters.
        EXPECT_TRUE(std::none_of(message.begin(), message.end(),
                                 [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
            << "one line, with nothing a terminal acts on: " << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedReplayFile,
    ::testing::Values(
        DamagedReplay{"Empty", "", "is empty"},
        DamagedReplay{"NotJson", "GIF89a\n[0,0,0]\n", "line 1: not a JSON value"},
        DamagedReplay{"OtherJson", "{\"objects\":[]}\n", "is not a bellhop replay"},
        DamagedReplay{"NewerFormat", Header("\"bellhop_replay\":1", "\"bellhop_replay\":2"),
                      "replay format 2; this build reads format 1"},
        DamagedReplay{"OtherVersion", Header("9.9.9", "0.0.1") + "{\"end\":0}\n",
                      "was recorded with version 0.0.1; this is version 9.9.9"},
        DamagedReplay{"SeedTooLarge", Header("\"seed\":4", "\"seed\":4294967296"), "\"seed\""},
        DamagedReplay{"StoreValueReal", Header("\"store\":{}", "\"store\":{\"Money\":1.5}"),
                      "\"Money\" is neither a whole number nor a text"},
        DamagedReplay{"NoStore", Header(",\"store\":{}", ""), "no \"store\""},
        DamagedReplay{"BrokenLineInTheMiddle", kHeader + "[0.1,0,0\n[0.1,0,0]\n{\"end\":2}\n",
                      "line 2: not a JSON value (the file is damaged)"},
        DamagedReplay{"StickOutOfRange", kHeader + "[0.1,1.5,0]\n{\"end\":1}\n",
                      "line 2: the horizontal stick value is 1.5, outside -1 to 1"},
        DamagedReplay{"NegativeFrameTime", kHeader + "[-0.1,0,0]\n{\"end\":1}\n",
                      "the frame time is -0.1"},
        DamagedReplay{"TooFewValues", kHeader + "[0.1,0]\n{\"end\":1}\n", "a frame is"},
        DamagedReplay{"UnknownKey", kHeader + "[0.1,0,0,{\"keys\":{\"Hyper\":true}}]\n",
                      "unknown key \"Hyper\""},
        DamagedReplay{"KeyNamedTwice",
                      kHeader + "[0.1,0,0,{\"keys\":{\"Space\":true,\"SPACE\":false}}]\n",
                      "key Space is named twice"},
        DamagedReplay{"ClicksNotAList", kHeader + "[0.1,0,0,{\"clicks\":\"Menu/Close\"}]\n",
                      "\"clicks\" is not a list of button paths"},
        DamagedReplay{"UnknownEntry", kHeader + "[0.1,0,0,{\"mouse\":1}]\n",
                      "unknown frame entry \"mouse\""},
        DamagedReplay{"EndCountsOtherFrames", kHeader + "[0.1,0,0]\n{\"end\":5}\n",
                      "the end line counts 5 frames, the file holds 1"},
        DamagedReplay{"TextAfterTheEnd", kHeader + "{\"end\":0}\n[0.1,0,0]\n",
                      "line 3: text after the end line"},
        DamagedReplay{"AwayNotAnObject", Header("\"seed\":4", "\"seed\":4,\"away\":5"),
                      "the header's \"away\" is not"},
        DamagedReplay{"AwayFramesNegative",
                      Header("\"seed\":4", "\"seed\":4,\"away\":{\"frames\":-1,\"clock\":5}"),
                      "the away frames is not a whole number"},
        DamagedReplay{"ClockNegative", kHeader + "[0.1,0,0,{\"clock\":-3}]\n",
                      "\"clock\" is not a whole number"},
        DamagedReplay{"ControlCharacterInAName", kHeader + "[0.1,0,0,{\"\\u001b[2J\":1}]\n",
                      "unknown frame entry"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Velmor::Testing
