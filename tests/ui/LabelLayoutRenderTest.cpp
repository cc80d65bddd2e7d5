/*
 * Runs the real game on a prepared busy-hotel store, has it dump its label layout as JSON, and
 * checks that drawn labels stay on screen and clear of the HUD panels and of each other. SetUp
 * does the slow part for each screen shape: it fills the store, runs the game and parses the
 * layout, skipping when no window can be opened. The test body then works only on the parsed
 * boxes. TearDown keeps the screenshot of a failed run.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Bellhop::Testing {
namespace {

using Json = nlohmann::json;

// Drawn boxes may touch by this much (anti-aliased edges, outlines).
constexpr float kFewPixels = 3.0f;

// Edges in the order the layout file lists them. Overlap relies on x0 <= x1 and y0 <= y1.
struct Box {
    float x0, y0, x1, y1;
    static Box Of(const Json& j) {
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    }
    // The overlap's smaller side: how far the two boxes run into each other.
    float Overlap(const Box& o) const {
        // Boxes (0, 0, 100, 20) and (90, 15, 200, 40) give w = 100 - 90 = 10 and h = 20 - 15 = 5,
        // so the overlap is 5, above the allowed 3. Boxes that are apart on either axis give a
        // negative number, which passes the limit as well.
        const float w = std::min(x1, o.x1) - std::max(x0, o.x0);
        const float h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return std::min(w, h);
    }
};

// The name ends up in the test's name and in the kept screenshot's file name, so it must be unique
// and plain letters or digits.
struct Shape {
    const char* name;
    int width, height;
    // With the rooms' state signs over their lamps as well.
    bool colourSafe = false;
};

// Looks for a file of that name in each PATH folder, without checking that it can be executed.
// Empty entries are skipped, and an unset PATH finds nothing.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program))
            return true;
    }
    return false;
}

// A busy hotel (four rooms, the kitchen, the restroom, all three workers at
// work, guests in the rooms and the queue, a room trashed, the other rooms'
// prices), drawn at one screen shape; the check reads where the window put the
// world labels, not the pixels.
class LabelLayoutRenderTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // A DISPLAY that is set but empty counts as no display.
        const bool hasDisplay = display && *display;
        if (!hasDisplay && !OnPath("xvfb-run"))
            GTEST_SKIP() << "no display to render into and no xvfb-run (scripts/install-deps)";
        const std::filesystem::path data = folder / "data";
        ProcessResult store = RunProcess(
            {"python3",
             (std::filesystem::path(BELLHOP_SOURCE_DIR) / "scripts" / "busy-hotel-store").string(),
             data.string(), "3", "--workers"});
        ASSERT_EQ(store.status, 0) << store.err;
        std::vector<std::string> argv;
        // These words must come first: xvfb-run takes what follows its own options as the command
        // to run. The square 1920 screen has room for both the 1280-wide and the 1280-high window.
        if (!hasDisplay)
            argv = {"xvfb-run", "-a", "-s", "-screen 0 1920x1920x24"};
        const Shape shape = GetParam();
        for (const std::string& a :
             {std::string(BELLHOP_BINARY), std::string("--data-dir"), data.string(),
              std::string("--screenshot"), (folder / "shot.png").string(), std::string("--frames"),
              std::string("900"), std::string("--size"),
              std::to_string(shape.width) + "x" + std::to_string(shape.height),
              std::string("--dump-layout"), (folder / "layout.json").string()}) {
            argv.push_back(a);
        }
        if (shape.colourSafe) {
            argv.push_back("--set");
            argv.push_back("ui.colourSafe=true");
        }
        // The display libraries leave a little behind at exit; not ours to find.
        ProcessResult run = RunProcess(argv, {"ASAN_OPTIONS=detect_leaks=0"});
        // Checked before the status assertion, so a machine that cannot open a window skips the
        // test while any other failing exit still fails it.
        if (run.status == 1 && run.err.find("cannot open a window") != std::string::npos)
            GTEST_SKIP() << "no window could be opened here: " << run.err;
        ASSERT_EQ(run.status, 0) << run.err;
        std::ifstream in(folder / "layout.json");
        // parse throws on a missing or malformed file, which the test framework reports as a
        // failure.
        layout = Json::parse(in);
    }

    // Copies the picture to the working directory under the shape's name, replacing one from an
    // earlier run. The error_code form keeps a failed copy from throwing.
    void TearDown() override {
        if (HasFailure() && std::filesystem::exists(folder / "shot.png")) {
            const std::string kept = std::string("label-layout-failed-") + GetParam().name + ".png";
            std::error_code error;
            std::filesystem::copy_file(folder / "shot.png", kept,
                                       std::filesystem::copy_options::overwrite_existing, error);
            std::cerr << "the screenshot is kept as " << std::filesystem::absolute(kept) << '\n';
        }
    }

    ScratchFolder folder;
    Json layout;
};

TEST_P(LabelLayoutRenderTest, DrawnLabelsKeepClearOfTheHudEachOtherAndTheEdge) {
    const float width = layout["screen"][0].get<float>();
    const float height = layout["screen"][1].get<float>();
    // The window must have the requested size, or the edge checks would be measured against the
    // wrong screen.
    ASSERT_EQ(width, static_cast<float>(GetParam().width));
    ASSERT_EQ(height, static_cast<float>(GetParam().height));
    std::vector<Box> panels;
    for (const Json& p : layout["panels"])
        panels.push_back(Box::Of(p));
    ASSERT_FALSE(panels.empty()) << "the HUD's money panel was not laid out";

    struct Drawn {
        std::string name;
        Box box;
    };
    std::vector<Drawn> drawn;
    bool avatarBar = false;
    int stateSigns = 0;
    for (const Json& label : layout["labels"]) {
        const std::string path = label["path"].get<std::string>();
        // Labels that were not drawn have no place in the overlap checks, nor do they count
        // towards the bar, the signs or the minimum of six.
        if (!label["drawn"].get<bool>())
            continue;
        const std::string name = path + " \"" + label["text"].get<std::string>() + "\"";
        drawn.push_back({name, Box::Of(label["box"])});
        avatarBar = avatarBar || path == "Player/PeopleProgressBar/PeopleText";
        // The bool adds 0 or 1.
        stateSigns += path.ends_with("/StateSign");
    }
    EXPECT_TRUE(avatarBar) << "the bar over the bellhop was not drawn";
    if (GetParam().colourSafe)
        EXPECT_GE(stateSigns, 2) << "too few rooms' state signs drawn in colour-safe mode";
    else
        EXPECT_EQ(stateSigns, 0) << "state signs drawn with colour-safe mode off";
    EXPECT_GE(drawn.size(), 6u) << "too few labels drawn to read the hotel";

    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Box& b = drawn[i].box;
        // The screen's edge has no tolerance, unlike the overlaps below, which may reach
        // kFewPixels.
        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= width && b.y1 <= height)
            << drawn[i].name << " is cut by the screen's edge: [" << b.x0 << ", " << b.y0 << ", "
            << b.x1 << ", " << b.y1 << "]";
        for (const Box& panel : panels) {
            EXPECT_LE(b.Overlap(panel), kFewPixels) << drawn[i].name << " is drawn under the HUD";
        }
        // Starting at i + 1 compares each pair once and no label with itself; six labels make 15
        // pairs.
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            EXPECT_LE(b.Overlap(drawn[j].box), kFewPixels)
                << drawn[i].name << " and " << drawn[j].name << " overlap";
        }
    }
}

// The first two rows leave colourSafe at false and so expect no state signs; the third repeats the
// landscape size with the signs on.
INSTANTIATE_TEST_SUITE_P(BusyHotel, LabelLayoutRenderTest,
                         ::testing::Values(Shape{"Landscape", 1280, 720},
                                           Shape{"Portrait", 720, 1280},
                                           Shape{"LandscapeColourSafe", 1280, 720, true}),
                         [](const ::testing::TestParamInfo<Shape>& row) { return row.param.name; });

}  // namespace
}  // namespace Bellhop::Testing
