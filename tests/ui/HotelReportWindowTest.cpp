#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/ScratchFolder.h"
#include "tests/support/WindowTools.h"

// The hotel report in a real window under xvfb-run: the player opens it with
// Tab or the HUD's REPORT button (xdotool), and the capture shows its charts.
namespace Bellhop::Testing {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The charts' background, drawn by the report view.
constexpr int kChartRgb[3] = {20, 24, 34};

// The share of the capture's pixels that are the charts' background.
double ChartShare(const std::filesystem::path& png) {
    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(png.c_str(), &width, &height, &channels, 3);
    if (!rgb)
        return -1.0;
    long chart = 0;
    const long pixels = static_cast<long>(width) * height;
    for (long i = 0; i < pixels; ++i) {
        const unsigned char* p = rgb + i * 3;
        chart += std::abs(p[0] - kChartRgb[0]) + std::abs(p[1] - kChartRgb[1]) +
                     std::abs(p[2] - kChartRgb[2]) <
                 12;
    }
    stbi_image_free(rgb);
    return static_cast<double>(chart) / static_cast<double>(pixels);
}

struct OpenRow {
    const char* name;
    // xdotool arguments after the window is found and the pointer is in it.
    const char* open;
};

class HotelReportWindowTest : public ::testing::TestWithParam<OpenRow> {};

TEST_P(HotelReportWindowTest, OpensOverTheRunningGame) {
    if (const std::string why = MissingWindowTools(); !why.empty())
        GTEST_SKIP() << why;
    ScratchFolder folder;
    const std::filesystem::path data = folder / "data";
    ProcessResult store = RunProcess(
        {"python3",
         (std::filesystem::path(BELLHOP_SOURCE_DIR) / "scripts" / "busy-hotel-store").string(),
         data.string(), "3", "--workers"});
    ASSERT_EQ(store.status, 0) << store.err;
    // The REPORT button sits 20 px from the right and 18 from the top of the
    // 1280x720 canvas, 170 x 64; the window is half that size.
    const std::string script = std::string(R"(
"$1" --data-dir "$2" --screenshot "$2/shot.png" --frames 600 --size 640x360 &
pid=$!
w=$(xdotool search --sync --name Bellhop | head -1)
xdotool mousemove --window "$w" 320 300
# The window shows before the first scene has drawn its HUD; a loaded machine
# needs a few seconds more (600 frames take far longer in this build).
sleep 3
xdotool )") + GetParam().open + R"(
wait $pid
)";
    // The display library keeps memory until exit on purpose.
    ProcessResult run = RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "sh", "-c",
                                    script, "sh", BELLHOP_BINARY, data.string()},
                                   {"ASAN_OPTIONS=detect_leaks=0"});
    if (run.status == 1 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no window could be opened here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    const double share = ChartShare(data / "shot.png");
    ASSERT_GE(share, 0.0) << "the capture could not be read";
    EXPECT_GT(share, 0.3) << "the report's charts do not fill the window";
}

INSTANTIATE_TEST_SUITE_P(Ways, HotelReportWindowTest,
                         ::testing::Values(OpenRow{"TabKey", "key Tab"},
                                           OpenRow{"HudButton",
                                                   "mousemove --window \"$w\" 587 25 click 1"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
