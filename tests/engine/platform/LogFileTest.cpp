/*
 * Checks a log file attached to spdlog's default logger: rotation by size, recovery when the file
 * or its folder disappears, and refusal of a symbolic link. Each test sets up its LogCapture
 * before calling Attach and later counts its entries, which shows that trouble with the file does
 * not cost the other outputs a line. Tests that attach successfully pop the file's sink before
 * reading the results.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <spdlog/spdlog.h>

#include "engine/platform/LogFile.h"
#include "engine/platform/SafeFiles.h"
#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace {

TEST(LogFile, KeepsEveryLineAndRotatesPrivateFilesPastTheirSize) {
    ScratchFolder folder;
    ScratchFolder outside;
    ScratchFolder::Write(outside / "victim", "kept");
    const std::filesystem::path file = folder / "game.log";
    // A link where an older file will go is moved along, never written through.
    std::filesystem::create_symlink(outside / "victim", Velmor::LogFile::Older(file, 1));
    LogCapture capture;
    Velmor::LogFile::Attach(file, "first line");
    const std::string line(1000, 'x');
    // Each message carries 1000 x's plus its index, so this many lines come to more than three
    // full files. With parts capped at kMaxBytes that forces at least three rotations, enough to
    // push the planted link through the older slots.
    const std::size_t lines = 3 * Velmor::LogFile::kMaxBytes / line.size();
    for (std::size_t i = 0; i < lines; ++i)
        spdlog::warn("{} {}", i, line);
    // Attach came after the capture, so the file's sink is the last one. Popping it stops further
    // writes to the scratch file.
    spdlog::default_logger()->sinks().pop_back();

    std::size_t total = 0;
    // Index 0 is the live file and higher numbers are older ones.
    for (int i = 0; i <= Velmor::LogFile::kKeptFiles; ++i) {
        const std::filesystem::path part = Velmor::LogFile::Older(file, i);
        ASSERT_EQ(ScratchFolder::ModeOf(part), 0600u) << part;
        EXPECT_LE(std::filesystem::file_size(part), Velmor::LogFile::kMaxBytes) << part;
        total += std::filesystem::file_size(part);
    }
    EXPECT_GT(total, 3 * Velmor::LogFile::kMaxBytes) << "lines were lost before the oldest file";
    EXPECT_FALSE(std::filesystem::exists(Velmor::LogFile::Older(file, 4)));
    // The newest line must be in the live file, not in a rotated one. The space and x after the
    // index keep it from matching the start of a longer number.
    EXPECT_NE(ScratchFolder::Read(file).find(std::to_string(lines - 1) + " x"), std::string::npos);
    EXPECT_EQ(ScratchFolder::Read(outside / "victim"), "kept");
    EXPECT_EQ(capture.Entries().size(), lines) << "the other outputs still get every line";
}

TEST(LogFile, AFileRemovedMidRunIsStartedAgainOnceItsFolderIsBack) {
    ScratchFolder folder;
    const std::filesystem::path state = folder / "state";
    std::filesystem::create_directory(state);
    const std::filesystem::path file = state / "game.log";
    LogCapture capture;
    Velmor::LogFile::Attach(file, "first line");
    spdlog::warn("before");
    // On POSIX an open descriptor keeps working after its file is unlinked, so a sink that never
    // looked at the path would go on writing into a file nobody can open.
    std::filesystem::remove(file);
    spdlog::warn("after the file went");
    EXPECT_NE(ScratchFolder::Read(file).find("after the file went"), std::string::npos)
        << "written into the removed file";
    std::filesystem::remove_all(state);
    spdlog::warn("while the folder is gone");
    std::filesystem::create_directory(state);
    spdlog::warn("after the folder came back");
    spdlog::default_logger()->sinks().pop_back();

    const std::string text = ScratchFolder::Read(file);
    // A line logged while the folder is missing is dropped from the file, not held back and
    // written later.
    EXPECT_EQ(text.find("while the folder is gone"), std::string::npos);
    EXPECT_NE(text.find("after the folder came back"), std::string::npos) << text;
    EXPECT_EQ(ScratchFolder::ModeOf(file), 0600u);
    // The four are the warnings above; the "first line" given to Attach is not among them.
    EXPECT_EQ(capture.Entries().size(), 4u) << "the other outputs still get every line";
}

TEST(LogFile, ALinkInPlaceOfTheFileIsRefused) {
    ScratchFolder folder;
    ScratchFolder outside;
    ScratchFolder::Write(outside / "victim", "kept");
    std::filesystem::create_symlink(outside / "victim", folder / "game.log");
    LogCapture capture;
    EXPECT_THROW(Velmor::LogFile::Attach(folder / "game.log", "first line"),
                 Velmor::LinkRefusedError);
    EXPECT_EQ(ScratchFolder::Read(outside / "victim"), "kept");
}

}  // namespace
