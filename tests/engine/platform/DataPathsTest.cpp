/*
 * Checks how DataPaths picks the data, config and state folders for a game, and what CreateFolders
 * then does on disk. The environment reaches Resolve as a lookup function, so the tests supply
 * made-up variables and leave the real ones alone. A table of PathCase rows covers the choice of
 * folders, and a second table covers links that must be refused. Tests that touch the disk work
 * below a ScratchFolder, and they call Resolve first because CreateFolders acts on the paths it
 * returned.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "engine/platform/DataPaths.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace {

using Velmor::DataPaths;

struct PathCase {
    // Used as the suffix of the generated test name, so GoogleTest needs it to be unique in the
    // suite and made of letters and digits.
    const char* name;
    std::map<std::string, std::string> environment;
    // nullopt means no data folder was given, which leaves the choice to the environment.
    std::optional<std::string> dataDir;
    std::string data;
    std::string config;
    std::string state;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase. A failing row is then printed by its name instead of as raw bytes.
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class DataPathsResolve : public ::testing::TestWithParam<PathCase> {};

TEST_P(DataPathsResolve, ChoosesTheDocumentedFolders) {
    const PathCase& c = GetParam();
    // A variable the row doesn't list comes back as nullopt, while one listed as "" comes back as
    // an empty string. Resolve can therefore tell the two apart, which the EmptyXdgCountsAsUnset
    // row depends on.
    DataPaths::Environment environment =
        [&](const std::string& name) -> std::optional<std::string> {
        auto it = c.environment.find(name);
        return it == c.environment.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    std::optional<std::filesystem::path> dataDir;
    if (c.dataDir) {
        dataDir = *c.dataDir;
    }
    DataPaths paths = DataPaths::Resolve("bellhop", dataDir, environment);
    // Paths compare element by element, and a trailing slash adds an empty last element, so
    // "/tmp/run/" and "/tmp/run" are not equal. The row that passes in "/tmp/run/" holds only if
    // Resolve drops the slash.
    EXPECT_EQ(paths.DataFolder, c.data);
    EXPECT_EQ(paths.ConfigFolder, c.config);
    EXPECT_EQ(paths.StateFolder, c.state);
    // The store sits directly in the data folder, for example /d/bellhop/progress.db in the
    // XdgValuesWin row.
    EXPECT_EQ(paths.StoreFile(), std::filesystem::path(c.data) / "progress.db");
}

// An XDG value counts only when it is an absolute path: "", "data", "./c" and "~/s" all lead back
// to the defaults under HOME. A given data folder wins over XDG_DATA_HOME, is used without adding
// the game's name, and holds config and state as subfolders. The last row shows that it needs no
// HOME at all.
INSTANTIATE_TEST_SUITE_P(Cases, DataPathsResolve,
                         ::testing::Values(PathCase{"HomeDefaults",
                                                    {{"HOME", "/home/ana"}},
                                                    std::nullopt,
                                                    "/home/ana/.local/share/bellhop",
                                                    "/home/ana/.config/bellhop",
                                                    "/home/ana/.local/state/bellhop"},
                                           PathCase{"XdgValuesWin",
                                                    {{"HOME", "/home/ana"},
                                                     {"XDG_DATA_HOME", "/d"},
                                                     {"XDG_CONFIG_HOME", "/c"},
                                                     {"XDG_STATE_HOME", "/s/"}},
                                                    std::nullopt,
                                                    "/d/bellhop",
                                                    "/c/bellhop",
                                                    "/s/bellhop"},
                                           PathCase{"EmptyXdgCountsAsUnset",
                                                    {{"HOME", "/home/ana"},
                                                     {"XDG_DATA_HOME", ""},
                                                     {"XDG_CONFIG_HOME", ""},
                                                     {"XDG_STATE_HOME", ""}},
                                                    std::nullopt,
                                                    "/home/ana/.local/share/bellhop",
                                                    "/home/ana/.config/bellhop",
                                                    "/home/ana/.local/state/bellhop"},
                                           PathCase{"RelativeXdgCountsAsUnset",
                                                    {{"HOME", "/home/ana"},
                                                     {"XDG_DATA_HOME", "data"},
                                                     {"XDG_CONFIG_HOME", "./c"},
                                                     {"XDG_STATE_HOME", "~/s"}},
                                                    std::nullopt,
                                                    "/home/ana/.local/share/bellhop",
                                                    "/home/ana/.config/bellhop",
                                                    "/home/ana/.local/state/bellhop"},
                                           PathCase{
                                               "DataDirHoldsEverything",
                                               {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/d"}},
                                               "/tmp/run/",
                                               "/tmp/run",
                                               "/tmp/run/config",
                                               "/tmp/run/state"},
                                           PathCase{"DataDirWithoutAnyHome",
                                                    {},
                                                    "/tmp/run",
                                                    "/tmp/run",
                                                    "/tmp/run/config",
                                                    "/tmp/run/state"}),
                         [](const auto& row) { return std::string(row.param.name); });

// With the same HOME as the table but another first argument, only the last part of each path may
// change.
TEST(DataPaths, TheGameNamesItsOwnFolders) {
    DataPaths paths = DataPaths::Resolve("othergame", std::nullopt, [](const std::string& name) {
        return name == "HOME" ? std::optional<std::string>("/home/ana") : std::nullopt;
    });
    EXPECT_EQ(paths.DataFolder, "/home/ana/.local/share/othergame");
    EXPECT_EQ(paths.ConfigFolder, "/home/ana/.config/othergame");
    EXPECT_EQ(paths.StateFolder, "/home/ana/.local/state/othergame");
}

TEST(DataPaths, NoUsableHomeAsksForOne) {
    DataPaths::Environment environment = [](const std::string& name) -> std::optional<std::string> {
        return name == "HOME" ? std::optional<std::string>("relative/home") : std::nullopt;
    };
    try {
        DataPaths::Resolve("bellhop", std::nullopt, environment);
        // FAIL records the failure and returns from the test, so a Resolve that doesn't throw is
        // reported here and not in the handler.
        FAIL() << "a relative HOME and no XDG values leave no place to write";
    } catch (const Velmor::DataPathsError& e) {
        // The message has to name the option that gives the player a way out when the environment
        // offers no folder.
        EXPECT_NE(std::string(e.what()).find("--data-dir"), std::string::npos) << e.what();
    }
}

// "saves" is joined to the working directory. Nothing is created, since the test stops after
// Resolve.
TEST(DataPaths, ARelativeDataDirIsMadeAbsolute) {
    DataPaths paths =
        DataPaths::Resolve("bellhop", std::filesystem::path("saves"),
                           [](const std::string&) { return std::optional<std::string>(); });
    EXPECT_TRUE(paths.DataFolder.is_absolute());
    EXPECT_EQ(paths.DataFolder, std::filesystem::current_path() / "saves");
}

TEST(DataPaths, CreatesMissingFoldersPrivateAndLeavesExistingOnesAlone) {
    ScratchFolder scratch;
    // 0755 differs from the 0700 expected of new folders, so the last mode check can tell whether
    // CreateFolders touched a folder that was already there.
    std::filesystem::permissions(scratch.Path(), std::filesystem::perms(0755));
    DataPaths paths = DataPaths::Resolve("bellhop", scratch / "a/b", [](const std::string&) {
        return std::optional<std::string>();
    });
    paths.CreateFolders();
    // The list includes "a", which is only a parent on the way to the data folder. Parents that
    // CreateFolders has to make must be private too.
    for (const auto& folder :
         {scratch / "a", scratch / "a/b", paths.ConfigFolder, paths.StateFolder}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        EXPECT_EQ(ScratchFolder::ModeOf(folder), 0700u) << folder;
    }
    EXPECT_EQ(ScratchFolder::ModeOf(scratch.Path()), 0755u)
        << "an existing folder's mode is the player's business";
    // The second call finds every folder in place and must accept that; an exception here would
    // fail the test.
    paths.CreateFolders();
}

// Resolve is called outside EXPECT_THROW, so the error has to come from CreateFolders, when it
// meets a regular file where the data folder belongs.
TEST(DataPaths, AFileInTheWayIsAnError) {
    ScratchFolder scratch;
    ScratchFolder::Write(scratch / "taken", "x");
    DataPaths paths = DataPaths::Resolve("bellhop", scratch / "taken", [](const std::string&) {
        return std::optional<std::string>();
    });
    EXPECT_THROW(paths.CreateFolders(), Velmor::DataPathsError);
}

}  // namespace

// A link standing for a folder the game owns (below the chosen root).
struct LinkedFolder {
    const char* name;
    bool xdg;            // the XDG variables choose the root, else --data-dir
    const char* linked;  // below the root
};

void PrintTo(const LinkedFolder& row, std::ostream* out) {
    *out << row.name;
}

class DataPathsLinkedFolder : public ::testing::TestWithParam<LinkedFolder> {};

TEST_P(DataPathsLinkedFolder, IsRefusedNamingTheLinkAndNothingIsWrittenThroughIt) {
    ScratchFolder root;
    // The link's target is a separate folder that starts empty, so anything created through the
    // link would show up in its entries.
    ScratchFolder elsewhere;
    std::filesystem::create_symlink(elsewhere.Path(), root / GetParam().linked);
    const std::string base = root.Path().string();
    DataPaths paths =
        GetParam().xdg
            ? DataPaths::Resolve(
                  "bellhop", std::nullopt,
                  [&](const std::string& name) {
                      // Every variable except HOME answers with the root, which puts the game's
                      // folder at root/bellhop, where the link is. HOME names another place, so
                      // falling back to it would miss the link and fail the message check.
                      return std::optional<std::string>(name == "HOME" ? "/nonexistent" : base);
                  })
            : DataPaths::Resolve("bellhop", root.Path(),
                                 [](const std::string&) { return std::optional<std::string>(); });
    try {
        paths.CreateFolders();
        FAIL() << "a link in place of " << GetParam().linked << " was followed";
    } catch (const Velmor::DataPathsError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((root / GetParam().linked).string() + " is a symbolic link"),
                  std::string::npos)
            << message;
    }
    EXPECT_EQ(elsewhere.Entries(), std::vector<std::string>{});
}

// Under XDG the root holds the game's folder, so that folder is the link. With a data folder the
// root is itself the data folder, so the links stand for its subfolders.
INSTANTIATE_TEST_SUITE_P(Cases, DataPathsLinkedFolder,
                         ::testing::Values(LinkedFolder{"AppFolderUnderXdg", true, "bellhop"},
                                           LinkedFolder{"ConfigUnderDataDir", false, "config"},
                                           LinkedFolder{"StateUnderDataDir", false, "state"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The counterpart of the refusals above: a link is accepted when it is the data folder the player
// chose.
TEST(DataPaths, TheChosenRootMayBeALink) {
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "real");
    std::filesystem::create_symlink(scratch / "real", scratch / "chosen");
    DataPaths paths = DataPaths::Resolve("bellhop", scratch / "chosen", [](const std::string&) {
        return std::optional<std::string>();
    });
    paths.CreateFolders();
    // Looking through "real" instead of "chosen" shows that the folders landed in the link's
    // target.
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "real/state"))
        << "the player's own folder is theirs to link";
}

TEST(DataPaths, ASharedFolderIsNamedOnceAndKeepsItsMode) {
    ScratchFolder scratch;
    // Mode 01777 lets everyone write and sets the sticky bit, as is usual for /tmp.
    std::filesystem::permissions(scratch.Path(), std::filesystem::perms(01777));
    DataPaths paths = DataPaths::Resolve(
        "bellhop", scratch.Path(), [](const std::string&) { return std::optional<std::string>(); });
    paths.CreateFolders();
    // Only the root may be listed, and only once, because the config and state folders below it
    // are private.
    EXPECT_EQ(paths.FoldersOthersCanWrite(), std::vector<std::filesystem::path>{scratch.Path()});
    EXPECT_EQ(ScratchFolder::ModeOf(scratch.Path()), 01777u) << "a shared folder must stay shared";
    // A folder made inside a shared one still gets 0700 and doesn't take over the open mode of its
    // parent.
    EXPECT_EQ(ScratchFolder::ModeOf(paths.StateFolder), 0700u);
}
