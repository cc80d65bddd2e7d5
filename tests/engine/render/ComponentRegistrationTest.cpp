/*
 * Pins the names under which components, their fields and their enum values can be looked up in
 * the TypeRegistry. The parameterised test takes a type name and a list of fields, looks each of
 * them up and creates one instance. The enum test compares complete lists of names. Both work on
 * strings, as scene files do, so a renamed C++ member matters here only if its registered name
 * changes too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
namespace {

// One row: a type name and the fields that must be found on it. Extra registered fields do not
// fail the test, so a new field is not covered until it is listed.
struct Registered {
    const char* type;
    std::vector<std::string> fields;
};

class RenderAndUiRegistrationTest : public ::testing::TestWithParam<Registered> {};

// Scene files name these types and fields; a rename breaks every scene.
TEST_P(RenderAndUiRegistrationTest, TypeAndFieldsAreAuthorable) {
    const TypeInfo* type = TypeRegistry::Instance().Find(GetParam().type);
    // Asserted, not just expected, because the pointer is used right below. The same goes for the
    // create function, which has to be set before Create is called.
    ASSERT_NE(type, nullptr) << GetParam().type << " is not registered";
    ASSERT_TRUE(type->create) << GetParam().type << " cannot be created from a scene file";
    for (const std::string& field : GetParam().fields) {
        // EXPECT lets the loop go on, so one run reports all missing fields of a type.
        EXPECT_NE(type->FindField(field), nullptr) << GetParam().type << "." << field;
    }
    auto component = type->Create();
    EXPECT_NE(component, nullptr);
}

// The type name also becomes the suffix of the test name, so it must be unique among the rows and
// hold no characters GoogleTest rejects there.
INSTANTIATE_TEST_SUITE_P(
    Components, RenderAndUiRegistrationTest,
    ::testing::Values(
        Registered{"MeshRenderer",
                   {"primitive", "model", "material", "color", "offset", "rotation", "size"}},
        Registered{"Camera",
                   {"orthographic", "fieldOfView", "orthographicSize", "nearClip", "farClip",
                    "backgroundColor"}},
        Registered{"Light", {"color", "intensity", "ambientSky", "ambientGround"}},
        Registered{"BlobShadow", {"radius", "opacity", "groundHeight", "fadeHeight"}},
        Registered{"ParticleEmitter",
                   {"preset", "playOnAwake", "loop", "count", "interval", "scale"}},
        Registered{"UICanvas", {"referenceResolution", "matchHeight", "sortOrder"}},
        Registered{"UIRect", {"anchorMin", "anchorMax", "pivot", "position", "size"}},
        Registered{"Image", {"picture", "color", "fill", "fillAmount", "fillClockwise"}},
        Registered{"Text", {"text", "fontSize", "color", "align", "bold", "outline"}},
        Registered{"Button", {"interactable"}},
        Registered{"WorldLabel",
                   {"target", "offset", "text", "icon", "fontSize", "textColor", "background",
                    "gauge", "fillAmount", "fillColor", "fillBackColor", "gaugeSize",
                    "emptyFillColor", "screenOffset", "bubble", "iconColor", "rimColor"}},
        Registered{"ModelVariant", {"set", "index"}}),
    [](const auto& row) { return std::string(row.param.type); });

TEST(RenderEnumNamesTest, EnumsReadByName) {
    // Collects the names of an enum field in the order the registry holds them and ignores the
    // values. Both lookups are dereferenced unchecked, so the type and field passed in must be
    // registered.
    auto names = [](const char* type, const char* field) {
        std::vector<std::string> out;
        for (const auto& [name, value] :
             TypeRegistry::Instance().Find(type)->FindField(field)->type->enumNames) {
            out.push_back(name);
        }
        return out;
    };
    // The vectors are compared whole, so adding, dropping or reordering a name fails the test. A
    // seventh primitive, for example, has to be added here as well.
    EXPECT_EQ(names("MeshRenderer", "primitive"),
              (std::vector<std::string>{"Box", "Cylinder", "Sphere", "Capsule", "Plane", "Cone"}));
    EXPECT_EQ(names("ParticleEmitter", "preset"),
              (std::vector<std::string>{"Money", "Confetti", "Poof", "Smile", "Sad", "Stink",
                                        "Suction"}));
    EXPECT_EQ(names("Image", "fill"),
              (std::vector<std::string>{"None", "Horizontal", "Vertical", "Radial"}));
    EXPECT_EQ(names("WorldLabel", "gauge"), (std::vector<std::string>{"None", "Radial", "Bar"}));
}

}  // namespace
}  // namespace Velmor
