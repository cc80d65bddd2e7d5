/*
 * Checks the file helpers that refuse to follow whatever has been planted at a path and that
 * create files readable by their owner alone. Each table row pairs a way to plant something with a
 * way to open, replace or read it; the shared test body expects a filesystem_error and an
 * untouched target. The remaining tests cover the normal path: modes under an open umask,
 * replacement of an existing file, and reading a missing one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "engine/platform/SafeFiles.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace {

// Sets the umask for a scope: files must come out 0600 whatever it is.
class Umask {
public:
    // umask() installs the new mask and returns the old one, which the destructor puts back. The
    // mask belongs to the whole process, so without that it would leak into later tests.
    explicit Umask(mode_t mask) : _previous(umask(mask)) {}
    ~Umask() { umask(_previous); }

private:
    mode_t _previous;
};

// Something planted where the game writes a file, and one of the ways it writes.
struct Planted {
    const char* name;
    std::function<void(const std::filesystem::path& at, const std::filesystem::path& target)> plant;
    std::function<void(const std::filesystem::path& file)> write;
    const char* says;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const Planted& row, std::ostream* out) {
    *out << row.name;
}

class SafeFilesPlanted : public ::testing::TestWithParam<Planted> {};

TEST_P(SafeFilesPlanted, IsRefusedNamingItAndNothingIsWrittenThroughIt) {
    ScratchFolder folder;
    ScratchFolder outside;
    const std::filesystem::path target = outside / "victim";
    ScratchFolder::Write(target, "kept");
    const std::filesystem::path file = folder / "analytics.jsonl";
    GetParam().plant(file, target);
    try {
        GetParam().write(file);
        FAIL() << "the write went ahead";
    } catch (const std::filesystem::filesystem_error& e) {
        const std::string message = Velmor::DescribeFileError(e);
        // The message must hold the full path, a space and the reason, as in ".../analytics.jsonl
        // is a symbolic link".
        EXPECT_NE(message.find(file.string() + " " + GetParam().says), std::string::npos)
            << message;
    }
    EXPECT_EQ(ScratchFolder::Read(target), "kept");
    // Catches what the content check cannot: a write through the dangling link would leave
    // "victim" alone but create "not-yet" next to it.
    EXPECT_EQ(outside.Entries(), std::vector<std::string>{"victim"});
}

// create_symlink takes the target first and the link second, the reverse of this lambda's
// parameters.
auto LinkTo = [](const std::filesystem::path& at, const std::filesystem::path& target) {
    std::filesystem::create_symlink(target, at);
};
auto DanglingLink = [](const std::filesystem::path& at, const std::filesystem::path& target) {
    std::filesystem::create_symlink(target.parent_path() / "not-yet", at);
};
// ASSERT_EQ returns from the lambda on failure, which is why the lambda must return void.
auto Fifo = [](const std::filesystem::path& at, const std::filesystem::path&) {
    ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
};
auto Folder = [](const std::filesystem::path& at, const std::filesystem::path&) {
    std::filesystem::create_directory(at);
};
auto Append = [](const std::filesystem::path& file) { Velmor::OpenPrivateFile(file, O_APPEND); };
auto Replace = [](const std::filesystem::path& file) { Velmor::ReplaceFile(file, "new"); };
auto Read = [](const std::filesystem::path& file) { Velmor::ReadFileNoFollow(file); };

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFilesPlanted,
    ::testing::Values(Planted{"LinkOpenedToAppend", LinkTo, Append, "is a symbolic link"},
                      Planted{"DanglingLinkOpenedToAppend", DanglingLink, Append,
                              "is a symbolic link"},
                      Planted{"LinkReplaced", LinkTo, Replace, "is a symbolic link"},
                      Planted{"LinkRead", LinkTo, Read, "is a symbolic link"},
                      Planted{"FolderReplaced", Folder, Replace, "is not a regular file"},
                      // A FIFO would stall the writer until someone read it.
                      Planted{"FifoOpenedToAppend", Fifo, Append, "is not a regular file"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SafeFiles, FilesAreCreatedOwnerOnlyWhateverTheUmask) {
    // A mask of 0 strips no permission bits, so the 0600 found below has to come from the mode the
    // helpers ask for.
    Umask open(0);
    ScratchFolder folder;
    Velmor::OpenPrivateFile(folder / "opened", O_APPEND);
    Velmor::ReplaceFile(folder / "replaced", "text");
    // WriteNewFile returns the path it wrote, which the mode check below uses instead of building
    // a name itself.
    const std::filesystem::path kept = Velmor::WriteNewFile(folder.Path(), "kept", ".txt", "x");
    for (const auto& file : {folder / "opened", folder / "replaced", kept})
        EXPECT_EQ(ScratchFolder::ModeOf(file), 0600u) << file;
}

TEST(SafeFiles, ReplaceSwapsTheWholeFileAndLeavesNothingBeside) {
    ScratchFolder folder;
    ScratchFolder::Write(folder / "imgui.ini", "old");
    std::filesystem::permissions(folder / "imgui.ini", std::filesystem::perms(0644));
    Velmor::ReplaceFile(folder / "imgui.ini", "new");
    EXPECT_EQ(Velmor::ReadFileNoFollow(folder / "imgui.ini"), "new");
    EXPECT_EQ(ScratchFolder::ModeOf(folder / "imgui.ini"), 0600u)
        << "a file an older build left 0644";
    // With the old file as the sole entry, no temporary file was left behind by the replacement.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"imgui.ini"});
    // A missing file is an ordinary result, nullopt, and not an error like a planted link.
    EXPECT_EQ(Velmor::ReadFileNoFollow(folder / "missing"), std::nullopt);
}

}  // namespace
