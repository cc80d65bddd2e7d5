/*
 * Runs the game in a real window, on the display at hand or under xvfb-run, and measures the HUD
 * from the layout the game dumps. The one test takes a plain run as its yardstick and compares it
 * with a run whose settings file scales the HUD and one whose file is damaged. WidestPanel does
 * the runs, each in its own subfolder of one scratch folder.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Bellhop::Testing {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game in a window reads the settings file of its settings folder at
// start; the check reads the HUD where the window laid it out.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // A DISPLAY that is set but empty counts as no display.
        hasDisplay = display && *display;
        if (!hasDisplay && !std::filesystem::exists("/usr/bin/xvfb-run"))
            GTEST_SKIP() << "no display to render into and no xvfb-run (scripts/install-deps)";
    }

    // The widest HUD panel of a 40-frame capture in `data`; 0 when the run failed.
    float WidestPanel(const std::filesystem::path& data, std::string& err) {
        std::vector<std::string> argv;
        if (!hasDisplay)
            argv = {"xvfb-run", "-a"};
        for (const std::string& a :
             {std::string(BELLHOP_BINARY), std::string("--data-dir"), data.string(),
              std::string("--screenshot"), (data / "shot.png").string(), std::string("--frames"),
              std::string("40"), std::string("--size"), std::string("1280x720"),
              std::string("--dump-layout"), (data / "layout.json").string()}) {
            argv.push_back(a);
        }
        // Leak checks are off because a leak report would make the exit status nonzero, and the
        // run would then count as failed with a width of 0.
        ProcessResult run = RunProcess(argv, {"ASAN_OPTIONS=detect_leaks=0"});
        err = run.err;
        if (run.status != 0)
            return 0.0f;
        std::ifstream in(data / "layout.json");
        const nlohmann::json layout = nlohmann::json::parse(in);
        float widest = 0.0f;
        // A panel is an array with its left edge at index 0 and its right edge at 2, so a panel
        // from 10 to 210 is 200 wide.
        for (const nlohmann::json& p : layout["panels"])
            widest = std::max(widest, p[2].get<float>() - p[0].get<float>());
        return widest;
    }

    ScratchFolder folder;
    bool hasDisplay = false;
};

TEST_F(SettingsWindowTest, TheUiScaleOfTheFileGrowsTheHudAndADamagedFileIsKeptAside) {
    std::string err;
    const std::filesystem::path plain = folder / "plain";
    std::filesystem::create_directories(plain);
    const float normal = WidestPanel(plain, err);
    // Only a window that cannot be opened skips the test. Any other failed run also gives 0 but
    // goes on to the assertion below.
    if (normal == 0.0f && err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no window could be opened here: " << err;
    ASSERT_GT(normal, 0.0f) << err;
    EXPECT_FALSE(std::filesystem::exists(plain / "config" / "settings.json"))
        << "nothing changed, nothing written";

    const std::filesystem::path scaled = folder / "scaled";
    std::filesystem::create_directories(scaled / "config");
    const std::string text = "{\"ui.scale\": 150}";
    std::ofstream(scaled / "config" / "settings.json") << text;
    // 150 means percent: a panel 200 wide has to come out at 300, give or take 2 for rounding.
    EXPECT_NEAR(WidestPanel(scaled, err), normal * 1.5f, 2.0f) << err;
    EXPECT_EQ(ReadAll(scaled / "config" / "settings.json"), text) << "read, not rewritten";

    const std::filesystem::path damaged = folder / "damaged";
    std::filesystem::create_directories(damaged / "config");
    // The text breaks off inside the object, so it does not parse. The width must then match the
    // plain run, not the scaled one.
    std::ofstream(damaged / "config" / "settings.json") << "{\"ui.scale\": 15";
    EXPECT_NEAR(WidestPanel(damaged, err), normal, 0.5f) << "the defaults: " << err;
    EXPECT_NE(err.find("settings.json is damaged"), std::string::npos) << err;
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(damaged / "config"))
        copies += entry.path().filename().string().starts_with("settings-damaged-") ? 1 : 0;
    // Exactly one copy: none would mean the player's file was lost.
    EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace Bellhop::Testing
