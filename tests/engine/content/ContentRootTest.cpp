/*
 * Checks how a content folder is chosen and how a failure to find one is reported. Each row of the
 * table makes a scratch folder, passes Locate an optional command line path, a Search and a lookup
 * function standing in for the environment, then compares the folder picked. A separate test
 * catches the error raised when the last choice does not exist.
 */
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

// The game names its variable, fallback and hint; the engine knows none of them.
struct LocateCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    bool fromCommandLine;
    std::optional<std::string> variable;  // "{dir}" stands for the scratch folder
    const char* expected;                 // the folder Locate picks, under the scratch folder
};

class ContentRootLocate : public ::testing::TestWithParam<LocateCase> {};

TEST_P(ContentRootLocate, CommandLineThenTheGamesVariableThenItsFallback) {
    const LocateCase& c = GetParam();
    ScratchFolder scratch;
    // All three folders exist in every row, so the pick depends on precedence alone and not on
    // which folder is missing.
    for (const char* folder : {"given", "variable", "fallback"})
        fs::create_directory(scratch / folder);
    const ContentRoot::Search search{"OTHERGAME_CONTENT", scratch / "fallback", "set it"};
    std::optional<std::string> variable = c.variable;
    if (variable && *variable == "{dir}")
        variable = (scratch / "variable").string();
    std::optional<fs::path> given;
    if (c.fromCommandLine)
        given = scratch / "given";
    // Answers for one name only; if Locate asked for another, VariableNext would end in the
    // fallback and fail.
    ContentRoot root = ContentRoot::Locate(given, search, [&](const std::string& name) {
        return name == "OTHERGAME_CONTENT" ? variable : std::nullopt;
    });
    EXPECT_EQ(root.Folder(), fs::canonical(scratch / c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Order, ContentRootLocate,
    ::testing::Values(LocateCase{"CommandLineWins", true, "{dir}", "given"},
                      LocateCase{"VariableNext", false, "{dir}", "variable"},
                      LocateCase{"EmptyVariableCountsAsUnset", false, "", "fallback"},
                      LocateCase{"FallbackLast", false, std::nullopt, "fallback"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ContentRootLocate, AMissingFolderGivesTheGamesHint) {
    ScratchFolder scratch;
    const ContentRoot::Search search{"OTHERGAME_CONTENT", scratch / "nowhere",
                                     "set OTHERGAME_CONTENT"};
    try {
        ContentRoot::Locate(std::nullopt, search, [](const std::string&) { return std::nullopt; });
        FAIL() << "the fallback folder does not exist";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.Problem(), "no content folder here; set OTHERGAME_CONTENT");
        // The path is compared as given, since fs::canonical would throw for a folder that does
        // not exist.
        EXPECT_EQ(e.File(), (scratch / "nowhere").string());
    }
}

}  // namespace
}  // namespace Velmor
