#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/ScratchFolder.h"
#include "tests/support/WindowTools.h"

// `bellhop --bot` in a real window under xvfb-run: the autopilot plays on
// screen, and the player's first key takes the stick from it.
namespace {

using Bellhop::Testing::MissingWindowTools;
using Bellhop::Testing::ProcessResult;

std::vector<std::string> Events(const ScratchFolder& data) {
    std::vector<std::string> names;
    std::ifstream file(data / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) {
        const auto start = line.find("\"event\":\"") + 9;
        names.push_back(line.substr(start, line.find('"', start) - start));
    }
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

ProcessResult UnderXvfb(const std::string& script, const ScratchFolder& data) {
    // The display library keeps memory until exit on purpose.
    return Bellhop::Testing::RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "sh",
                                         "-c", script, "sh", BELLHOP_BINARY, data.Path().string()},
                                        {"ASAN_OPTIONS=detect_leaks=0"});
}

// A capture at a fixed frame time shows the autopilot's play: by frame 800
// it has paid with the ingots and settled the first guest.
TEST(AttractMode, TheAutopilotPlaysInTheWindowAndInAScreenshot) {
    if (const std::string why = MissingWindowTools(); !why.empty())
        GTEST_SKIP() << why;
    ScratchFolder data;
    ProcessResult run = UnderXvfb(
        "\"$1\" --bot --data-dir \"$2\" --size 640x360 --frames 800 --screenshot \"$2/shot.png\"",
        data);
    if (run.status != 0 && run.err.find("window") != std::string::npos)
        GTEST_SKIP() << "no window could be opened here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "shot.png"));
    const std::vector<std::string> events = Events(data);
    EXPECT_TRUE(Has(events, "tutorial_step4_guest_settle")) << "the autopilot did not play";
}

// Once the autopilot has started playing, a key press hands the stick back:
// nothing happens after it (the autopilot would have settled the first guest
// within about eight seconds), and the log says so.
TEST(AttractMode, AnyKeyHandsTheStickBackToThePlayer) {
    if (const std::string why = MissingWindowTools(); !why.empty())
        GTEST_SKIP() << why;
    ScratchFolder data;
    const std::string script = R"(
"$1" --bot --data-dir "$2" --size 640x360 2>"$2/err.txt" &
pid=$!
i=0
until grep -q tutorial_step1_hall_open "$2/analytics.jsonl" 2>/dev/null; do
  i=$((i+1)); [ $i -gt 600 ] && break; sleep 0.1
done
w=$(xdotool search --sync --name Bellhop | head -1)
xdotool mousemove --window "$w" 20 20
xdotool key a
sleep 12
kill -TERM $pid
wait $pid
)";
    ProcessResult run = UnderXvfb(script, data);
    const std::string err = ScratchFolder::Read(data / "err.txt");
    const std::vector<std::string> events = Events(data);
    if (!Has(events, "first_game_launch"))
        GTEST_SKIP() << "no window could be opened here: " << run.err << err;
    EXPECT_EQ(run.status, 0) << run.err << err;
    ASSERT_TRUE(Has(events, "tutorial_step1_hall_open")) << "the autopilot did not start\n" << err;
    EXPECT_NE(err.find("the player took the stick from the autopilot"), std::string::npos) << err;
    EXPECT_FALSE(Has(events, "tutorial_step4_guest_settle"))
        << "the autopilot went on playing after the key";
}

}  // namespace
