/*
 * Starts the game binary as a child process without a window and judges it from outside: by exit
 * status, stdout, stderr and the files it leaves. Good runs end with 0 and print a summary that
 * Lines and Value take apart. Refused starts are rows of a BadRun table, whose test plants files,
 * links or a store, runs the game and expects status 2 with one line on stderr. Runs that lose
 * something midway are checked on their own: a linked log only warns, while a store that stops
 * taking writes ends the run with 1. Data folders are fresh scratch folders, so the tests share no
 * state on disk.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "engine/storage/SqliteKeyValueStore.h"
#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/PlantedStore.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Bellhop::Testing {
namespace {

const std::string kTestScene =
    std::string(BELLHOP_SOURCE_DIR) + "/tests/app/data/HeadlessScene.json";

// A closing newline adds no empty entry: "a\n" gives one line, "a\n\n" gives two and empty text
// gives none. The tests that count summary lines rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The value of `key=` in a summary line, or "" when missing.
std::string Value(const std::string& line, const std::string& key) {
    // The added space lets the first key of the line match too, and makes a match begin at a whole
    // key. Without it "update_us" would be found inside "fixed_update_us=".
    const std::string padded = " " + line;
    const std::size_t at = padded.find(" " + key + "=");
    if (at == std::string::npos)
        return {};
    // Steps over the space, the key and the "=". For "frames=90 x=1" the match is at 0, so start
    // is 8 and the next space is at 10, which gives "90". For the last value find returns npos;
    // the length is then far too large and substr stops at the end of the line.
    const std::size_t start = at + key.size() + 2;
    return padded.substr(start, padded.find(' ', start) - start);
}

TEST(HeadlessRun, RunsTheTestSceneAndPrintsOneSummaryLine) {
    ScratchFolder data;
    ProcessResult run = RunBellhopProcess({"--headless", "--frames", "90", "--scene", kTestScene,
                                           "--data-dir", data.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The summary has to be all of stdout, since a second line would break callers that read it as
    // one record. The assertion below also guards lines[0].
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    const std::string& line = lines[0];
    EXPECT_EQ(Value(line, "frames"), "90") << line;
    // 90 frames in 1.5 seconds make a step of 1/60 second. The value is compared as text, so the
    // three decimals are part of what is checked.
    EXPECT_EQ(Value(line, "game_seconds"), "1.500") << line;
    EXPECT_FALSE(Value(line, "wall_seconds").empty()) << line;
    for (const char* phase :
         {"fixed_update", "fixed_step", "update", "after_update", "routines", "tweens",
          "late_update", "deferred", "destroy", "scene_load", "commit"}) {
        const std::string mean = Value(line, std::string(phase) + "_us");
        // Has to stop the test, because std::stod throws on an empty string. A phase dropped from
        // the summary is then named in the message instead of ending in an exception.
        ASSERT_FALSE(mean.empty()) << phase << " missing from: " << line;
        EXPECT_GE(std::stod(mean), 0.0) << line;
    }
    EXPECT_GT(std::stod(Value(line, "fixed_step_us")), 0.0) << "physics ran no steps: " << line;
    EXPECT_TRUE(std::filesystem::exists(data / "progress.db"))
        << "the run has no store in its data folder";
    for (const char* file : {"bellhop.lock", "state/bellhop.log"}) {
        // The permissions are compared as an exact value, so a single bit for the group or for
        // others fails. A missing file reports perms::unknown, so this also proves that the run
        // created it.
        EXPECT_EQ(std::filesystem::status(data / file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    }
    EXPECT_NE(ScratchFolder::Read(data / "state/bellhop.log").find("started; data folder"),
              std::string::npos)
        << "the log file tells the runs apart";
}

TEST(HeadlessRun, RunsTheBuildListsStartupSceneByDefault) {
    ScratchFolder data;
    ProcessResult run =
        RunBellhopProcess({"--headless", "--frames", "3", "--data-dir", data.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // No --scene is passed here, so the scene comes from the build list. With empty output at(0)
    // throws, and googletest reports that as a failure of this test.
    EXPECT_EQ(Value(Lines(run.out).at(0), "frames"), "3") << run.out;
    EXPECT_EQ(std::filesystem::status(data / "analytics.jsonl").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Scene and frame count are fixed here, so two calls differ only in seed and data folder, and a
// difference between their dumps must come from one of those. The caller keeps the folder, because
// the store in it is read again after the run.
ProcessResult SeededRun(const ScratchFolder& data, const std::string& seed) {
    return RunBellhopProcess({"--headless", "--frames", "120", "--seed", seed, "--scene",
                              kTestScene, "--dump-state", "--data-dir", data.Path().string()});
}

// The dump that follows the summary line.
nlohmann::json State(const ProcessResult& run) {
    // Parsing starts behind the first newline, so the summary is skipped. Output without a newline
    // is parsed from 0 as a whole; text that is not JSON makes parse throw, which fails the
    // calling test.
    const std::size_t newline = run.out.find('\n');
    return nlohmann::json::parse(run.out.substr(newline == std::string::npos ? 0 : newline + 1));
}

TEST(HeadlessRun, TwoRunsWithTheSameSeedEndInTheSameState) {
    ScratchFolder first;
    ScratchFolder second;
    ScratchFolder other;
    // Two runs share seed 7 and a third takes 8. The equal pair shows that nothing but the seed
    // steers the game, folder paths included; the odd one shows that the seed is used at all,
    // which two equal dumps alone could not prove.
    ProcessResult a = SeededRun(first, "7");
    ProcessResult b = SeededRun(second, "7");
    ProcessResult c = SeededRun(other, "8");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    ASSERT_EQ(c.status, 0) << c.err;
    const nlohmann::json stateA = State(a);
    EXPECT_EQ(stateA, State(b)) << "the same seed and frames gave different game states";
    EXPECT_EQ(stateA["frames"], 120);
    EXPECT_EQ(stateA["objects"].size(), 7u) << stateA.dump(1);
    EXPECT_NE(stateA["nextRandom"], State(c)["nextRandom"])
        << "the seed did not reach the world's generator";

    // The dump shows the state as the run ended, while this asks a second process for what reached
    // the store on disk. The scratch folders must still exist, so they are declared at the top of
    // the test.
    ProcessResult shownA =
        RunBellhopProcess({"save", "show", "--json", "--data-dir", first.Path().string()});
    ProcessResult shownB =
        RunBellhopProcess({"save", "show", "--json", "--data-dir", second.Path().string()});
    ASSERT_EQ(shownA.status, 0) << shownA.err;
    EXPECT_EQ(shownA.out, shownB.out);
}

// Runs the game allowed to write no file past `bytes` (as a full disk would
// stop it), with the signal that would end it at the limit ignored.
ProcessResult RunBellhopWithFileLimit(long bytes, const std::vector<std::string>& args) {
    // After the script, sh takes the next word as $0, so `bytes` is $1. The shift drops it and
    // leaves the binary and its arguments as "$@", where the quotes keep an argument with spaces
    // in one piece. An ignored signal stays ignored across exec, so a write past the limit fails
    // with an error the game can handle instead of killing it. Because of exec no shell is left in
    // between, and the status the test sees is the game's own.
    std::vector<std::string> argv{
        "sh",
        "-c",
        "limit=$1; shift; trap '' XFSZ; exec prlimit --fsize=\"$limit\" -- \"$@\"",
        "sh",
        std::to_string(bytes),
        BELLHOP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

// A store of ours as a game leaves it, with one frame committed.
void GoodStore(const std::filesystem::path& data) {
    auto store = Velmor::SqliteKeyValueStore::Open(data / "progress.db");
    // One entry is enough to make this progress of its own. The replay row needs that: its header
    // starts from an empty store, so a folder holding Money counts as other progress.
    store->SetInt("Money", 35);
    store->Commit();
}

// One way to make the game refuse to start. The test applies the members in a fixed order: files,
// links, plant, readOnlyStore, then the run. Files go into a folder beside the data folder,
// whereas links and plant work inside the data folder. The defaults of the last members let a
// simple row end after `expected`.
struct BadRun {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // written into a fresh folder
    // Appended to the arguments the test passes in each case, among them --frames 5, so a row
    // gives only what is special to it.
    std::vector<std::string> args;                           // "{dir}" becomes that folder
    // Entries have the form NAME=value, and "{dir}" is replaced here as well. They are used only
    // when fileSizeLimit is 0, since the limited run takes no environment.
    std::vector<std::string> environment;
    std::string expected;  // a part of the one line on stderr
    // Symbolic links planted in the data folder, to targets with "{dir}".
    std::vector<std::pair<std::string, std::string>> links = {};
    // What the data folder holds before the run.
    void (*plant)(const std::filesystem::path& data) = nullptr;
    // Needs a `plant` that creates progress.db, because that is the file made read-only.
    bool readOnlyStore = false;  // the planted store is then made read-only
    long fileSizeLimit = 0;      // set: no file may grow past this many bytes
};

// Every file below `folder` with its contents.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
    // Keys are paths relative to `folder`, and the map sorts them, so two snapshots compare equal
    // whatever order the directory is read in. Folders get an entry of their own, so even a new
    // empty folder shows up as a difference.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        files[entry.path().lexically_relative(folder).string()] =
            entry.is_regular_file() ? ScratchFolder::Read(entry.path()) : "(folder)";
    }
    return files;
}

// Googletest finds this overload through the namespace of BadRun, so it has to stay beside the
// type. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const BadRun& row, std::ostream* out) {
    *out << row.name;
}

class HeadlessBadRun : public ::testing::TestWithParam<BadRun> {};

TEST_P(HeadlessBadRun, ExitsWithTwoAndOneLineBeforeAnyFrame) {
    // `dir` holds the input files and the link targets and must come out of the run unchanged.
    // `data` belongs to the run, which may create files there even when it refuses to start.
    ScratchFolder dir;
    ScratchFolder data;
    for (const auto& [relative, text] : GetParam().files) {
        std::filesystem::create_directories((dir / relative).parent_path());
        ScratchFolder::Write(dir / relative, text);
    }
    // Replaces the first "{dir}" only, so a string may name the folder once.
    // "BELLHOP_CONTENT={dir}/content" becomes the scratch path with /content behind it, and a
    // string without the mark passes through unchanged. The 5 is the length of "{dir}".
    auto expand = [&](std::string s) {
        if (const std::size_t at = s.find("{dir}"); at != std::string::npos)
            s.replace(at, 5, dir.Path().string());
        return s;
    };
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir",
                                     data.Path().string()};
    for (const std::string& a : GetParam().args)
        args.push_back(expand(a));
    std::vector<std::string> environment;
    for (const std::string& e : GetParam().environment)
        environment.push_back(expand(e));
    // The link goes into the data folder and its target is expanded. The target need not exist,
    // which is how DanglingLockFileLink gets a link to nowhere.
    for (const auto& [link, target] : GetParam().links)
        std::filesystem::create_symlink(expand(target), data / link);
    if (GetParam().plant)
        GetParam().plant(data.Path());
    // Declared outside the `if` so that it lives until the test ends: the file has to be still
    // read-only while the game runs. It must also come after `plant`, which creates the file.
    std::optional<PlantedStore::ReadOnlyFile> readOnly;
    if (GetParam().readOnlyStore) {
        readOnly.emplace(data / "progress.db");
        if (!readOnly->Made())
            GTEST_SKIP() << PlantedStore::ReadOnlyFile::kCannot;
    }
    // Taken after all planting and right before the run. If the game wrote through a link, "kept"
    // in the victim file would change, or the missing target of a dangling link would appear as a
    // new entry.
    const auto before = Contents(dir.Path());
    ProcessResult run = GetParam().fileSizeLimit
                            ? RunBellhopWithFileLimit(GetParam().fileSizeLimit, args)
                            : RunBellhopProcess(args, environment);
    EXPECT_EQ(Contents(dir.Path()), before) << "a refused run wrote outside its data folder";
    // Status 2 means that the start was refused. It is kept apart from 1, the status of a run that
    // played but could not save its progress.
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_TRUE(run.out.empty()) << "a summary was printed for a refused run: " << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The range stops one short of the end to leave out the closing newline, which is itself below
    // 0x20; with empty output nothing is subtracted, as end() - 1 would lie before the beginning.
    // The parameter is unsigned because bytes of UTF-8 text from 0x80 up would be negative in a
    // signed char and count as control characters.
    EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end() - (run.err.empty() ? 0 : 1),
                             [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        << "a control character reached the terminal: " << run.err;
    EXPECT_NE(run.err.find(GetParam().expected), std::string::npos) << run.err;
}

// Scene paths are relative to the content folder, so rows that use this list supply
// content/scenes/start.json. Its place in the list is build index 0.
const std::string kBuildList = R"({"scenes": ["scenes/start.json"]})";

// The shipped content folder (build list, scenes, templates) with the hotel's
// root object `name` taken out, or with `replace` standing in for it.
std::vector<std::pair<std::string, std::string>> HotelWithout(const std::string& name,
                                                              const std::string& replace = {}) {
    const std::filesystem::path shipped = std::filesystem::path(BELLHOP_SOURCE_DIR) / "content";
    // Reads a whole file into a string; the empty braces stand for the end-of-stream iterator. A
    // file that cannot be opened gives an empty string, which parse then rejects for hotel.json.
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* file : {"build.json", "scenes/startup.json"})
        files.emplace_back(std::string("content/") + file, read(shipped / file));
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "templates"))
        files.emplace_back("content/templates/" + entry.path().filename().string(),
                           read(entry.path()));
    // ordered_json keeps the keys in the order of the file, where plain json would sort them.
    // Apart from white space the copy then differs from the shipped hotel only in the object taken
    // out or replaced.
    nlohmann::ordered_json hotel =
        nlohmann::ordered_json::parse(read(shipped / "scenes/hotel.json"));
    auto& objects = hotel["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        // An object without a name counts as "" and is passed over. If no object bears `name`, the
        // hotel goes into the row unchanged.
        if (it->value("name", "") == name) {
            // Only the first match is changed. The loop must end after it, because erase makes
            // `it` invalid and another ++it would be undefined.
            if (replace.empty())
                objects.erase(it);
            else
                *it = nlohmann::ordered_json::parse(replace);
            break;
        }
    }
    files.emplace_back("content/scenes/hotel.json", hotel.dump());
    return files;
}

// A replay's header as this build writes it, with `version` in place of its own.
std::string ReplayHeader(const std::string& version = BELLHOP_VERSION) {
    return R"({"bellhop_replay":1,"developer_mode":false,"scene":null,"seed":4,"store":{},)"
           R"("version":")" +
           version + "\"}\n";
}
const std::string kReplayFrame = "[0.016666668,0,1]\n";

// Deep(2) gives "position": [[]]. The brackets balance, so the text is valid JSON and the nesting
// depth is what gets it refused.
std::string Deep(int depth) {
    return R"({"objects": [{"name": "A", "position": )" +
           std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}]}";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessBadRun,
    ::testing::Values(
        BadRun{
            "BrokenSceneFile",
            {{"broken.json",
              R"({"objects": [{"name": "Lobby", "components": [{"type": "Rigidbody", "fields": {"mass": "heavy"}}]}]})"}},
            {"--scene", "{dir}/broken.json"},
            {},
            "broken.json: object \"Lobby\", field \"Rigidbody.mass\": expected a number, not "
            "\"heavy\""},
        BadRun{"MissingSceneFile",
               {},
               {"--scene", "{dir}/none.json"},
               {},
               "none.json: no such scene file"},
        BadRun{"BrokenStartupSceneInAContentFolder",
               {{"content/build.json", kBuildList},
                {"content/scenes/start.json", R"({"objects": [{"name": "A"}],)"}},
               {"--content", "{dir}/content"},
               {},
               "content/scenes/start.json: malformed JSON at line 1"},
        BadRun{"BrokenTemplateFromTheEnvironment",
               {{"content/build.json", kBuildList},
                {"content/scenes/start.json", R"({"objects": [{"name": "A"}]})"},
                {"content/templates/Guest.json",
                 R"({"name": "Guest", "components": [{"type": "Unheard"}]})"}},
               {},
               {"BELLHOP_CONTENT={dir}/content"},
               "content/templates/Guest.json: object \"Guest\", field \"components[0]\": unknown "
               "component type"},
        BadRun{"SceneNestedAHundredThousandDeep",
               {{"deep.json", Deep(100000)}},
               {"--scene", "{dir}/deep.json"},
               {},
               "deep.json: arrays and objects nest deeper than 512 levels at line 1, column"},
        BadRun{
            "NumberBeyondADoubleInAScene",
            {{"huge.json",
              R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "fields": {"mass": 1e999}}]}]})"}},
            {"--scene", "{dir}/huge.json"},
            {},
            "huge.json: field \"objects[0].components[0].fields.mass\": the number \"1e999\" "
            "is out of range"},
        BadRun{"NumberBeyondADoubleInTheBuildList",
               {{"content/build.json", R"({"scenes": ["scenes/start.json", 1e400]})"},
                {"content/scenes/start.json", R"({"objects": [{"name": "A"}]})"}},
               {"--content", "{dir}/content"},
               {},
               "content/build.json: field \"scenes[1]\": the number \"1e400\" is out of range"},
        BadRun{
            "ControlCharactersInAnObjectName",
            {{"named.json",
              R"({"objects": [{"name": "\u001b[2JLobby\r", "components": [{"type": "Rigidbody", "fields": {"mass": "\u001b[H"}}]}]})"}},
            {"--scene", "{dir}/named.json"},
            {},
            "named.json: object \"\\x1b[2JLobby\\x0d\", field \"Rigidbody.mass\": expected a "
            "number, "
            "not \"\\u001b[H\""},
        BadRun{"HotelWithoutBootstrap",
               HotelWithout("Bootstrap"),
               {"--content", "{dir}/content"},
               {},
               "content/scenes/hotel.json: build index 1 needs an active Bootstrap (it starts the "
               "game); this scene has none"},
        BadRun{
            "HotelWithAnInactiveBootstrap",
            HotelWithout(
                "Bootstrap",
                R"({"name": "Bootstrap", "active": false, "components": [{"type": "Bootstrap"}]})"),
            {"--content", "{dir}/content"},
            {},
            "content/scenes/hotel.json: build index 1 needs an active Bootstrap"},
        BadRun{"HotelWithoutStates",
               HotelWithout("States"),
               {"--content", "{dir}/content"},
               {},
               "content/scenes/hotel.json: the scene cannot start: Start: "
               "no game state is registered under Loading"},
        BadRun{"HotelWithoutInstallers",
               HotelWithout("Installers"),
               {"--content", "{dir}/content"},
               {},
               "content/scenes/hotel.json: the scene cannot start: Start: "
               "no PlayerData to inject"},
        BadRun{"HotelWithoutThePlayer",
               HotelWithout("Player"),
               {"--content", "{dir}/content"},
               {},
               "content/scenes/hotel.json: the scene cannot start: Start: "
               "MoneyStackingSystem: GameData.Player is not set"},
        BadRun{"SceneFileThatCannotStart",
               {{"nostart.json",
                 R"({"objects": [{"name": "Game", "components": [{"type": "Bootstrap"}]}]})"}},
               {"--scene", "{dir}/nostart.json"},
               {},
               "nostart.json: the scene cannot start: Start: no PlayerData to inject"},
        BadRun{"NoContentFolder",
               {},
               {"--content", "{dir}/nowhere"},
               {},
               "pass --content DIR or set BELLHOP_CONTENT"},
        BadRun{"LockFileIsALink",
               {{"victim", "kept"}},
               {},
               {},
               "bellhop.lock is a symbolic link",
               {{"bellhop.lock", "{dir}/victim"}}},
        BadRun{"DanglingLockFileLink",
               {},
               {},
               {},
               "bellhop.lock is a symbolic link",
               {{"bellhop.lock", "{dir}/not-yet"}}},
        BadRun{"StateFolderIsALink",
               {{"elsewhere/victim", "kept"}},
               {},
               {},
               "state is a symbolic link",
               {{"state", "{dir}/elsewhere"}}},
        BadRun{"ConfigFolderIsALink",
               {{"elsewhere/victim", "kept"}},
               {},
               {},
               "config is a symbolic link",
               {{"config", "{dir}/elsewhere"}}},
        BadRun{"LinkedStoreJournal",
               {},
               {},
               {},
               "progress.db-wal is a symbolic link",
               {},
               [](const std::filesystem::path& data) {
                   // The store comes first, so that GoodStore does not itself open a store whose
                   // journal is a link. The target is not created, since the link alone has to be
                   // enough for a refusal.
                   GoodStore(data);
                   std::filesystem::create_symlink(data / "elsewhere", data / "progress.db-wal");
               }},
        BadRun{"NewerStore",
               {},
               {},
               {},
               "store version 3; this build reads version 1); nothing was changed",
               {},
               [](const std::filesystem::path& data) {
                   // The store bears our stamp and our table and differs in the version, 3 where
                   // the build reads 1. The refusal is then about the version and not about a
                   // foreign file.
                   PlantedStore::Database(data / "progress.db",
                                          PlantedStore::OurStamp(3) + PlantedStore::kEntriesTable);
               }},
        BadRun{"ReadOnlyStore", {}, {}, {}, "the file is read-only", {}, GoodStore, true},
        BadRun{"ReplayMissing",
               {},
               {"--replay", "{dir}/none.replay"},
               {},
               "none.replay does not exist"},
        BadRun{"ReplayOfAScene",
               {{"scene.replay", R"({"objects": [{"name": "A"}]})"}},
               {"--replay", "{dir}/scene.replay"},
               {},
               "scene.replay, line 1: this is not a bellhop replay"},
        BadRun{"ReplayFromAnotherVersion",
               {{"old.replay", ReplayHeader("0.0.1") + kReplayFrame + "{\"end\":1}\n"}},
               {"--replay", "{dir}/old.replay"},
               {},
               std::string("old.replay was recorded with version 0.0.1; this is version ") +
                   BELLHOP_VERSION + ", which plays only its own replays"},
        BadRun{"ReplayDamagedInTheMiddle",
               {{"bad.replay",
                 ReplayHeader() + kReplayFrame + "[0.0166,0\n" + kReplayFrame + "{\"end\":3}\n"}},
               {"--replay", "{dir}/bad.replay"},
               {},
               "bad.replay, line 3: not a JSON value (the file is damaged)"},
        // The row runs with --frames 5: more than the cut file holds.
        BadRun{"ReplayCutOff",
               {{"cut.replay", ReplayHeader() + kReplayFrame + kReplayFrame + "[0.01"}},
               {"--replay", "{dir}/cut.replay"},
               {},
               "cut.replay is cut off in line 4 after frame 2; --frames 2 plays the frames "
               "before the cut"},
        BadRun{"ReplayIntoAFolderWithOtherProgress",
               {{"fresh.replay", ReplayHeader() + kReplayFrame + "{\"end\":1}\n"}},
               {"--replay", "{dir}/fresh.replay"},
               {},
               "holds other progress than the replay started from; replay into a fresh folder",
               {},
               GoodStore},
        // Room for the store's 32 KiB index, not for one frame of its journal.
        BadRun{"FullDiskAtStart",
               {},
               {},
               {},
               "cannot save to the progress store",
               {},
               [](const std::filesystem::path& data) {
                   PlantedStore::StoreWithLargePages(data / "progress.db");
               },
               false,
               40000}),
    [](const auto& row) { return std::string(row.param.name); });

// A file the game can play without, with a link planted in its place.
struct PlantedLink {
    const char* name;
    const char* link;  // in the data folder
};

void PrintTo(const PlantedLink& row, std::ostream* out) {
    *out << row.name;
}

class HeadlessPlantedLink : public ::testing::TestWithParam<PlantedLink> {};

// The opposite of HeadlessBadRun: a link in place of one of these files costs a warning, not the
// start. The target lies in a second folder, so a write through the link would show there.
TEST_P(HeadlessPlantedLink, IsRefusedInOneWarningAndTheRunPlaysOn) {
    ScratchFolder data;
    ScratchFolder outside;
    ScratchFolder::Write(outside / "victim", "kept");
    const std::filesystem::path link = data / GetParam().link;
    // Makes the state folder for "state/bellhop.log". For "analytics.jsonl" the parent is the data
    // folder, which exists already, and the call does nothing.
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(outside / "victim", link);
    // The build list's start-up scene sends analytics events at once.
    ProcessResult run =
        RunBellhopProcess({"--headless", "--frames", "3", "--data-dir", data.Path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The count covers the whole run of three frames, so a warning repeated for later events or
    // log lines would fail here.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(link.string() + " is a symbolic link"), std::string::npos) << run.err;
    EXPECT_EQ(ScratchFolder::Read(outside / "victim"), "kept");
    // is_symlink looks at the link itself and not at its target. It fails if the game deleted the
    // link or put a plain file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link is the player's to remove";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessPlantedLink,
                         ::testing::Values(PlantedLink{"AnalyticsFile", "analytics.jsonl"},
                                           PlantedLink{"LogFile", "state/bellhop.log"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HeadlessRun, AStoreThatStopsTakingWritesMidRunIsToldOnceAndEndsWithOne) {
    ScratchFolder data;
    PlantedStore::StoreWithLargePages(data / "progress.db");
    // The start-up check's frame fits; the game's first commit does not.
    const long limit = PlantedStore::kLargePageFrameBytes * 3 / 2;
    // The limit is one and a half journal frames: the first ends near 1 and fits, the second would
    // end near 2 and does not. The failure therefore comes after the start, which is why status 1
    // and a printed summary are expected here and not the refusal of FullDiskAtStart.
    ProcessResult run = RunBellhopWithFileLimit(
        limit, {"--headless", "--frames", "30", "--data-dir", data.Path().string()});
    EXPECT_EQ(run.status, 1) << "a run that lost its progress must not succeed: " << run.err;
    EXPECT_EQ(Lines(run.out).size(), 1u) << "the run itself went on: " << run.out;
    const std::string said = "Cannot save to the progress store";
    const std::size_t first = run.err.find(said);
    ASSERT_NE(first, std::string::npos) << run.err;
    // The search goes on one character behind the first report, so a second one anywhere later in
    // the output is found.
    EXPECT_EQ(run.err.find(said, first + 1), std::string::npos) << "said once: " << run.err;
    EXPECT_NE(run.err.find("uncommitted writes"), std::string::npos) << run.err;
}

// Cannot be a row of HeadlessBadRun, because that test puts --frames 5 into the command itself.
// The message has to name the missing option, so that a user can tell what to add.
TEST(HeadlessRun, NeedsAFrameCount) {
    ScratchFolder data;
    ProcessResult run = RunBellhopProcess({"--headless", "--data-dir", data.Path().string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--frames N"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace Bellhop::Testing
