#include <gtest/gtest.h>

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
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    ProcessResult result = RunBellhopProcess(args);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find(GetParam().mentions), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBadUsageTest,
    ::testing::Values(
        BadWindowUsage{"SizeWithoutX", {"--size", "800"}, "WIDTHxHEIGHT"},
        BadWindowUsage{"SizeTooSmall", {"--size", "10x10"}, "from 64"},
        BadWindowUsage{"SizeNotNumbers", {"--size", "wide x tall"}, "--size"},
        BadWindowUsage{"SizeNegative", {"--size", "-800x600"}, "--size"},
        BadWindowUsage{"EmptyScreenshot", {"--screenshot", ""}, "PNG"},
        BadWindowUsage{"ScreenshotHeadless",
                       {"--headless", "--frames", "5", "--screenshot", "a.png"},
                       "window"},
        BadWindowUsage{"StatsHeadless", {"--headless", "--frames", "5", "--stats"}, "window"},
        BadWindowUsage{"StatsWithPrintPaths", {"--stats", "--print-paths"}, "--stats"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
