/*
 * Runs the built game binary as a child process and checks its command line from outside: the exit
 * status, the text on stdout and stderr, and what is left in the data folder. A test makes a
 * scratch folder, may plant a store or settings file in it, starts the command with --data-dir
 * pointing there, then inspects the captured output and the folder. Status 0 means the command was
 * carried out and 2 that it was refused. Stores that the tests write themselves are closed before
 * the child starts, so both sides do not hold the database at once. Tables of rows drive the
 * checks for refused usage, for the choice of content folder and for commands started while a game
 * is running.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/storage/SqliteKeyValueStore.h"
#include "framework/PlayerData.h"
#include "framework/ProgressStore.h"
#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/PlantedStore.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace {

using RunResult = Bellhop::Testing::ProcessResult;

// Adds no variables of its own, so the child gets this process's environment with the message box
// turned off. A child that dies from a signal comes back as status -1, which a check for 0 or 2
// catches as well as a wrong exit code.
RunResult RunBellhop(const std::vector<std::string>& args) {
    return Bellhop::Testing::RunBellhopProcess(args);
}

// The entry list has to stay empty, so showing may leave neither a store nor a lock file behind.
TEST(CommandLine, SaveShowJsonOnAnEmptyFolderPrintsTheDefaultRecord) {
    ScratchFolder data;
    RunResult run = RunBellhop({"save", "show", "--json", "--data-dir", data.Path().string()});
    // An assertion that ends the test, because the parser throws on text that is not JSON and
    // would hide the message on stderr.
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["keys"], nlohmann::json::object());
    EXPECT_TRUE(document["saveKey"].is_null());
    // Comparing parsed values ignores key order and white space, while a missing, additional or
    // differently typed field still fails.
    EXPECT_EQ(document["record"],
              nlohmann::json::parse(R"({"GuestCollectedCount": 0, "RoomsOpenedCount": 0,
        "KitchenUnlocked": false, "RestroomUnlocked": false, "TutorialIsCompleted": false, "HasEntered": false})"));
    EXPECT_EQ(data.Entries(), std::vector<std::string>{}) << "showing must not create a store";
}

// Goes through one store's life in order: written with the game's own code, shown, kept from an
// unconfirmed reset, then emptied by a confirmed one.
TEST(CommandLine, SaveShowAndResetWorkOnAStoreTheGameWrote) {
    ScratchFolder data;
    {
        // The inner scope closes this store before the child opens the same file.
        auto store = Velmor::SqliteKeyValueStore::Open(data / "progress.db");
        Quorvel::PlayerData record;
        record.RoomsOpenedCount = 4;
        record.KitchenUnlocked = true;
        Quorvel::SaveProgress(*store, record);
        // Entries beside the progress record, one number and one string, show that the listing
        // keeps each value's type: 140 must come back as a number and not as "140".
        store->SetInt("Money", 140);
        store->SetString("room-2", "room-2");
        store->Commit();
    }
    RunResult shown = RunBellhop({"save", "show", "--json", "--data-dir", data.Path().string()});
    ASSERT_EQ(shown.status, 0) << shown.err;
    nlohmann::json document = nlohmann::json::parse(shown.out);
    EXPECT_EQ(document["keys"]["Money"], 140);
    EXPECT_EQ(document["keys"]["room-2"], "room-2");
    EXPECT_EQ(document["saveKey"], document["keys"]["saveKey"]);
    EXPECT_EQ(document["record"]["RoomsOpenedCount"], 4);
    EXPECT_EQ(document["record"]["KitchenUnlocked"], true);

    // Without --yes a reset is refused, and the message has to name the option that confirms it.
    RunResult refused = RunBellhop({"save", "reset", "--data-dir", data.Path().string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;

    // Here the option stands before the subcommand and in the runs above after it, so both orders
    // have to parse.
    RunResult reset = RunBellhop({"--data-dir", data.Path().string(), "save", "reset", "--yes"});
    ASSERT_EQ(reset.status, 0) << reset.err;
    // A reset must leave a store that opens and has no keys. The null check ends the test before
    // Keys() would be called on nothing.
    auto store = Velmor::SqliteKeyValueStore::OpenExisting(data / "progress.db");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{});
}

// Plain text under the store's name is no SQLite database. The folder must still list that one
// name afterwards, so show neither moves the file aside nor adds a lock file.
TEST(CommandLine, AForeignStoreIsReportedByShowAndLeftAlone) {
    ScratchFolder data;
    ScratchFolder::Write(data / "progress.db", "not a database");
    RunResult run = RunBellhop({"save", "show", "--data-dir", data.Path().string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("progress.db"), std::string::npos) << run.err;
    EXPECT_EQ(data.Entries(), std::vector<std::string>{"progress.db"});
}

// One value of the wrong type does not fail the listing: the real number 12.5 under Money is
// described in its place and the status stays 0. The single folder entry shows that reading did
// not set a damaged copy aside.
TEST(CommandLine, SaveShowNamesAnUnreadableValueAndKeepsNothingAside) {
    ScratchFolder data;
    PlantedStore::Database(data / "progress.db", PlantedStore::OurStamp() +
                                                     PlantedStore::kEntriesTable +
                                                     "INSERT INTO entries VALUES ('Money', 12.5);");
    RunResult shown = RunBellhop({"save", "show", "--data-dir", data.Path().string()});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("\"Money\" = (unreadable: the real number 12.5)"), std::string::npos)
        << shown.out;
    EXPECT_EQ(data.Entries(), std::vector<std::string>{"progress.db"});
}

// This store carries the game's stamp but has a table called notes where the entries table
// belongs. Show can only refuse it, while reset may still replace it, keeping the old file under a
// new name and putting an empty store in its place.
TEST(CommandLine, ResetWorksOnAStoreOfOursWithABrokenTable) {
    ScratchFolder data;
    PlantedStore::Database(data / "progress.db",
                           PlantedStore::OurStamp() + "CREATE TABLE notes(text);");
    RunResult shown = RunBellhop({"save", "show", "--data-dir", data.Path().string()});
    EXPECT_EQ(shown.status, 2);
    EXPECT_NE(shown.err.find("no table of entries"), std::string::npos) << shown.err;

    RunResult reset = RunBellhop({"save", "reset", "--yes", "--data-dir", data.Path().string()});
    ASSERT_EQ(reset.status, 0) << reset.err;
    // Picks out the names with this prefix, since the rest of the new name is not known here.
    // Exactly one is required before moved[0] is read.
    std::vector<std::string> moved = data.Entries("progress.db.damaged-");
    ASSERT_EQ(moved.size(), 1u) << "the broken store must be kept aside";
    // The reset succeeds and still writes to stderr, because the user has to learn where the old
    // store went.
    EXPECT_NE(reset.err.find(moved[0]), std::string::npos) << reset.err;
    auto store = Velmor::SqliteKeyValueStore::OpenExisting(data / "progress.db");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{});
}

// What a row finds in its data folder before the command runs.
using DataPlant = void (*)(const std::filesystem::path& data);

// One command line that must be refused. Without a plant the arguments run exactly as written, so
// the scratch folder is not named to the command; with one, the folder is filled first and passed
// as --data-dir.
struct BadUsage {
    const char* name;
    std::vector<std::string> args;
    DataPlant plant = nullptr;  // set: the command runs on a data folder made by it
    // A row that leaves this out is checked only for its status and the single line, since
    // searching for an empty string succeeds at position 0.
    std::string expected = {};  // a part of the one line on stderr
};

// GoogleTest finds this overload through the argument's type and prints the row's name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const BadUsage& row, std::ostream* out) {
    *out << row.name;
}

class CommandLineBadUsage : public ::testing::TestWithParam<BadUsage> {};

// Holds each refusal to the same contract: status 2, nothing on stdout, one line on stderr
// containing the expected part, and an unchanged data folder.
TEST_P(CommandLineBadUsage, ExitsWithTwoAndOneLine) {
    ScratchFolder data;
    std::vector<std::string> args = GetParam().args;
    if (GetParam().plant) {
        GetParam().plant(data.Path());
        // Goes after the row's own words, so {"save", "show"} runs as save show --data-dir
        // followed by the folder.
        args.push_back("--data-dir");
        args.push_back(data.Path().string());
    }
    // Taken after planting, so the planted store counts as part of the state that has to survive.
    const std::vector<std::string> before = data.Entries();
    RunResult run = RunBellhop(args);
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    // Counting line ends also demands that the message finishes with one: text without a newline
    // counts 0 and fails like a message of two lines.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(GetParam().expected), std::string::npos) << run.err;
    // `save reset` takes the folder's lock first, and the lock file stays (it holds no data).
    std::vector<std::string> after = data.Entries();
    // For ResetOnANewerStore the folder may hold bellhop.lock and progress.db afterwards; with the
    // lock's name removed the list equals the one from before. Nothing happens if there is no lock
    // file.
    std::erase(after, "bellhop.lock");
    EXPECT_EQ(after, before) << "a refused command must change nothing";
}

// Apart from its version, 2 where this build reads 1, the store has the usual table and a row, so
// the version is what the refusal has to be about.
void NewerStore(const std::filesystem::path& data) {
    PlantedStore::Database(data / "progress.db", PlantedStore::OurStamp(2) +
                                                     PlantedStore::kEntriesTable +
                                                     "INSERT INTO entries VALUES ('Money', 900);");
}

// The target exists, so the refusal has to come from progress.db being a link and not from a file
// that cannot be found.
void LinkedStore(const std::filesystem::path& data) {
    std::filesystem::create_symlink("/dev/null", data / "progress.db");
}

// A piece from the middle of the message, hence the unmatched bracket. The show and reset rows
// share it, so both commands must explain a newer store in the same words.
const std::string kNewer = "store version 2; this build reads version 1); nothing was changed";

// Many rows sit just outside a limit: 4294967296 is 2 to the power 32, one more than an unsigned
// 32-bit seed can hold, and a scale of 50 lies under the minimum of 75. Others have an acceptable
// value in a refused form, such as 2e-2, which equals 0.02 but is not plain decimal. Setting
// keys.up to A fails because keys.left already has A by default. The last argument turns a row's
// name into part of the test's name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineBadUsage,
    ::testing::Values(BadUsage{"FramesNotANumber", {"--headless", "--frames", "ten"}},
                      BadUsage{"FramesZero", {"--headless", "--frames", "0"}},
                      BadUsage{"FramesWithTrailingText", {"--headless", "--frames", "10x"}},
                      BadUsage{"SeedNegative", {"--headless", "--seed", "-1"}},
                      BadUsage{"SeedTooLarge", {"--headless", "--seed", "4294967296"}},
                      BadUsage{"FramesMissingValue", {"--headless", "--frames"}},
                      BadUsage{"UnknownOption", {"--fly"}},
                      BadUsage{"UntilAnEventNeverSent",
                               {"--headless", "--bot", "--until", "tutorial_complete"},
                               nullptr,
                               "--until expects \"complete\" or a design event"},
                      BadUsage{"UntilARoomNumberWithALeadingZero",
                               {"--headless", "--bot", "--until", "unlock_room_03"},
                               nullptr,
                               "--until expects"},
                      BadUsage{"UntilWithoutHeadless",
                               {"--bot", "--until", "complete"},
                               nullptr,
                               "go with --headless"},
                      BadUsage{"MaxGameSecondsZero",
                               {"--headless", "--bot", "--max-game-seconds", "0"},
                               nullptr,
                               "--max-game-seconds expects"},
                      BadUsage{"MaxGameSecondsFraction",
                               {"--headless", "--max-game-seconds", "2.5"},
                               nullptr,
                               "--max-game-seconds expects"},
                      BadUsage{"FrameSecondsZero",
                               {"--headless", "--frames", "1", "--frame-seconds", "0"},
                               nullptr,
                               "--frame-seconds expects seconds greater than 0 and at most 1"},
                      BadUsage{"FrameSecondsOverASecond",
                               {"--headless", "--frames", "1", "--frame-seconds", "1.5"},
                               nullptr,
                               "--frame-seconds expects"},
                      BadUsage{"FrameSecondsNotPlain",
                               {"--headless", "--frames", "1", "--frame-seconds", "2e-2"},
                               nullptr,
                               "--frame-seconds expects"},
                      BadUsage{"FrameSecondsInAWindow",
                               {"--frame-seconds", "0.02"},
                               nullptr,
                               "--frame-seconds goes with --headless"},
                      BadUsage{"FrameSecondsOnAReplay",
                               {"--headless", "--replay", "a.replay", "--frame-seconds", "0.02"},
                               nullptr,
                               "leave out --frame-seconds"},
                      BadUsage{"ReportIntoAMissingFolder",
                               {"--headless", "--frames", "1", "--report", "/nonexistent/r.json"},
                               nullptr,
                               "--report: the folder"},
                      BadUsage{"ReportIsAFolder",
                               {"--headless", "--frames", "1", "--report", "/"},
                               nullptr,
                               "not the folder"},
                      BadUsage{"BotOnSave", {"save", "show", "--bot"}, nullptr, "`save`"},
                      BadUsage{"SaveWithoutCommand", {"save"}},
                      BadUsage{"JsonOnReset", {"save", "reset", "--json"}},
                      BadUsage{"RunOptionsOnSave", {"save", "show", "--seed", "3"}},
                      BadUsage{"ShowOnANewerStore", {"save", "show"}, NewerStore, kNewer},
                      BadUsage{
                          "ResetOnANewerStore", {"save", "reset", "--yes"}, NewerStore, kNewer},
                      BadUsage{"ShowThroughALinkedStore",
                               {"save", "show"},
                               LinkedStore,
                               "progress.db is a symbolic link"},
                      BadUsage{"ResetThroughALinkedStore",
                               {"save", "reset", "--yes"},
                               LinkedStore,
                               "progress.db is a symbolic link"},
                      BadUsage{"ReplayInAWindow",
                               {"--replay", "run.replay"},
                               nullptr,
                               "--replay plays a replay headless; add --headless"},
                      BadUsage{"ReplayWithASeed",
                               {"--headless", "--replay", "run.replay", "--seed", "2"},
                               nullptr,
                               "takes the seed, the scene and --dev from the replay file"},
                      BadUsage{"ReplayWhileRecording",
                               {"--headless", "--replay", "a.replay", "--record", "b.replay"},
                               nullptr,
                               "--replay and --record do not go together"},
                      BadUsage{"ReplayRunningTheTimeAway",
                               {"--headless", "--replay", "a.replay", "--away"},
                               nullptr,
                               "--replay runs the time away its session ran; leave out --away"},
                      BadUsage{"RecordIntoAFolder",
                               {"--headless", "--frames", "3", "--record", "/tmp"},
                               nullptr,
                               "--record expects a replay file to write, not the folder"},
                      BadUsage{"RecordIntoAMissingFolder",
                               {"--headless", "--frames", "3", "--record", "/nowhere/run.replay"},
                               nullptr,
                               "--record: the folder \"/nowhere\" does not exist"},
                      BadUsage{"ReplayEmptyName", {"--headless", "--replay", ""}},
                      BadUsage{"CommitLogInAWindow",
                               {"--commit-log", "commits.log"},
                               nullptr,
                               "--commit-log go with --headless"},
                      BadUsage{"CommitLogIntoAMissingFolder",
                               {"--headless", "--frames", "3", "--commit-log", "/nowhere/c.log"},
                               nullptr,
                               "--commit-log: the folder \"/nowhere\" does not exist"},
                      BadUsage{"ReplayOnSave", {"save", "show", "--replay", "run.replay"}},
                      BadUsage{"SetWithoutEquals",
                               {"--headless", "--frames", "1", "--set", "audio.music"},
                               nullptr,
                               "--set expects KEY=VALUE"},
                      BadUsage{"SetAnUnknownKey",
                               {"--headless", "--frames", "1", "--set", "audio.volume=1"},
                               nullptr,
                               "there is no setting \"audio.volume\""},
                      BadUsage{"SetAVolumeAboveOne",
                               {"--headless", "--frames", "1", "--set", "audio.effects=1.5"},
                               nullptr,
                               "audio.effects takes a volume from 0 to 1"},
                      BadUsage{"SetAVolumeNotANumber",
                               {"--headless", "--frames", "1", "--set", "audio.music=nan"},
                               nullptr,
                               "audio.music takes a volume from 0 to 1"},
                      BadUsage{"SetUiScaleBelowItsRange",
                               {"--headless", "--frames", "1", "--set", "ui.scale=50"},
                               nullptr,
                               "ui.scale takes a percentage from 75 to 200"},
                      BadUsage{"SetGameSpeedFour",
                               {"--headless", "--frames", "1", "--set", "game.speed=4"},
                               nullptr,
                               "game.speed takes 1, 2 or 3"},
                      BadUsage{"SetAFlagToMaybe",
                               {"--headless", "--frames", "1", "--set", "video.vsync=maybe"},
                               nullptr,
                               "video.vsync takes true or false"},
                      BadUsage{"SetAMoveKeyAnotherDirectionHas",
                               {"--headless", "--frames", "1", "--set", "keys.up=A"},
                               nullptr,
                               "A is bound to both keys.up and keys.left"},
                      BadUsage{"SetAnUnknownKeyName",
                               {"--headless", "--frames", "1", "--set", "keys.up=Comma"},
                               nullptr,
                               "keys.up takes one or two key names"},
                      BadUsage{"SetOnSave", {"save", "show", "--set", "audio.music=0"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CommandLine, VersionAndHelpSucceed) {
    RunResult version = RunBellhop({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find(BELLHOP_VERSION), std::string::npos) << version.out;
    RunResult help = RunBellhop({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--data-dir"), std::string::npos) << help.out;
    for (const char* key : {"audio.music", "audio.effects", "audio.muted", "ui.scale",
                            "ui.colourSafe", "video.fullscreen", "video.vsync", "keys.up",
                            "keys.right", "game.speed", "game.earnWhileAway"}) {
        // The line break and two spaces before the key and the space after it make it match only
        // as the start of its own help line. A mention inside a sentence, or a longer key that
        // begins the same way, does not count.
        EXPECT_NE(help.out.find(std::string("\n  ") + key + " "), std::string::npos)
            << "--help lists " << key << ":\n"
            << help.out;
    }
}

// The game speed runs more game per frame; the settings of a headless run are
// the defaults and --set, so a run repeats whatever the player's file says.
TEST(CommandLine, SetGameSpeedScalesGameTimeForThatRunOnly) {
    ScratchFolder data;
    // An output stream does not create missing folders, so config has to exist before the file is
    // opened.
    std::filesystem::create_directories(data / "config");
    {
        // The scope closes the stream, which flushes the text to the file before the first run
        // starts.
        std::ofstream file(data / "config" / "settings.json");
        file << R"({"game.speed": 2})";
    }
    // Plays 60 frames with the given options added and returns the number printed after
    // "game_seconds=", a label of 13 characters. Conversion stops at the first character that is
    // not part of the number, so later output does no harm. A missing label gives -1, which misses
    // the expected values and fails there.
    auto gameSeconds = [&data](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--frames", "60", "--data-dir",
                                         data.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult run = RunBellhop(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::size_t at = run.out.find("game_seconds=");
        return at == std::string::npos ? -1.0 : std::stod(run.out.substr(at + 13));
    };
    // Sixty frames at normal speed make about one second of game time. If the file's speed of 2
    // were applied, this would be about 2 and far outside the tolerance.
    const double normal = gameSeconds({});
    EXPECT_NEAR(normal, 1.0, 0.02) << "a headless run leaves the settings file alone";
    EXPECT_NEAR(gameSeconds({"--set", "game.speed=3"}), 3.0 * normal, 0.02);
    // After the first --set both keys.up and keys.left are A, and the second moves keys.left to J.
    // Clashes must therefore be judged once all settings are applied, not after each one.
    EXPECT_NEAR(gameSeconds({"--set", "keys.up=A", "--set", "keys.left=J"}), normal, 0.02)
        << "keys that clash only half-way along the command line are taken";
    // Compared character for character, so values given with --set must not be written back and
    // the file must not even be reformatted.
    std::ifstream file(data / "config" / "settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), R"({"game.speed": 2})");
}

// Giving --data-dir alone has to move both the store and the config folder.
TEST(CommandLine, PrintPathsPutsEverythingUnderTheDataDir) {
    ScratchFolder data;
    RunResult run = RunBellhop({"--data-dir", data.Path().string(), "--print-paths"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find((data / "progress.db").string()), std::string::npos) << run.out;
    EXPECT_NE(run.out.find((data / "config").string()), std::string::npos) << run.out;
}

// Which content folder a run would read, and how it was chosen. The built
// program has no installed content beside it (../share/bellhop), so it falls
// back to the source tree's.
struct ContentPlace {
    const char* name;
    std::vector<std::string> args;  // "{dir}" stands for a scratch content folder
    std::string variable;           // BELLHOP_CONTENT's value, "{dir}" likewise
    bool scratchFolder;             // the line names the scratch folder, else the source tree's
    // The reason printed in brackets after the folder.
    const char* source;
};

void PrintTo(const ContentPlace& row, std::ostream* out) {
    *out << row.name;
}

class PrintPathsContent : public ::testing::TestWithParam<ContentPlace> {};

TEST_P(PrintPathsContent, NamesTheFolderAndHowItWasChosen) {
    const ContentPlace& row = GetParam();
    ScratchFolder data;
    ScratchFolder content;
    // The table is built before any scratch folder exists, so rows write "{dir}" and it is filled
    // in here. Only the first occurrence, five characters long, is replaced; other text comes back
    // unchanged.
    auto fill = [&](std::string text) {
        if (const std::size_t at = text.find("{dir}"); at != std::string::npos)
            text.replace(at, 5, content.Path().string());
        return text;
    };
    std::vector<std::string> args{"--data-dir", data.Path().string(), "--print-paths"};
    for (const std::string& arg : row.args)
        args.push_back(fill(arg));
    // The variable is passed for every row, so a BELLHOP_CONTENT from the shell that started the
    // tests is replaced and cannot decide the result.
    RunResult run =
        Bellhop::Testing::RunBellhopProcess(args, {"BELLHOP_CONTENT=" + fill(row.variable)});
    ASSERT_EQ(run.status, 0) << run.err;
    // Both paths are resolved in full, since the program prints the resolved folder and a
    // temporary directory may itself be reached through a link.
    const std::filesystem::path folder =
        row.scratchFolder ? std::filesystem::canonical(content.Path())
                          : std::filesystem::canonical(BELLHOP_SOURCE_DIR "/content");
    // Matches from the label to the line end, which ties the folder to its reason: the right
    // folder with the wrong source fails.
    EXPECT_NE(run.out.find("content: " + folder.string() + " (" + row.source + ")\n"),
              std::string::npos)
        << run.out;
}

// Each row adds a stronger choice: the source tree, then the variable over it, then --content over
// the variable. In the last row the variable names the source tree and the option the scratch
// folder, so the printed folder tells which of them won.
INSTANTIATE_TEST_SUITE_P(
    Order, PrintPathsContent,
    ::testing::Values(
        ContentPlace{"SourceTreeWithoutAnInstall", {}, "", false, "the source tree's"},
        ContentPlace{"VariableOverridesTheSearch", {}, "{dir}", true, "$BELLHOP_CONTENT"},
        ContentPlace{"CommandLineOverridesTheVariable",
                     {"--content", "{dir}"},
                     BELLHOP_SOURCE_DIR "/content",
                     true,
                     "--content"}),
    [](const auto& row) { return std::string(row.param.name); });

// The content folder named here is never created. The command has to end with 2, yet first print
// the folders it does know, so the user still gets those.
TEST(CommandLine, PrintPathsWithAMissingContentFolderSaysWhatToFix) {
    ScratchFolder data;
    RunResult run = RunBellhop({"--data-dir", data.Path().string(), "--print-paths", "--content",
                                (data / "nowhere").string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.out.find("log:"), std::string::npos) << "the other folders still print";
    EXPECT_NE(run.err.find("no content folder here"), std::string::npos) << run.err;
    // The first line end must be the last character. Empty text would also meet this, as both
    // sides wrap to the same largest value, so the search above is what proves there is a message.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
}

// The folder is only named, not made, so the run itself has to create it.
TEST(CommandLine, AHeadlessRunCreatesTheMissingDataDirPrivate) {
    ScratchFolder scratch;
    std::filesystem::path data = scratch / "fresh";
    // Whether three frames reach a goal is the loop's business; the folder must exist either way.
    RunResult run =
        RunBellhop({"--headless", "--frames", "3", "--seed", "7", "--data-dir", data.string()});
    EXPECT_NE(run.status, 2) << run.err;
    ASSERT_TRUE(std::filesystem::is_directory(data));
    // Exact equality with mode 0700: any right for the group or for others fails.
    EXPECT_EQ(std::filesystem::status(data).permissions(), std::filesystem::perms::owner_all);
}

// Whether another process holds the lock on `file` (tried without waiting).
bool LockHeld(const std::filesystem::path& file) {
    // The file is opened without being created, so probing leaves no lock file behind. A flock
    // belongs to the opened file and not to its path, so this separate opening conflicts with a
    // lock that the game holds through its own.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // No lock file yet means no lock, which lets a caller keep polling while the game is still
    // starting.
    if (fd < 0)
        return false;
    // Any failure to lock counts as held. On success the probe owns the lock itself for a moment,
    // and closing the descriptor gives it back.
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

// One command tried against a data folder that a running game has locked.
struct WhileAGameRuns {
    const char* name;
    std::vector<std::string> args;
    int status;
    // Null for a command that is allowed, which skips the checks on stderr.
    const char* mentions;  // in the one line of a refusal
};

void PrintTo(const WhileAGameRuns& row, std::ostream* out) {
    *out << row.name;
}

class CommandLineWhileAGameRuns : public ::testing::TestWithParam<WhileAGameRuns> {};

// Starts a long game, waits until it has locked the folder, runs the row's command beside it, then
// kills the game and checks that the lock is gone and the progress is not.
TEST_P(CommandLineWhileAGameRuns, OnlyReadingGoesAhead) {
    ScratchFolder data;
    {
        auto store = Velmor::SqliteKeyValueStore::Open(data / "progress.db");
        // Gives the last check something to find: without an entry, a deleted store and an
        // untouched one would both show no keys.
        store->SetInt("Money", 140);
        store->Commit();
    }
    // A billion frames keep the game busy until it is killed. If an assertion leaves the test
    // early, the object's destructor ends the process.
    Bellhop::Testing::RunningBellhop game(
        {"--headless", "--frames", "1000000000", "--data-dir", data.Path().string()});
    ASSERT_TRUE(game.Started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A started process has not necessarily reached its lock, and a command run too soon could
    // take the folder first. The loop looks every 20 milliseconds for up to 60 seconds and gives
    // up at once if the game has exited.
    while (!LockHeld(data / "bellhop.lock")) {
        ASSERT_TRUE(game.Running()) << "the game ended before it locked its data folder";
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the game never took the lock";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--data-dir", data.Path().string()});
    RunResult run = RunBellhop(args);
    EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
    if (GetParam().mentions) {
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
    }
    EXPECT_TRUE(game.Running()) << "the running game was disturbed";

    // Kill() waits for the process to end, and by then the system has closed its files and
    // released the lock, so the next line needs no polling. The game gets no chance to clean up
    // after SIGKILL.
    game.Kill();
    EXPECT_FALSE(LockHeld(data / "bellhop.lock")) << "a killed game left its lock behind";
    // Run for every row, so a refused reset is also shown to have deleted nothing.
    RunResult shown = RunBellhop({"save", "show", "--json", "--data-dir", data.Path().string()});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_FALSE(nlohmann::json::parse(shown.out)["keys"].empty()) << "the progress was deleted";
}

// A second game and a reset both need the folder to themselves and are refused; showing only
// reads, so it goes ahead beside the game.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineWhileAGameRuns,
    ::testing::Values(
        WhileAGameRuns{"SecondGame", {"--headless", "--frames", "3"}, 2, "a game is running on"},
        WhileAGameRuns{"SaveReset", {"save", "reset", "--yes"}, 2, "a game is running on"},
        WhileAGameRuns{"SaveShowReads", {"save", "show", "--json"}, 0, nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

// Writing by others is worth one warning line but no refusal: the run still ends with 0.
TEST(CommandLine, AHeadlessRunInASharedFolderSaysSoOnceAndLeavesItsMode) {
    ScratchFolder shared;
    // Mode 01777 lets everyone write and has the sticky bit, as /tmp usually does. It is set
    // explicitly, so the process's umask has no say in it.
    std::filesystem::permissions(shared.Path(), std::filesystem::perms(01777));
    RunResult run =
        RunBellhop({"--headless", "--frames", "3", "--data-dir", shared.Path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("others can write to " + shared.Path().string()), std::string::npos)
        << run.err;
    EXPECT_EQ(std::filesystem::status(shared.Path()).permissions(), std::filesystem::perms(01777))
        << "a shared folder must stay shared";
    // What the run creates inside must be closed to others even though the folder around it is
    // open to all.
    EXPECT_EQ(std::filesystem::status(shared / "state").permissions(),
              std::filesystem::perms::owner_all);
}

}  // namespace
