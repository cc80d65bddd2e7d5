/*
 * Feeds model files to the library as text, as a scratch folder and as the game's own content, and
 * checks what can be looked up afterwards. Good input is read back part by part. Broken input must
 * raise an error naming the file and the fault, and must leave earlier models as they were. Colour
 * parsing is also tested directly, since it reports failure through its return value instead of an
 * exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/ModelLibrary.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Velmor {
namespace {

// The parts differ on purpose: a lower-case primitive name, a colour with alpha, colours by
// material name, and a last part with no name or role. The two materials cover the hex and the
// array form of a colour.
constexpr const char* kFigure = R"({
  "materials": {"Skin": "#ff8000", "Cloth": [0.1, 0.2, 0.3]},
  "models": {
    "Figure": {
      "parts": [
        {"name": "Body", "primitive": "capsule", "offset": [0, 1, 0], "size": [0.6, 0.8, 0.4], "material": "Cloth", "tinted": true, "role": "Body"},
        {"name": "ArmLeft", "primitive": "Box", "offset": [-0.4, 1, 0], "size": [0.2, 0.6, 0.2], "color": "#00ff0080", "role": "ArmLeft"},
        {"primitive": "Sphere", "offset": [0, 1.7, 0], "rotation": [0, 90, 0], "material": "Skin"}
      ],
      "poses": {"walk": ["Move"], "carry": ["CarryIdle", "MoveCatch"]},
      "bobHeight": 0.1
    }
  }
})";

TEST(ModelLibraryTest, ReadsPartsMaterialsAndPoses) {
    ModelLibrary library;
    library.LoadText(kFigure, "figure.json");
    const Model* figure = library.Find("Figure");
    ASSERT_NE(figure, nullptr);
    // An ASSERT, because the lines below index the parts and must not run when some are absent.
    ASSERT_EQ(figure->parts.size(), 3u);
    const Model::Part& body = figure->parts[0];
    EXPECT_EQ(body.primitive, PrimitiveKind::Capsule) << "primitive names ignore letter case";
    // The file says only "tinted": true, which stands for the main tint slot.
    EXPECT_EQ(body.tint, Model::Tint::Main);
    EXPECT_EQ(body.role, Model::Role::Body);
    EXPECT_EQ(body.color, Color(0.1f, 0.2f, 0.3f, 1.0f));
    const Model::Part& arm = figure->parts[1];
    // The last two hex digits are the alpha: 80 in hex is 128, so 128 / 255 is about 0.502.
    EXPECT_NEAR(arm.color.w, 128.0f / 255.0f, 1e-6f);
    // The file gives no pivot, so it is derived: the centre height 1 plus half of the part's
    // height 0.6 makes 1.3, while x and z stay those of the offset.
    EXPECT_EQ(arm.pivot, Vector3(-0.4f, 1.3f, 0.0f))
        << "a limb turns about its top unless told otherwise";
    EXPECT_NEAR(figure->parts[2].color.x, 1.0f, 1e-6f);
    ASSERT_EQ(figure->poses.size(), 2u);
    EXPECT_FLOAT_EQ(figure->bobHeight, 0.1f);
    ASSERT_NE(library.FindMaterial("Skin"), nullptr);
}

// A broken file and the words its error message must contain, so that a case cannot pass by being
// refused for some other fault.
struct BadModel {
    const char* name;
    const char* json;
    const char* mentions;
};

class BadModelTest : public ::testing::TestWithParam<BadModel> {};

TEST_P(BadModelTest, IsRefusedWithWhereAndWhat) {
    ModelLibrary library;
    // Loaded first for two reasons: it shows that a refusal leaves earlier models alone, and the
    // cases for a duplicate and for a missing variant model refer to "Keep".
    library.LoadText(R"({"models": {"Keep": {"parts": [{"primitive": "Box"}]}}})", "keep.json");
    try {
        library.LoadText(GetParam().json, "broken.json");
        // Reached when nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "accepted a broken model file";
    } catch (const ModelFileError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    }
    EXPECT_NE(library.Find("Keep"), nullptr) << "a refused file must not disturb what was loaded";
    // The count also rules out a half-loaded "M" left behind by the refused file.
    EXPECT_EQ(library.ModelCount(), 1u);
}

// Each file is meant to hold a single fault. "UnknownKey" spells the key "colour" where the format
// has "color". "NonFinite" uses 1e39, which is valid JSON and fits a double but exceeds the
// largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadModelTest,
    ::testing::Values(
        BadModel{"Syntax", R"({"models": )", "JSON"},
        BadModel{"UnknownPrimitive", R"({"models": {"M": {"parts": [{"primitive": "Torus"}]}}})",
                 "Torus"},
        BadModel{"MissingPrimitive", R"({"models": {"M": {"parts": [{"size": [1, 1, 1]}]}}})",
                 "primitive"},
        BadModel{"UnknownMaterial",
                 R"({"models": {"M": {"parts": [{"primitive": "Box", "material": "Gold"}]}}})",
                 "Gold"},
        BadModel{"UnknownKey",
                 R"({"models": {"M": {"parts": [{"primitive": "Box", "colour": "#fff"}]}}})",
                 "colour"},
        BadModel{"BadColour",
                 R"({"models": {"M": {"parts": [{"primitive": "Box", "color": "red"}]}}})",
                 "colour"},
        BadModel{"ColourOutOfRange",
                 R"({"models": {"M": {"parts": [{"primitive": "Box", "color": [2, 0, 0]}]}}})",
                 "0..1"},
        BadModel{"NegativeSize",
                 R"({"models": {"M": {"parts": [{"primitive": "Box", "size": [1, -1, 1]}]}}})",
                 "negative"},
        BadModel{"NoParts", R"({"models": {"M": {"parts": []}}})", "at least one part"},
        BadModel{
            "UnknownPose",
            R"({"models": {"M": {"parts": [{"primitive": "Box"}], "poses": {"fly": ["Up"]}}}})",
            "fly"},
        BadModel{"Duplicate", R"({"models": {"Keep": {"parts": [{"primitive": "Box"}]}}})",
                 "loaded already"},
        BadModel{"UnknownTintSlot",
                 R"({"models": {"M": {"parts": [{"primitive": "Box", "tint": "Hat"}]}}})", "Hat"},
        BadModel{"VariantsOfAMissingModel",
                 R"({"variants": {"Crowd": {"models": ["Keep", "Nobody"]}}})", "Nobody"},
        BadModel{"VariantColourUnknown", R"({"variants": {"Crowd": {"Main": ["NoSuchCloth"]}}})",
                 "NoSuchCloth"},
        BadModel{"NonFinite",
                 R"({"models": {"M": {"parts": [{"primitive": "Box", "offset": [1e39, 0, 0]}]}}})",
                 "finite"}),
    [](const auto& row) { return std::string(row.param.name); });

struct ColorCase {
    const char* name;
    const char* text;
    bool ok;
    // Not read when ok is false, so the refused rows leave it empty.
    Color expected;
};
class ParseColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ParseColorTest, ReadsHexColours) {
    Color c(0.0f);
    EXPECT_EQ(ModelLibrary::ParseColor(GetParam().text, c), GetParam().ok);
    // The channels are compared for accepted texts alone. What a refused text leaves in c is not
    // part of the check.
    if (GetParam().ok) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(c[i], GetParam().expected[i], 1e-6f) << "channel " << i;
    }
}

// Six digits mean full alpha, eight carry their own, and letter case does not matter. The
// three-digit short form is refused.
INSTANTIATE_TEST_SUITE_P(
    Colours, ParseColorTest,
    ::testing::Values(ColorCase{"Opaque", "#ff0080", true, {1.0f, 0.0f, 128 / 255.0f, 1.0f}},
                      ColorCase{"WithAlpha", "#FFFFFF00", true, {1.0f, 1.0f, 1.0f, 0.0f}},
                      ColorCase{"NoHash", "ff0080", false, {}},
                      ColorCase{"Short", "#fff", false, {}},
                      ColorCase{"NotHex", "#gg0000", false, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ModelLibraryTest, FolderSharesMaterialsAcrossFiles) {
    ScratchFolder folder;
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the folder is loaded. The a_ and z_ prefixes put the model ahead of its material in
    // name order.
    std::ofstream(folder / "a_models.json")
        << R"({"models": {"Chair": {"parts": [{"primitive": "Box", "material": "Wood"}]}}})";
    std::ofstream(folder / "z_materials.json") << R"({"materials": {"Wood": "#804020"}})";
    // This text is not JSON, so reading it as a model file would make the load fail.
    std::ofstream(folder / "notes.txt") << "not a model file";
    ModelLibrary library;
    library.LoadFolder(folder.Path());
    ASSERT_NE(library.Find("Chair"), nullptr)
        << "a model may use a material of a file read after it";
    EXPECT_NEAR(library.Find("Chair")->parts[0].color.x, 128 / 255.0f, 1e-6f);
}

TEST(ModelLibraryTest, TheGamesModelFilesLoad) {
    ModelLibrary library;
    // A fault in a content file throws here and fails the test, so the files are checked as a
    // whole before any model is looked up.
    library.LoadFolder(
        ModelLibrary::FolderIn(std::filesystem::path(BELLHOP_SOURCE_DIR) / "content"));
    for (const char* name : {"Bellhop", "Guest", "GuestB", "GuestC", "GuestD"}) {
        const Model* model = library.Find(name);
        ASSERT_NE(model, nullptr) << name;
        bool hasHead = false;
        // One part with the head role is enough, wherever it stands in the list.
        for (const auto& part : model->parts)
            hasHead = hasHead || part.role == Model::Role::Head;
        EXPECT_TRUE(hasHead) << name << " needs a head to read as a figure";
    }
}

}  // namespace
}  // namespace Velmor
