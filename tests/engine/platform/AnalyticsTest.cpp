/*
 * Checks the analytics path from a sent event to a stored JSON line, first with the platform's
 * in-memory sink and then with the sink that writes a file. EventSpammer and the fixtures drive
 * whole game frames, while the tests of file trouble append to a sink directly. Those tests lean
 * on a running number per event: ReadLines and Sequence read the numbers back from disk and OneTo
 * gives the run expected, so a lost, doubled or reordered event shows as a plain mismatch. A file
 * is read only after a flush, a wait or the sink's end, because events may still be held before
 * that.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/FileAnalyticsSink.h"
#include "engine/platform/MemoryAnalyticsSink.h"
#include "engine/platform/Platform.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/engine/storage/FileSizeLimit.h"
#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Velmor::Testing {
namespace {

// A last line without a newline is still returned, which lets a test see a cut-off line. A file
// that cannot be opened gives an empty list, not an error.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Sends `perFrame` numbered events from Update every frame.
class EventSpammer final : public Component {
public:
    int perFrame = 1;
    // Counts across frames from 0, so event spam_N is the one with sequence N + 1.
    int sent = 0;
    // Entry N is the game time at which spam_N was sent, to compare with the written time stamp.
    std::vector<double> sentAt;
    void Update() override {
        for (int i = 0; i < perFrame; ++i) {
            World::Current().GetPlatform().GetAnalytics().SendDesignEvent("spam_" +
                                                                          std::to_string(sent++));
            sentAt.push_back(GetWorld().GetTime().GameTime());
        }
    }
};

class AnalyticsTest : public CoreTest {
protected:
    AnalyticsClient& analytics() { return world.GetPlatform().GetAnalytics(); }
    // The recorder pointer is dereferenced unchecked, so this is only for tests whose platform has
    // a memory recorder.
    MemoryAnalyticsSink& memory() { return *world.GetPlatform().AnalyticsRecorder(); }
};

TEST_F(AnalyticsTest, LineHoldsTheEventGameTimeFrameAndSequenceAndNothingElse) {
    // 90 frames of 1/60 s make the 1.5 game seconds and the frame number 90 expected below.
    Frames(90, 1.0f / 60.0f);
    analytics().SendDesignEvent("tutorial_started");
    ASSERT_EQ(memory().Lines().size(), 1u);
    const auto json = nlohmann::json::parse(memory().Lines()[0]);
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json.size(), 4u) << "no wall-clock or other field may creep in: " << json.dump();
    EXPECT_EQ(json.at("event"), "tutorial_started");
    EXPECT_NEAR(json.at("t").get<double>(), 1.5, 1e-6) << "t is game seconds since launch";
    EXPECT_EQ(json.at("frame"), 90);
    EXPECT_EQ(json.at("seq"), 1);
}

TEST_F(AnalyticsTest, TimeStampIsGameTimeSoItStandsStillWhilePaused) {
    Frames(60);
    analytics().SendDesignEvent("a");
    world.GetTime().SetTimeScale(0.0f);
    Frames(600);
    analytics().SendDesignEvent("b");
    const auto& events = memory().Events();
    ASSERT_EQ(events.size(), 2u);
    // Exact equality is meant: at time scale 0 the 600 frames add nothing to game time, while the
    // frame count runs on to 60 + 600 = 660.
    EXPECT_EQ(events[0].gameSeconds, events[1].gameSeconds);
    EXPECT_EQ(events[1].frame, 660u);
}

TEST_F(AnalyticsTest, EmptyNameIsAWarningAndNotSent) {
    // Must exist before the call, or the warning would go by uncaptured.
    LogCapture capture;
    analytics().SendDesignEvent("");
    EXPECT_TRUE(memory().Events().empty());
    EXPECT_EQ(capture.AtLeast(spdlog::level::warn).size(), 1u);
}

TEST_F(AnalyticsTest, NamesThatAreNotUtf8StillMakeValidJson) {
    analytics().SendDesignEvent("quote\" back\\ nl\n bad\xff");
    const auto json = nlohmann::json::parse(memory().Lines()[0]);
    // The first 16 bytes end with the newline, just before " bad\xff". The escaped characters must
    // come back unchanged, but what replaces the invalid byte is left open.
    EXPECT_EQ(json.at("event").get<std::string>().substr(0, 16), "quote\" back\\ nl\n");
}

TEST_F(AnalyticsTest, SameFramesGiveTheSameLines) {
    // Each run builds its own store, world and platform, so nothing carries over. The lambda
    // returns the lines by value, as they have to outlive the world that recorded them.
    auto run = [] {
        MemoryKeyValueStore s;
        World w{s, 7};
        w.SetPlatform(std::make_shared<Platform>(w.GetTime()));
        auto& spam = w.GetScene().CreateObject("Spam").AddComponent<EventSpammer>();
        spam.perFrame = 2;
        for (int i = 0; i < 50; ++i)
            w.Frame(1.0f / 60.0f);
        return w.GetPlatform().AnalyticsRecorder()->Lines();
    };
    EXPECT_EQ(run(), run());
}

TEST_F(AnalyticsTest, InitialiseIsRememberedAndEarlierEventsAreKept) {
    analytics().SendDesignEvent("early");
    EXPECT_FALSE(analytics().IsInitialised());
    analytics().Initialise();
    // The repeated call must do no harm: the names checked below hold the two sent events and
    // nothing extra.
    analytics().Initialise();
    EXPECT_TRUE(analytics().IsInitialised());
    analytics().SendDesignEvent("late");
    EXPECT_EQ(memory().Names(), (std::vector<std::string>{"early", "late"}));
}

class AnalyticsFileTest : public CoreTest {
protected:
    std::filesystem::path File() const { return FileAnalyticsSink::FileIn(folder.Path()); }
    ScratchFolder folder;
};

TEST_F(AnalyticsFileTest, ManyFramesOfEventsLandInOrderWithTheirGameTimes) {
    world.GetPlatform().GetAnalytics().SetSink(std::make_unique<FileAnalyticsSink>(File()));
    auto& spam = scene().CreateObject("Spam").AddComponent<EventSpammer>();
    // 40 events in each of 250 frames give the 10000 lines expected.
    spam.perFrame = 40;
    Frames(250);
    // Without this the file could be read while events are still waiting to be written.
    world.GetPlatform().GetAnalytics().Flush();

    const auto lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 10000u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto json = nlohmann::json::parse(lines[i]);
        // ASSERT stops at the first wrong line; one lost event would otherwise fail every line
        // after it.
        ASSERT_EQ(json.at("event"), "spam_" + std::to_string(i)) << "line " << i << " out of order";
        ASSERT_EQ(json.at("seq"), i + 1);
        ASSERT_NEAR(json.at("t").get<double>(), spam.sentAt[i], 1e-6) << "line " << i;
    }
}

TEST_F(AnalyticsFileTest, SecondLaunchAppendsAfterTheFirst) {
    for (int launch = 0; launch < 2; ++launch) {
        AnalyticsClient client(world.GetTime(), std::make_unique<FileAnalyticsSink>(File()));
        client.Initialise();
        client.SendDesignEvent(launch == 0 ? "first_game_launch" : "tutorial_started");
        client.SendDesignEvent("unlock_zone_1");
    }  // the client's end flushes and stops the writer
    const auto lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("event"), "first_game_launch");
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("event"), "tutorial_started");
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("seq"), 1)
        << "the sequence starts again each launch";
    EXPECT_EQ(nlohmann::json::parse(lines[3]).at("seq"), 2);
}

TEST_F(AnalyticsFileTest, ShutdownWritesEverythingStillQueued) {
    {
        FileAnalyticsSink sink(File());
        // No Flush here on purpose: the sink's destructor at the closing brace has to write
        // whatever is still queued.
        for (std::uint64_t i = 1; i <= 3000; ++i)
            sink.Append({"e", 0.0, 0, i});
    }
    EXPECT_EQ(ReadLines(File()).size(), 3000u);
}

TEST_F(AnalyticsFileTest, LineCutOffByACrashIsEndedBeforeNewOnes) {
    // One whole line, then one that breaks off inside a key and has no newline.
    ScratchFolder::Write(File(),
                         "{\"event\":\"a\",\"t\":1.0,\"frame\":1,\"seq\":1}\n{\"event\":\"b\",\"t");
    {
        FileAnalyticsSink sink(File());
        sink.Append({"after_crash", 0.5, 30, 1});
    }
    const auto lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"event\":\"b\",\"t")
        << "the old partial line is kept, not glued to the next";
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("event"), "after_crash");
}

// Waits (at most a few seconds) for the sink's writer to have nothing held.
bool WaitUntilWritten(const FileAnalyticsSink& sink) {
    // The steady clock keeps the limit at five seconds even if the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sink.Held() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asks again instead of reporting the timeout, so a write finished right at the deadline still
    // counts.
    return sink.Held() == 0;
}

// The seq of every line, each checked to be a whole JSON object.
std::vector<std::uint64_t> Sequence(const std::filesystem::path& file) {
    std::vector<std::uint64_t> seq;
    // A cut line makes parse throw, and a line without seq makes at throw; either fails the
    // calling test.
    for (const std::string& line : ReadLines(file))
        seq.push_back(nlohmann::json::parse(line).at("seq").get<std::uint64_t>());
    return seq;
}

// The last number comes first in the arguments: OneTo(4, 3) is {3, 4} and OneTo(2, 2) is {2}.
std::vector<std::uint64_t> OneTo(std::uint64_t last, std::uint64_t first = 1) {
    std::vector<std::uint64_t> seq;
    for (std::uint64_t i = first; i <= last; ++i)
        seq.push_back(i);
    return seq;
}

// Short enough for many tries within the five seconds of WaitUntilWritten.
constexpr std::chrono::milliseconds kQuickRetry{1};

// An analytics file that cannot be written, what the one warning says, and
// what a player does about it.
struct UnusableFile {
    // Used as the test's name suffix, so it must be unique and made of letters and digits.
    const char* name;
    const char* file;  // in a fresh folder
    // Runs before the sink is made and puts the obstacle in place; only the link case uses the
    // victim.
    void (*plant)(const std::filesystem::path& file, const std::filesystem::path& victim);
    // Runs while the sink is alive and holding events, and takes the obstacle away.
    void (*mend)(const std::filesystem::path& file);
    // The text that must follow directly after the file's path in the warning.
    const char* says;
};

// GoogleTest finds this by its name and argument type; otherwise it would print the row as raw
// bytes.
void PrintTo(const UnusableFile& row, std::ostream* out) {
    *out << row.name;
}

class AnalyticsUnusableFile : public ::testing::TestWithParam<UnusableFile> {};

TEST_P(AnalyticsUnusableFile, HoldsEventsWithOneWarningNeverBlocksAndWritesThemOnceMended) {
    LogCapture capture;
    ScratchFolder folder;
    ScratchFolder outside;
    // Kept in a folder of its own, so a write that followed the link would show as changed text.
    ScratchFolder::Write(outside / "victim", "kept");
    const std::filesystem::path file = folder / GetParam().file;
    GetParam().plant(file, outside / "victim");
    {
        FileAnalyticsSink sink(file, kQuickRetry);
        // Each Flush has to return although nothing can be written, and the 20 failed tries
        // together may log one warning only.
        for (std::uint64_t i = 1; i <= 20; ++i) {
            sink.Append({"e", 0.0, 0, i});
            sink.Flush();
        }
        EXPECT_EQ(sink.Held(), 20u);
        EXPECT_EQ(sink.Dropped(), 0u);
        const auto warnings = capture.AtLeast(spdlog::level::warn);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].text.find(file.string() + GetParam().says), std::string::npos)
            << warnings[0].text;
        EXPECT_EQ(ScratchFolder::Read(outside / "victim"), "kept") << "written through a link";

        GetParam().mend(file);
        // Event 21 arrives after the mend and must land behind the 20 held ones.
        sink.Append({"e", 0.0, 0, 21});
        EXPECT_TRUE(WaitUntilWritten(sink)) << "the held events were never written";
    }
    EXPECT_EQ(Sequence(file), OneTo(21)) << "held events lost, doubled or out of order";
    EXPECT_EQ(ScratchFolder::Read(outside / "victim"), "kept");
}

void RemoveIt(const std::filesystem::path& file) {
    // Serves both a folder and a link: remove_all deletes a link itself and leaves its target
    // alone.
    std::filesystem::remove_all(file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsUnusableFile,
    ::testing::Values(
        UnusableFile{"MissingFolder", "missing-folder/analytics.jsonl",
                     [](const std::filesystem::path&, const std::filesystem::path&) {},
                     [](const std::filesystem::path& file) {
                         std::filesystem::create_directory(file.parent_path());
                     },
                     ": "},
        UnusableFile{"LinkToAFileElsewhere", "analytics.jsonl",
                     [](const std::filesystem::path& file, const std::filesystem::path& victim) {
                         // The target comes first, then the link to create.
                         std::filesystem::create_symlink(victim, file);
                     },
                     RemoveIt, " is a symbolic link"},
        UnusableFile{"FolderInItsPlace", "analytics.jsonl",
                     [](const std::filesystem::path& file, const std::filesystem::path&) {
                         std::filesystem::create_directory(file);
                     },
                     RemoveIt, " is not a regular file"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AnalyticsFileTest, ADiskThatFillsMidRunHoldsTheEventsAndLeavesNoCutLine) {
    LogCapture capture;
    {
        FileAnalyticsSink sink(File(), kQuickRetry);
        for (std::uint64_t i = 1; i <= 3; ++i)
            sink.Append({"before", 1.0, 60, i});
        // Puts the first three lines on disk, so that the file size taken next is a settled base
        // for the limit.
        sink.Flush();
        {
            // Room for part of one more line only.
            FileSizeLimit full(std::filesystem::file_size(File()) + 10);
            for (std::uint64_t i = 4; i <= 40; ++i) {
                sink.Append({"during", 2.0, 120, i});
                sink.Flush();
            }
            // Events 4 to 40 are 37. Event 4 counts as held too, even though a part of its line
            // could fit in the 10 spare bytes.
            EXPECT_EQ(sink.Held(), 37u);
        }
        EXPECT_TRUE(WaitUntilWritten(sink)) << "the held events were never written";
        EXPECT_EQ(sink.Dropped(), 0u);
    }
    EXPECT_EQ(Sequence(File()), OneTo(40)) << "a cut or doubled line, or a lost event";
    const auto warnings = capture.AtLeast(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u) << "said once, not every try";
    EXPECT_NE(warnings[0].text.find("cannot write it"), std::string::npos) << warnings[0].text;
}

TEST_F(AnalyticsFileTest, AFileRemovedMidRunIsStartedAgainAndAFolderRemovedIsWaitedFor) {
    LogCapture capture;
    // A subfolder, so the test can remove the data folder and leave the scratch folder standing.
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directory(data);
    const std::filesystem::path file = FileAnalyticsSink::FileIn(data);
    {
        FileAnalyticsSink sink(file, kQuickRetry);
        sink.Append({"e", 0.0, 0, 1});
        sink.Flush();
        // On POSIX systems a file removed while open still accepts writes that nobody can read
        // later, so the sink has to notice the removal.
        std::filesystem::remove(file);
        sink.Append({"e", 0.0, 0, 2});
        sink.Flush();
        EXPECT_EQ(Sequence(file), OneTo(2, 2)) << "written into the removed file";

        std::filesystem::remove_all(data);
        sink.Append({"e", 0.0, 0, 3});
        sink.Flush();
        // The sink must hold the event and not make the missing folder itself.
        EXPECT_EQ(sink.Held(), 1u);
        // The progress store makes the data folder again.
        std::filesystem::create_directory(data);
        sink.Append({"e", 0.0, 0, 4});
        EXPECT_TRUE(WaitUntilWritten(sink)) << "the held event was never written";
    }
    // Events 1 and 2 went with the removed files, so the last file starts at 3.
    EXPECT_EQ(Sequence(file), OneTo(4, 3));
    const auto warnings = capture.AtLeast(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 2u) << "once for each removal";
    for (const auto& warning : warnings)
        EXPECT_NE(warning.text.find("was removed"), std::string::npos) << warning.text;
}

}  // namespace
}  // namespace Velmor::Testing
