#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/BellhopProcess.h"

namespace Bellhop::Testing {
namespace {

struct BadWindowUsage {
    const char* name;
    std::vector<std::string> args;
    const char* mentions;
};

void PrintTo(const BadWindowUsage& row, std::ostream* out) {
    *out << row.name;
}

class WindowBadUsageTest : public ::testing::TestWithParam<BadWindowUsage> {};

// Checked before any window opens, so these run anywhere.
TEST_P(WindowBadUsageTest, ExitsWithTwoAndSaysWhatToFix) {
    ScratchFolder data;
    std::vector<std::string> args{"--data-dir", data.Path().string()};
    for (std::string arg : GetParam().args) {
        if (const std::size_t at = arg.find("{data}"); at != std::string::npos)
            arg.replace(at, 6, data.Path().string());
        args.push_back(arg);
    }
    ProcessResult result = RunBellhopProcess(args);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find(GetParam().mentions), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    EXPECT_EQ(data.Entries(), std::vector<std::string>{}) << "a refused run created files";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBadUsageTest,
    ::testing::Values(
        BadWindowUsage{"SizeWithoutX", {"--size", "800"}, "WIDTHxHEIGHT"},
        BadWindowUsage{"SizeTooSmall", {"--size", "10x10"}, "from 64"},
        BadWindowUsage{"SizeNotNumbers", {"--size", "wide x tall"}, "--size"},
        BadWindowUsage{"SizeNegative", {"--size", "-800x600"}, "--size"},
        BadWindowUsage{"EmptyScreenshot", {"--screenshot", ""}, "PNG"},
        BadWindowUsage{"ScreenshotIntoAMissingFolder",
                       {"--screenshot", "{data}/no/such/x.png"},
                       "no/such\" does not exist"},
        BadWindowUsage{"ScreenshotNamesAMissingFolder",
                       {"--screenshot", "{data}/some/dir/"},
                       "not the folder"},
        BadWindowUsage{"ScreenshotNamesAFolder", {"--screenshot", "{data}"}, "not the folder"},
        BadWindowUsage{"ScreenshotHeadless",
                       {"--headless", "--frames", "5", "--screenshot", "a.png"},
                       "window"},
        BadWindowUsage{"StatsHeadless", {"--headless", "--frames", "5", "--stats"}, "window"},
        BadWindowUsage{"StatsWithPrintPaths", {"--stats", "--print-paths"}, "--stats"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a display SDL falls back to rendering off screen; on the way the
// libraries it probes must not print their chatter as errors.
TEST(WindowRun, AScreenshotWithoutADisplayWritesNoErrorAndPrivateFiles) {
    ScratchFolder data;
    const std::filesystem::path shot = data / "shot.png";
    ProcessResult run = RunProcess(
        {BELLHOP_BINARY, "--data-dir", data.Path().string(), "--screenshot", shot.string(),
         "--frames", "3", "--size", "320x240"},
        {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "ASAN_OPTIONS=detect_leaks=0"});
    if (run.status == 1 && (run.err.find("cannot open a window") != std::string::npos ||
                            run.err.find("OpenGL") != std::string::npos)) {
        GTEST_SKIP() << "no off-screen rendering here: " << run.err;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    for (const char* file : {"state/imgui.ini", "state/bellhop.log"}) {
        EXPECT_EQ(std::filesystem::symlink_status(data / file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    }
}

}  // namespace
}  // namespace Bellhop::Testing
