/*
 * Loads scenes from JSON text and checks the live objects that result. Most tests write their
 * template files first, load a scene through the fixture, then look objects up by slash-separated
 * path and compare transforms, fields and references. Later tests cover templates, both placed in
 * a scene and instantiated at run time, and loading by build index, where the moment of the call
 * decides when the scene changes. The last one runs the same checks over the real content folder.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/content/ContentFixture.h"

namespace Velmor::Testing {
namespace {

// Compares each axis within 1e-4, because positions that pass through a rotation carry float
// rounding and would fail an exact comparison.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Shared by the first two tests, so a change here affects both. Desk's world position follows from
// its parents: local (1, 0, 0) scaled by 2 is (2, 0, 0), the 90 degree turn about y makes it (0,
// 0, -2), and Hotel's offset gives (10, 0, -2).
constexpr const char* kHotel = R"({
  "name": "Hotel",
  "objects": [
    {"name": "Hotel", "position": [10, 0, 0], "children": [
      {"name": "Hall", "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
        {"name": "Desk", "position": [1, 0, 0],
         "components": [{"type": "ContentTarget", "fields": {"value": 7}}]}
      ]},
      {"name": "Storeroom", "active": false,
       "components": [{"type": "ContentTarget"}, {"type": "ContentTarget", "enabled": false, "fields": {"value": 2}}]}
    ]},
    {"name": "Manager", "components": [{"type": "ContentProbe", "fields": {
      "count": 3, "speed": 2.5, "flag": true, "label": "front desk",
      "size": [1, 2], "offset": [1, 2, 3], "tint": [0.5, 0.5, 0.5, 1], "turn": [0, 90, 0],
      "mode": "Busy",
      "target": "Hotel/Hall/Desk",
      "targetComponent": {"path": "Hotel/Storeroom", "component": "ContentTarget", "index": 1},
      "points": ["Hotel", "Hotel/Hall", null],
      "numbers": [4, 5, 6],
      "grid": [[1, 2], [], [3.5]]
    }}]}
  ]
})";

using SceneLoad = ContentTest;

TEST_F(SceneLoad, BuildsTheTreeWithTransformsActiveFlagsAndComponents) {
    LoadScene(kHotel);
    EXPECT_EQ(scene().Name(), "Hotel");
    // Loaded by file path and not through the build list, so the scene has no index.
    EXPECT_EQ(scene().BuildIndex(), -1);
    ASSERT_EQ(scene().RootTransforms().size(), 2u);
    // The desk sits 1 m along the hall's local x: the hall is turned 90° and scaled 2×.
    ExpectNear(Object("Hotel/Hall/Desk").GetTransform().Position(), {10.0f, 0.0f, -2.0f});
    ExpectNear(Object("Hotel/Hall").GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f});
    EXPECT_FALSE(Object("Hotel/Storeroom").ActiveSelf());
    EXPECT_EQ(Get<ContentTarget>("Hotel/Hall/Desk").value, 7);
    auto storeroom = Object("Hotel/Storeroom").GetComponents<ContentTarget>();
    // Stops the test here if the count is wrong, since the lines below index into the vector.
    ASSERT_EQ(storeroom.size(), 2u);
    EXPECT_TRUE(storeroom[0]->Enabled());
    EXPECT_FALSE(storeroom[1]->Enabled());
    EXPECT_EQ(storeroom[1]->value, 2);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneLoad, FillsEveryFieldKindAndResolvesReferencesBeforeAwake) {
    LoadScene(kHotel);
    const ContentProbe& probe = Get<ContentProbe>("Manager");
    EXPECT_EQ(probe.count, 3);
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.label, "front desk");
    EXPECT_EQ(probe.size, Vector2(1.0f, 2.0f));
    EXPECT_EQ(probe.offset, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(probe.tint, Vector4(0.5f, 0.5f, 0.5f, 1.0f));
    // The file gives three Euler angles in degrees while the field holds a quaternion, so the
    // value is converted back before comparing.
    ExpectNear(EulerAngles(probe.turn), {0.0f, 90.0f, 0.0f});
    EXPECT_EQ(probe.mode, ProbeMode::Busy);
    EXPECT_EQ(probe.target.Get(), &Object("Hotel/Hall/Desk"));
    // Index 1 counts among the ContentTarget components of Storeroom, which makes this the
    // disabled one with value 2.
    EXPECT_EQ(probe.targetComponent.Get(),
              Object("Hotel/Storeroom").GetComponents<ContentTarget>()[1]);
    ASSERT_EQ(probe.points.size(), 3u);
    EXPECT_EQ(probe.points[0].Get(), &Object("Hotel"));
    EXPECT_EQ(probe.points[1].Get(), &Object("Hotel/Hall"));
    // A null entry keeps its place in the list as an unset reference.
    EXPECT_FALSE(probe.points[2]);
    EXPECT_EQ(probe.numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(probe.grid, (std::vector<std::vector<float>>{{1.0f, 2.0f}, {}, {3.5f}}));
    EXPECT_TRUE(probe.targetSetAtAwake) << "Awake ran before the loader filled the fields";
    EXPECT_EQ(probe.countAtAwake, 3);
}

TEST_F(SceneLoad, AComponentReferenceByPathTakesTheFirstComponentOfTheFieldsType) {
    // Desk carries a ContentRange ahead of its ContentTarget, so taking simply the first component
    // would give the wrong type.
    LoadScene(R"({"objects": [
      {"name": "Desk", "components": [{"type": "ContentRange"}, {"type": "ContentTarget", "fields": {"value": 4}}]},
      {"name": "Probe", "components": [{"type": "ContentProbe", "fields": {"targetComponent": "Desk"}}]}
    ]})");
    EXPECT_EQ(scene().Name(), "test") << "a scene without a name is named after its file";
    ASSERT_TRUE(Get<ContentProbe>("Probe").targetComponent);
    EXPECT_EQ(Get<ContentProbe>("Probe").targetComponent->value, 4);
}

TEST_F(SceneLoad, TemplateInstancesCopyTheTreeWithOverridesAndInnerReferences) {
    // Paths inside the template start at its own root name, Room, and must still resolve once the
    // instances are called Room_1 and Room_2.
    Write("templates/Room.json", R"({
      "name": "Room", "components": [{"type": "ContentProbe", "fields": {"count": 1, "target": "Room/Door",
        "targetComponent": "Room/Door"}}],
      "children": [{"name": "Door", "position": [0, 0, 2], "components": [{"type": "ContentTarget", "fields": {"value": 1}}]},
                   {"name": "Bed", "components": [{"type": "ContentTarget"}]}]
    })");
    // An override without a path applies to the instance's root; "Door" is relative to that root.
    // One override can set both the active flag and component fields.
    LoadScene(R"({"objects": [{"name": "Hotel", "children": [
      {"template": "templates/Room.json", "name": "Room_1", "position": [5, 0, 0]},
      {"template": "templates/Room.json", "name": "Room_2", "position": [9, 0, 0],
       "overrides": [
         {"component": "ContentProbe", "fields": {"count": 2, "target": "Hotel/Room_1"}},
         {"path": "Door", "active": false, "component": "ContentTarget", "fields": {"value": 5}}
       ],
       "components": [{"type": "ContentRange", "fields": {"low": 1, "high": 2}}],
       "children": [{"name": "Minibar"}]}
    ]}]})");
    GameObject& room1 = Object("Hotel/Room_1");
    GameObject& room2 = Object("Hotel/Room_2");
    const ContentProbe& probe1 = Get<ContentProbe>("Hotel/Room_1");
    const ContentProbe& probe2 = Get<ContentProbe>("Hotel/Room_2");
    // Room_2's overrides must touch only its own copy, so Room_1 keeps the template's values.
    EXPECT_EQ(probe1.count, 1);
    EXPECT_EQ(probe1.target.Get(), &Object("Hotel/Room_1/Door"))
        << "inner references point into their own copy";
    EXPECT_EQ(probe1.targetComponent.Get(), &Get<ContentTarget>("Hotel/Room_1/Door"));
    EXPECT_EQ(probe2.targetComponent.Get(), &Get<ContentTarget>("Hotel/Room_2/Door"));
    EXPECT_EQ(probe2.count, 2);
    EXPECT_EQ(probe2.target.Get(), &room1)
        << "an override's reference resolves in the scene that wrote it";
    EXPECT_FALSE(Object("Hotel/Room_2/Door").ActiveSelf());
    EXPECT_TRUE(Object("Hotel/Room_1/Door").ActiveSelf());
    EXPECT_EQ(Get<ContentTarget>("Hotel/Room_2/Door").value, 5);
    EXPECT_EQ(Get<ContentTarget>("Hotel/Room_1/Door").value, 1);
    // Room_2 at (9, 0, 0) plus the door's local (0, 0, 2).
    ExpectNear(Object("Hotel/Room_2/Door").GetTransform().Position(), {9.0f, 0.0f, 2.0f});
    EXPECT_NE(room2.GetComponent<ContentRange>(), nullptr);
    EXPECT_EQ(room1.GetComponent<ContentRange>(), nullptr);
    // Door and Bed come from the template; the instance's own child is added after them, at index
    // 2.
    EXPECT_EQ(room2.GetTransform().ChildCount(), 3);
    EXPECT_EQ(room2.GetTransform().GetChild(2)->GetGameObject().Name(), "Minibar");
}

TEST_F(SceneLoad, TemplatesNestAndAVariantOfATemplateIsATemplate) {
    Write("templates/Seat.json",
          R"({"name": "Seat", "components": [{"type": "ContentTarget", "fields": {"value": 1}}]})");
    Write("templates/Table.json", R"({"name": "Table", "children": [
      {"template": "templates/Seat.json", "name": "Left"}, {"template": "templates/Seat.json", "name": "Right"}]})");
    // This template's root is itself an instance of another template, and its override reaches
    // Left, which is in turn an instance of Seat. Right keeps Seat's value of 1.
    Write("templates/BigTable.json", R"({"template": "templates/Table.json", "name": "BigTable",
      "overrides": [{"path": "Left", "component": "ContentTarget", "fields": {"value": 3}}]})");
    LoadScene(R"({"objects": [{"template": "templates/BigTable.json"}]})");
    EXPECT_EQ(Get<ContentTarget>("BigTable/Left").value, 3);
    EXPECT_EQ(Get<ContentTarget>("BigTable/Right").value, 1);
}

TEST_F(SceneLoad, ATemplateReferenceInstantiatesAsAnActiveCopyWithRemappedReferences) {
    // The template refers to itself through spawnTemplate, so loading it must not recurse without
    // end.
    Write("templates/Guest.json", R"({"name": "Guest", "components": [
      {"type": "ContentProbe", "fields": {"target": "Guest/Body", "points": ["Guest", "Guest/Body"],
        "spawnTemplate": {"template": "templates/Guest.json"}}}],
      "children": [{"name": "Body", "components": [{"type": "ContentTarget", "fields": {"value": 9}}]}]})");
    LoadScene(R"({"objects": [{"name": "Spawner", "components": [
      {"type": "ContentProbe", "fields": {"spawnTemplate": {"template": "templates/Guest.json"}}}]}]})");
    const int awakesAfterLoad = ContentAwakes::count;
    // The one Awake is that of the Spawner's probe.
    EXPECT_EQ(awakesAfterLoad, 1) << "a template's original must never wake";
    EXPECT_EQ(scene().FindAll<ContentTarget>(true).size(), 0u)
        << "the original is not part of the scene";

    GameObject* original = Get<ContentProbe>("Spawner").spawnTemplate.Get();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original, &Manager().Template("templates/Guest.json"))
        << "one original per template file";
    GameObject& guest = scene().Instantiate(*original, Vector3{3.0f, 0.0f, 4.0f},
                                            Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(guest.ActiveInHierarchy());
    // The copy wakes two components: the probe on Guest and the ContentTarget on Body.
    EXPECT_EQ(ContentAwakes::count, awakesAfterLoad + 2);
    const ContentProbe& copy = *guest.GetComponent<ContentProbe>();
    Transform* bodyTransform = guest.GetTransform().Find("Body");
    ASSERT_NE(bodyTransform, nullptr);
    GameObject& body = bodyTransform->GetGameObject();
    EXPECT_EQ(copy.target.Get(), &body);
    EXPECT_EQ(copy.points[0].Get(), &guest);
    EXPECT_EQ(copy.points[1].Get(), &body);
    EXPECT_EQ(body.GetComponent<ContentTarget>()->value, 9);
    EXPECT_EQ(copy.spawnTemplate.Get(), &guest)
        << "a reference to the template's own root is one into the copied tree";
    EXPECT_TRUE(copy.targetSetAtAwake);
    ExpectNear(guest.GetTransform().Position(), {3.0f, 0.0f, 4.0f});
    EXPECT_EQ(scene().FindAll<ContentTarget>().size(), 1u);
}

TEST_F(SceneLoad, BuildIndicesLoadTheListedScenesAtTheEndOfTheFrame) {
    // Called for its effect: the manager is made on first use, and world.LoadScene does not go
    // through this accessor.
    Manager();
    world.LoadScene(0);
    EXPECT_EQ(scene().Name(), "A");
    EXPECT_EQ(scene().BuildIndex(), 0);
    EXPECT_NE(scene().FindObject("Start"), nullptr);

    Write(
        "scenes/b.json",
        R"({"name": "B", "objects": [{"name": "Hotel", "components": [{"type": "ContentTarget"}]}]})");
    Manager().CheckAll();
    bool sawOldSceneDuringFrame = false;
    // Runs inside the frame stepped below. The flag starts false, so the test also fails if the
    // callback never runs.
    world.Defer([&] {
        SceneManager::Load(SceneManager::kHotelScene);
        sawOldSceneDuringFrame = scene().Name() == "A";
    });
    Frames(1);
    EXPECT_TRUE(sawOldSceneDuringFrame) << "a load requested in a frame waits for the frame's end";
    EXPECT_EQ(scene().Name(), "B");
    EXPECT_EQ(scene().BuildIndex(), 1);
    EXPECT_NE(scene().Find<ContentTarget>(), nullptr);
    EXPECT_EQ(Manager().SceneCount(), 2);
    // The list holds indices 0 and 1, so 2 is just past its end.
    EXPECT_THROW(world.LoadScene(2), ContentError);
    // The failed load leaves an empty scene; the objects of B are gone and not kept.
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(SceneLoad, TheShippedContentChecksClean) {
    // Adds its own manager because Manager() would use the scratch folder; calling that here too
    // would add a second one to the world. The build must define the source directory macro.
    SceneManager& manager = world.AddModule<SceneManager>(
        world, ContentRoot(std::filesystem::path(BELLHOP_SOURCE_DIR) / "content"));
    EXPECT_NO_THROW(manager.CheckAll());
    ASSERT_GE(manager.SceneCount(), 2);
    world.LoadScene(SceneManager::kStartupScene);
    EXPECT_EQ(scene().BuildIndex(), 0);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace Velmor::Testing
