/*
 * Runs the game program on a generated scene, lets it save a screenshot, and judges the picture by
 * its pixels. SetUp does the whole run for each test: it writes the scene file, finds a display or
 * a virtual one, starts the program and loads the PNG, so the test bodies only read the picture. A
 * machine that cannot open a window or lacks OpenGL skips; other failed runs fail the test. The
 * checks count pixels against loose limits instead of comparing with a stored image, so small
 * differences between drivers do not matter.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Velmor {
namespace {

using Json = nlohmann::json;

// The scene's layout and the pixel positions in the tests are worked out for this size; changing
// it means working them out again.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The HUD panel of the scene below, in pixels at kWidth x kHeight: a canvas of
// 1280 x 720 units scaled by one half.
constexpr int kPanelLeft = 10, kPanelTop = 10, kPanelRight = 210, kPanelBottom = 45;

Json Renderer(const char* primitive, Json size, Json color, Json offset = Json::array({0, 0, 0})) {
    Json fields = Json::object();
    fields["primitive"] = primitive;
    fields["size"] = size;
    fields["color"] = color;
    fields["offset"] = offset;
    Json c = Json::object();
    c["type"] = "MeshRenderer";
    c["fields"] = fields;
    return c;
}

Json Object(const std::string& name, Json components, Json position = Json::array({0, 0, 0})) {
    Json o = Json::object();
    o["name"] = name;
    o["position"] = position;
    o["components"] = components;
    return o;
}

// In nlohmann::json a braced list becomes an object when every element is a pair that starts with
// a string, otherwise an array. So {{"text", "1/3"}} gives an object and {0, 2.6, 0} an array.
Json Component(const char* type, Json fields = Json::object()) {
    Json c = Json::object();
    c["type"] = type;
    c["fields"] = fields;
    return c;
}

// Built here rather than read from content/, so the check does not move when the game's scenes do.
Json TestScene() {
    Json objects = Json::array();
    // From a height of 8, looking down 40 degrees, the line of sight meets the ground 8 / tan(40)
    // = 9.5 units ahead, at z = 0.5. That puts the figure at the origin close to the middle of the
    // picture.
    Json camera =
        Object("Camera", Json::array({Component("Camera", {{"fieldOfView", 55}})}), {0, 8, -9});
    camera["rotation"] = {40, 0, 0};
    objects.push_back(camera);
    Json sun = Object("Sun", Json::array({Component("Light")}));
    sun["rotation"] = {50, -30, 0};
    objects.push_back(sun);
    // With a thickness of 0.2 and an offset of -0.1 the floor's upper face is at y = 0, where the
    // boxes and the figure stand.
    objects.push_back(Object(
        "Floor", Json::array({Renderer("Box", {12, 0.2, 9}, {0.85, 0.8, 0.7, 1}, {0, -0.1, 0})})));
    const float boxes[][3] = {{-3, 0.5f, 1}, {3, 0.5f, 2}, {-2, 0.5f, -2}};
    for (int i = 0; i < 3; ++i) {
        objects.push_back(
            Object("Box" + std::to_string(i),
                   Json::array({Renderer("Box", {1, 1, 1}, {0.9, 0.3f + 0.2f * i, 0.3, 1})}),
                   {boxes[i][0], boxes[i][1], boxes[i][2]}));
    }
    // The capsule reaches from 0 to 1.6, the head from 1.65 to 2.25, and the label hangs above
    // both at 2.6.
    Json figure =
        Object("Figure",
               Json::array({Renderer("Capsule", {0.7, 1.6, 0.7}, {0.85, 0.2, 0.2, 1}, {0, 0.8, 0}),
                            Component("BlobShadow"),
                            Component("WorldLabel", {{"text", "1/3"}, {"offset", {0, 2.6, 0}}})}));
    figure["children"] = Json::array(
        {Object("Head", Json::array({Renderer("Sphere", {0.6, 0.6, 0.6}, {1, 0.85, 0.7, 1})}),
                {0, 1.95, 0})});
    objects.push_back(figure);
    // Anchors and pivot at zero measure the position from the canvas corner. 20 to 420 across and
    // 20 to 90 down, halved, give the panel constants 10, 210, 10 and 45.
    Json rect = Component("UIRect", {{"anchorMin", {0, 0}},
                                     {"anchorMax", {0, 0}},
                                     {"pivot", {0, 0}},
                                     {"position", {20, 20}},
                                     {"size", {400, 70}}});
    Json image = Component("Image", {{"picture", "Rect"}, {"color", {0.1, 0.1, 0.3, 1}}});
    Json text = Component("Text", {{"text", "Money 1234"}, {"fontSize", 44}, {"outline", false}});
    Json hud = Object("Hud", Json::array({Component("UICanvas")}));
    hud["children"] = Json::array({Object("Money", Json::array({rect, image, text}))});
    objects.push_back(hud);
    Json scene = Json::object();
    scene["name"] = "RenderCheck";
    scene["objects"] = objects;
    return scene;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // For "/a:/b" the start goes 0, 3, 6 and the loop ends past the length of 5. The last folder
    // has no colon after it, so its end is set to the length.
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

using SpawnResult = Bellhop::Testing::ProcessResult;

// Runs `argv` with leak checking off: the OpenGL driver and the display library
// keep memory until exit on purpose.
SpawnResult Spawn(std::vector<std::string> argv, const ScratchFolder&) {
    return Bellhop::Testing::RunProcess(std::move(argv), {"ASAN_OPTIONS=detect_leaks=0"});
}

// Rows are packed without padding, top row first, three bytes to a pixel. In a picture 640 wide,
// pixel (10, 2) starts at byte (2 * 640 + 10) * 3 = 3870. At checks no bounds.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

Picture Load(const std::string& file) {
    Picture p;
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds, which is what At counts on. If loading
    // fails, the picture stays empty and SetUp's size check stops the test before a pixel is read.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!data)
        return p;
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

// Sums the three channel distances, from 0 for equal colours to 765 for black against white.
int Difference(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class RenderScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // A DISPLAY that is set but empty counts as no display.
        const bool hasDisplay = display && *display;
        if (!hasDisplay && !OnPath("xvfb-run")) {
            GTEST_SKIP() << "no display to render into: DISPLAY is unset and xvfb-run is missing "
                            "(scripts/install-deps installs xvfb)";
        }
        std::ofstream(folder / "scene.json") << TestScene().dump(1);
        std::vector<std::string> argv;
        // Placed in front, xvfb-run starts a virtual screen and runs the rest of the line inside
        // it; -a picks a free display number. With a real display the list starts with the program
        // itself.
        if (!hasDisplay)
            argv = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
        for (const std::string& a :
             {std::string(BELLHOP_BINARY), std::string("--data-dir"), (folder / "data").string(),
              std::string("--scene"), (folder / "scene.json").string(), std::string("--screenshot"),
              (folder / "shot.png").string(), std::string("--frames"), std::string("20"),
              std::string("--size"), std::to_string(kWidth) + "x" + std::to_string(kHeight)}) {
            argv.push_back(a);
        }
        SpawnResult run = Spawn(argv, folder);
        // Missing windows and missing OpenGL belong to the machine, so they must be sorted out
        // before the status check below turns them into failures.
        if (run.status == 1 && run.err.find("cannot open a window") != std::string::npos) {
            GTEST_SKIP() << "no window could be opened here: " << run.err;
        }
        if (run.status == 1 && run.err.find("OpenGL") != std::string::npos) {
            GTEST_SKIP() << "no OpenGL 3.3 here (install libgl1-mesa-dri): " << run.err;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        shot = Load((folder / "shot.png").string());
        // The tests read fixed pixel positions, so a picture of another size must stop here.
        ASSERT_EQ(shot.width, kWidth) << "the PNG could not be read, or --size was not honoured";
        ASSERT_EQ(shot.height, kHeight);
    }

    void TearDown() override {
        // Keep the evidence: the scratch folder goes away with the test.
        if (HasFailure() && std::filesystem::exists(folder / "shot.png")) {
            // With an error code, a failed copy does not throw out of TearDown.
            std::error_code error;
            std::filesystem::copy_file(folder / "shot.png", "render-check-failed.png",
                                       std::filesystem::copy_options::overwrite_existing, error);
            std::cerr << "the screenshot is kept as "
                      << std::filesystem::absolute("render-check-failed.png") << '\n';
        }
    }

    ScratchFolder folder;
    Picture shot;
};

TEST_F(RenderScreenshotTest, TheSceneIsDrawn) {
    // Blank (one colour, or the clear colour everywhere) means nothing was drawn.
    std::map<int, int> colours;
    for (int y = 0; y < shot.height; y += 4) {
        for (int x = 0; x < shot.width; x += 4) {
            const unsigned char* p = shot.At(x, y);
            // Sixteen steps per channel merge near shades, and the three steps form one key: (200,
            // 100, 50) gives 12 * 256 + 6 * 16 + 3 = 3171.
            colours[(p[0] / 16) * 256 + (p[1] / 16) * 16 + p[2] / 16]++;
        }
    }
    EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) one colour";
    // The floor fills the middle of the view and is lit: not the sky's colour.
    const unsigned char* sky = shot.At(shot.width / 2, shot.height - 1 - 300);
    // Rows count from the top: the sky is read at row 59, the floor at row 270, below the figure.
    const unsigned char* floor = shot.At(shot.width / 2, shot.height * 3 / 4);
    EXPECT_GT(Difference(sky, floor), 60) << "the floor does not stand out from the background";
    // The red figure stands at the centre of the floor.
    int reddish = 0;
    for (int y = shot.height / 4; y < shot.height * 3 / 4; ++y) {
        for (int x = shot.width / 3; x < shot.width * 2 / 3; ++x) {
            const unsigned char* p = shot.At(x, y);
            // Red has to lead both other channels by more than 60, so a bright but pale pixel does
            // not count.
            reddish += p[0] > 120 && p[0] > p[1] + 60 && p[0] > p[2] + 60;
        }
    }
    EXPECT_GT(reddish, 200) << "the capsule figure is missing";
}

TEST_F(RenderScreenshotTest, TheHudPanelHoldsText) {
    // Inside the panel most pixels are its dark blue; the text adds light ones.
    const unsigned char panel[3] = {26, 26, 77};
    int onPanel = 0, light = 0, total = 0;
    // The margin of two keeps blended edge pixels out and leaves 196 * 31 = 6076 pixels: more than
    // 2025 must be panel and more than 121 light.
    for (int y = kPanelTop + 2; y < kPanelBottom - 2; ++y) {
        for (int x = kPanelLeft + 2; x < kPanelRight - 2; ++x) {
            const unsigned char* p = shot.At(x, y);
            ++total;
            onPanel += Difference(p, panel) < 30;
            light += p[0] > 180 && p[1] > 180 && p[2] > 180;
        }
    }
    EXPECT_GT(onPanel, total / 3) << "the HUD panel is not where the canvas puts it";
    EXPECT_GT(light, total / 50) << "the HUD panel shows no text (no font, or text not drawn)";
    // The label over the figure is drawn too: light text on a dark pill above the head.
    int labelLight = 0;
    // Figure and camera both stand at x = 0, so the label is looked for in a strip 60 pixels wide
    // around the middle column.
    for (int y = 0; y < shot.height / 2; ++y) {
        for (int x = shot.width / 2 - 30; x < shot.width / 2 + 30; ++x) {
            const unsigned char* p = shot.At(x, y);
            labelLight += p[0] > 220 && p[1] > 220 && p[2] > 220;
        }
    }
    EXPECT_GT(labelLight, 10) << "the world label over the figure is missing";
}

}  // namespace
}  // namespace Velmor
