#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Velmor {
namespace {

namespace fs = std::filesystem;

// The game names its variable, places and hint; the engine knows none of them.
struct LocateCase {
    const char* name;
    bool fromCommandLine;
    std::optional<std::string> variable;  // "{dir}" stands for the scratch folder
    const char* expected;                 // the folder Locate picks, under the scratch folder
    const char* source;
};

void PrintTo(const LocateCase& row, std::ostream* out) {
    *out << row.name;
}

class ContentRootLocate : public ::testing::TestWithParam<LocateCase> {};

// "installed" exists without a build list (a leftover folder), so the search
// goes on to "first" and never reaches "second".
TEST_P(ContentRootLocate, CommandLineThenTheGamesVariableThenTheFirstPlaceWithABuildList) {
    const LocateCase& c = GetParam();
    ScratchFolder scratch;
    for (const char* folder : {"given", "variable", "installed", "first", "second"})
        fs::create_directory(scratch / folder);
    for (const char* folder : {"first", "second"})
        ScratchFolder::Write(scratch / folder / ContentRoot::kBuildListFile, "{}");
    const ContentRoot::Search search{"OTHERGAME_CONTENT",
                                     {{scratch / "missing", "missing"},
                                      {scratch / "installed", "installed"},
                                      {scratch / "first", "first"},
                                      {scratch / "second", "second"}},
                                     "set it"};
    std::optional<std::string> variable = c.variable;
    if (variable && *variable == "{dir}")
        variable = (scratch / "variable").string();
    std::optional<fs::path> given;
    if (c.fromCommandLine)
        given = scratch / "given";
    ContentRoot root = ContentRoot::Locate(given, search, [&](const std::string& name) {
        return name == "OTHERGAME_CONTENT" ? variable : std::nullopt;
    });
    EXPECT_EQ(root.Folder(), fs::canonical(scratch / c.expected));
    EXPECT_EQ(root.Source(), c.source);
}

INSTANTIATE_TEST_SUITE_P(
    Order, ContentRootLocate,
    ::testing::Values(LocateCase{"CommandLineWins", true, "{dir}", "given", "--content"},
                      LocateCase{"VariableNext", false, "{dir}", "variable", "$OTHERGAME_CONTENT"},
                      LocateCase{"EmptyVariableCountsAsUnset", false, "", "first", "first"},
                      LocateCase{"FirstPlaceWithABuildList", false, std::nullopt, "first",
                                 "first"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ContentRootLocate, NoPlaceWithABuildListNamesThePlacesAndGivesTheGamesHint) {
    ScratchFolder scratch;
    fs::create_directory(scratch / "empty");
    const ContentRoot::Search search{
        "OTHERGAME_CONTENT",
        {{scratch / "nowhere", "installed"}, {scratch / "empty", "src"}},
        "set OTHERGAME_CONTENT"};
    try {
        ContentRoot::Locate(std::nullopt, search, [](const std::string&) { return std::nullopt; });
        FAIL() << "no place holds a build list";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.Problem(),
                  "no content folder here (none holds build.json); set OTHERGAME_CONTENT");
        EXPECT_EQ(e.File(), (scratch / "nowhere").string() + ", " + (scratch / "empty").string());
    }
}

}  // namespace
}  // namespace Velmor
