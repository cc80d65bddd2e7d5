/*
 * Builds small scenes and checks what a RenderList makes of them: which mesh instances land in the
 * opaque, see-through or kept buckets, with which matrix and colour, and which shadows and sprites
 * come along. Objects are set up first, then Build turns the scene into the list, and the checks
 * read the list; a change to the scene shows up in the checks after another Build. Opaque round
 * pieces can land in one of several detail buckets, so tests that do not care about the level
 * gather them through AnyDetail.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelVariant.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderList.h"
#include "engine/render/Silhouette.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor {
namespace {

class RenderListTest : public Testing::CoreTest {
protected:
    // The object gets its own GameObject and starts as a plain primitive; tests reach the object
    // again through the returned renderer to add components, a parent or a model.
    MeshRenderer& Add(const std::string& name, PrimitiveKind kind,
                      Vector3 position = Vector3(0.0f)) {
        GameObject& o = scene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetPrimitive(kind);
        return r;
    }
    void Build(float poseDelta = 0.0f) { list.Build(scene(), models, 16.0f / 9.0f, poseDelta); }
    // Opaque instances of a round mesh at whatever detail they were given.
    std::vector<RenderList::Instance> AnyDetail(MeshKind round) const {
        // Copied into one vector because each detail level of a round mesh has a bucket of its
        // own. Which one a piece lands in depends on its size on screen, which most tests leave
        // open.
        std::vector<RenderList::Instance> all;
        for (int level = 0; level < static_cast<int>(kRoundFacets.size()); ++level) {
            const auto& bucket = list.Instances(AtDetail(round, level), false);
            all.insert(all.end(), bucket.begin(), bucket.end());
        }
        return all;
    }
    // A camera at `at` looking straight down.
    Camera& LookDownFrom(const Vector3& at) {
        GameObject& eye = scene().CreateObject("Eye");
        eye.GetTransform().SetPosition(at);
        // A pitch of 90 degrees about x turns the view straight down, so positions on the ground
        // plane can be worked out by hand in x and z.
        eye.GetTransform().SetLocalEulerAngles(Vector3(90, 0, 0));
        return eye.AddComponent<Camera>();
    }

    ModelLibrary models;
    RenderList list;
};

TEST_F(RenderListTest, AFullHotelOfPrimitivesStaysInAHandfulOfBatches) {
    const PrimitiveKind kinds[] = {PrimitiveKind::Box,    PrimitiveKind::Cylinder,
                                   PrimitiveKind::Sphere, PrimitiveKind::Capsule,
                                   PrimitiveKind::Plane,  PrimitiveKind::Cone};
    // 600 objects over six kinds make 100 of each, laid out 30 to a row. Every tenth is
    // see-through: i = 0, 10 and 20 give Box, Plane and Sphere, and the pattern then repeats, so
    // no capsule is see-through.
    for (int i = 0; i < 600; ++i) {
        MeshRenderer& r = Add("P" + std::to_string(i), kinds[i % 6],
                              Vector3(static_cast<float>(i % 30), 0, i / 30.0f));
        r.SetSize(Vector3(0.5f, 1.5f, 0.5f));
        if (i % 10 == 0)
            r.SetColor(Color(1, 1, 1, 0.5f));
        r.GetGameObject().AddComponent<BlobShadow>();
    }
    // The grid spans x 0 to 29 and z 0 to about 20, so this point is above its middle and high
    // enough to see the whole of it. A piece out of view would be culled and lower the counts
    // below.
    LookDownFrom(Vector3(14.5f, 60.0f, 10.0f));
    Build();
    // Six meshes, opaque and see-through, plus one shadow batch.
    EXPECT_LE(list.BatchCount(), 13u);
    EXPECT_EQ(list.Shadows().size(), 600u);
    // Capsules are three pieces each.
    EXPECT_EQ(list.InstanceCount(), 500u + 100u * 3u);
}

TEST_F(RenderListTest, SkipsInactiveObjectsAndDisabledRenderers) {
    Add("Shown", PrimitiveKind::Box);
    // An object is switched off as a whole here, the next one only through its renderer; either
    // switch must keep the box out.
    Add("Hidden", PrimitiveKind::Box).GetGameObject().SetActive(false);
    Add("Off", PrimitiveKind::Box).SetEnabled(false);
    Build();
    EXPECT_EQ(list.InstanceCount(), 1u);
}

TEST_F(RenderListTest, SeeThroughColoursGoToTheirOwnBucket) {
    Add("Glass", PrimitiveKind::Box).SetColor(Color(0.5f, 0.8f, 1.0f, 0.4f));
    Add("Wall", PrimitiveKind::Box);
    Build();
    // The flag picks the bucket: true for see-through, false for opaque. An alpha of 0.4 is what
    // sends the glass to the first.
    EXPECT_EQ(list.Instances(MeshKind::Box, true).size(), 1u);
    EXPECT_EQ(list.Instances(MeshKind::Box, false).size(), 1u);
}

TEST_F(RenderListTest, ASilhouettedObjectAndWhatItCarriesAreKeptApartWithTheirGhosts) {
    Add("Wall", PrimitiveKind::Box);
    MeshRenderer& avatar = Add("Avatar", PrimitiveKind::Box);
    avatar.SetColor(Color(0.8f, 0.1f, 0.1f, 1));
    const Silhouette& silhouette = avatar.GetGameObject().AddComponent<Silhouette>();
    MeshRenderer& carried = Add("Carried", PrimitiveKind::Box);
    // The silhouette reaches the carried box through the transform hierarchy; the box has no
    // Silhouette of its own.
    carried.GetTransform().SetParent(&avatar.GetTransform());
    MeshRenderer& glass = Add("Glass", PrimitiveKind::Box);
    glass.SetColor(Color(1, 1, 1, 0.4f));
    glass.GetTransform().SetParent(&avatar.GetTransform());
    Build();

    EXPECT_EQ(list.Instances(MeshKind::Box, false).size(), 1u) << "only the wall is scenery";
    ASSERT_EQ(list.Kept(MeshKind::Box, false).size(), 2u) << "the avatar and what it carries";
    ASSERT_EQ(list.Kept(MeshKind::Box, true).size(), 2u);
    // Index 0 is the avatar because it was added before what it carries.
    EXPECT_EQ(list.Kept(MeshKind::Box, false)[0].color, Color(0.8f, 0.1f, 0.1f, 1));
    EXPECT_EQ(list.Kept(MeshKind::Box, true)[0].color, silhouette.GetColor());
    // A ghost has to share the matrix of the piece it stands for, or it would show beside it. Both
    // buckets keep the same order, so equal indices belong together.
    EXPECT_EQ(list.Kept(MeshKind::Box, true)[0].model, list.Kept(MeshKind::Box, false)[0].model);
    EXPECT_EQ(list.Instances(MeshKind::Box, true).size(), 1u) << "see-through parts draw as before";
    // Wall, avatar, carried box and glass make four; the two ghosts come on top.
    EXPECT_EQ(list.InstanceCount(), 4u) << "ghosts are not counted";
}

TEST_F(RenderListTest, PlacesTheRendererAtItsObjectOffsetAndSize) {
    MeshRenderer& r = Add("Bed", PrimitiveKind::Box, Vector3(2, 0, 3));
    r.GetTransform().SetLocalEulerAngles(Vector3(0, 90, 0));
    r.SetOffset(Vector3(0, 0.25f, 1));
    r.SetSize(Vector3(1, 0.5f, 2));
    Build();
    const glm::mat4& m = list.Instances(MeshKind::Box, false).at(0).model;
    // Transforming the mesh's origin gives the world centre: position (2, 0, 3) plus the turned
    // offset (1, 0.25, 0) is (3, 0.25, 3). The tolerance absorbs rounding in the rotation.
    Vector3 centre(m * Vector4(0, 0, 0, 1));
    // A quarter turn takes the local +z offset to world +x.
    EXPECT_NEAR(centre.x, 3.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.25f, 1e-5f);
    EXPECT_NEAR(centre.z, 3.0f, 1e-5f);
    EXPECT_NEAR(glm::length(Vector3(m[2])), 2.0f, 1e-5f) << "size.z scales the mesh's z";
}

TEST_F(RenderListTest, MirroredObjectsStayOutsideOut) {
    MeshRenderer& r = Add("Mirrored", PrimitiveKind::Cone, Vector3(1, 0, 0));
    r.GetTransform().SetLocalScale(Vector3(-1, 1, 1));
    Build();
    const glm::mat4& m = list.Instances(MeshKind::Cone, false).at(0).model;
    // The 3x3 part leaves out the translation, and its determinant carries the sign of the scales.
    // A scale of (-1, 1, 1) passed on as it is would make it negative and reverse the triangles'
    // winding.
    EXPECT_GT(glm::determinant(glm::mat3(m)), 0.0f)
        << "culling would show a mirrored mesh inside out";
    EXPECT_NEAR(m[3].x, 1.0f, 1e-6f);
}

TEST_F(RenderListTest, ModelsUseTheirPartsAndTintTheTintedOnes) {
    models.LoadText(R"({"materials": {"Wood": "#804020"},
        "models": {"Guest": {"parts": [
            {"primitive": "Box", "color": "#ffffff", "tinted": true},
            {"primitive": "Sphere", "offset": [0, 1, 0], "material": "Wood"}]}}})",
                    "test");
    MeshRenderer& r = Add("Guest", PrimitiveKind::Box);
    // The model's parts take the place of the primitive given to Add, so the single box counted
    // below is the model's own.
    r.SetModel("Guest");
    r.SetColor(Color(1, 0, 0, 1));
    Build();
    ASSERT_EQ(list.Instances(MeshKind::Box, false).size(), 1u);
    // White times the renderer's red is red. The sphere is not tinted, so it keeps the material's
    // colour, whose red byte 0x80 is 128 of 255.
    EXPECT_EQ(list.Instances(MeshKind::Box, false)[0].color, Color(1, 0, 0, 1));
    ASSERT_EQ(AnyDetail(MeshKind::Sphere).size(), 1u);
    EXPECT_NEAR(AnyDetail(MeshKind::Sphere)[0].color.x, 128 / 255.0f, 1e-6f);
}

TEST_F(RenderListTest, AVariantPicksTheBodyAndFillsTheTintSlots) {
    models.LoadText(R"({"models": {
        "Thin": {"parts": [{"primitive": "Box", "color": "#ffffff", "tint": "Hair"}]},
        "Round": {"parts": [{"primitive": "Sphere", "color": "#ffffff", "tint": "Main"},
                            {"primitive": "Cylinder", "color": "#ffffff", "tint": "Skin"},
                            {"primitive": "Cone", "color": "#202020", "glow": true}]}},
        "variants": {"Thin": {"models": ["Thin", "Round"], "Main": ["#00ff00"],
                              "Hair": ["#0000ff"]}}})",
                    "test");
    // Index 0 picks Thin and index 1 picks Round from the set's model list. Main and Hair hold one
    // colour each, yet index 1 must still get a Main colour.
    for (int index : {0, 1}) {
        MeshRenderer& r = Add("Guest" + std::to_string(index), PrimitiveKind::Box);
        r.SetModel("Thin");  // the set of the renderer's model name
        r.SetColor(Color(1, 0, 0, 1));
        r.GetGameObject().AddComponent<ModelVariant>().SetIndex(index);
    }
    Build();
    ASSERT_EQ(list.Instances(MeshKind::Box, false).size(), 1u) << "one of each body";
    EXPECT_EQ(list.Instances(MeshKind::Box, false)[0].color, Color(0, 0, 1, 1));
    ASSERT_EQ(AnyDetail(MeshKind::Sphere).size(), 1u);
    EXPECT_EQ(AnyDetail(MeshKind::Sphere)[0].color, Color(0, 1, 0, 1))
        << "the set's Main colour replaces the renderer's";
    EXPECT_EQ(AnyDetail(MeshKind::Cylinder).at(0).color, Color(1, 1, 1, 1))
        << "an empty slot keeps the part's own colour";
    // Ordinary colours have an alpha of at most 1, so a larger one can serve as the unlit mark
    // without a field of its own.
    EXPECT_GT(list.Instances(MeshKind::Cone, false).at(0).color.w, 1.0f)
        << "a glowing part is marked unlit, and stays with the opaque meshes";
}

TEST_F(RenderListTest, AnUnknownModelShowsAsAMagentaBox) {
    Add("Lost", PrimitiveKind::Sphere).SetModel("NoSuchModel");
    Build();
    // A repeated build must start afresh; anything left over from the first would make two boxes.
    Build();
    ASSERT_EQ(list.Instances(MeshKind::Box, false).size(), 1u);
    EXPECT_EQ(list.Instances(MeshKind::Box, false)[0].color, Color(1, 0, 1, 1));
}

TEST_F(RenderListTest, MaterialNamesOverrideTheColourUntilCleared) {
    models.SetMaterial("Owned", Color(0, 1, 0, 1));
    MeshRenderer& wall = Add("Wall", PrimitiveKind::Box);
    wall.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    wall.SetMaterial("Owned");
    Build();
    EXPECT_EQ(list.Instances(MeshKind::Box, false).at(0).color, Color(0, 1, 0, 1));
    // The order of calls decides: a colour set before the material is hidden by it, one set after
    // it clears the material.
    wall.SetColor(Color(1, 1, 1, 1));
    Build();
    EXPECT_EQ(list.Instances(MeshKind::Box, false).at(0).color, Color(1, 1, 1, 1));
}

TEST_F(RenderListTest, AnimatorInAParentPosesTheModel) {
    models.LoadText(R"({"models": {"Walker": {"parts": [
            {"primitive": "Box", "offset": [0, 1, 0], "role": "Body"}],
            "poses": {"walk": ["Move"]}}}})",
                    "test");
    GameObject& root = scene().CreateObject("Walker");
    Animator& animator = root.AddComponent<Animator>();
    AnimatorDefinition definition;
    definition.bools = {"Move"};
    animator.Define(definition);
    // The renderer sits on a child without an Animator, so the pose has to come from the one on
    // the parent.
    GameObject& look = scene().CreateObject("Look", &root.GetTransform());
    look.AddComponent<MeshRenderer>().SetModel("Walker");
    Frames(1);
    animator.SetBool("Move", true);
    std::vector<float> heights;
    for (int i = 0; i < 30; ++i) {
        // Each build moves the pose on by its delta, so 30 builds cover half a second of walking.
        // The matrix's last column holds the box's height, which is 1 at rest.
        Build(1.0f / 60.0f);
        heights.push_back(list.Instances(MeshKind::Box, false).at(0).model[3].y);
    }
    auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_GT(*hi - *lo, 0.01f) << "walking bobs the figure";
    EXPECT_GE(*lo, 1.0f - 1e-5f);
}

TEST_F(RenderListTest, ShadowsSitOnTheGroundAndFadeWithHeight) {
    GameObject& low = scene().CreateObject("Low");
    low.GetTransform().SetPosition(Vector3(1, 0.5f, 2));
    low.AddComponent<BlobShadow>();
    GameObject& high = scene().CreateObject("High");
    high.GetTransform().SetPosition(Vector3(0, 100, 0));
    high.AddComponent<BlobShadow>();
    Build();
    ASSERT_EQ(list.Shadows().size(), 1u) << "a shadow far above the ground is gone";
    // The shadow keeps the object's x but drops from its height of 0.5 to just about ground level.
    EXPECT_NEAR(list.Shadows()[0].centre.x, 1.0f, 1e-6f);
    EXPECT_LT(list.Shadows()[0].centre.y, 0.05f);
    BlobShadow& blob = *low.GetComponent<BlobShadow>();
    EXPECT_GT(blob.At(0.0f).opacity, blob.At(1.0f).opacity);
    EXPECT_EQ(blob.At(-3.0f).opacity, blob.At(0.0f).opacity) << "below the ground counts as on it";
}

// The software driver pays for every triangle sent: what the camera cannot see
// stays out of the list, what it sees even in part stays in.
TEST_F(RenderListTest, PiecesWhollyOutsideTheViewAreLeftOut) {
    // Half of 60 degrees at a distance of 10 gives 10 * tan(30) = 5.77. AcrossTheEdge starts at
    // 6.1 - 0.6 = 5.5 and BigAside at 9 - 4 = 5, so both reach in, although their centres lie
    // outside.
    LookDownFrom(Vector3(0, 10, 0));  // sees about 5.8 units either side of the centre in z
    Add("Centre", PrimitiveKind::Box);
    Add("Behind", PrimitiveKind::Box, Vector3(0, 20, 0));
    Add("FarAside", PrimitiveKind::Box, Vector3(0, 0, 9));
    Add("AcrossTheEdge", PrimitiveKind::Box, Vector3(0, 0, 6.1f)).SetSize(Vector3(1, 1, 1.2f));
    Add("BigAside", PrimitiveKind::Box, Vector3(0, 0, 9)).SetSize(Vector3(8, 1, 8));
    Build();
    EXPECT_EQ(list.Instances(MeshKind::Box, false).size(), 3u)
        << "the centre, the box across the edge and the big one reaching into view";
}

// A round piece gets the fewest facets that keep its outline within about a
// pixel: a small or far ball is coarse, a big near one fine.
struct DetailRow {
    const char* name;
    float diameter;
    int viewHeight;
    MeshKind expected;
};

class RenderListDetailTest : public RenderListTest,
                             public ::testing::WithParamInterface<DetailRow> {};

TEST_P(RenderListDetailTest, RoundPiecesGetTheDetailTheirSizeOnScreenNeeds) {
    // 10 units below a 60-degree camera, a unit spans about 62 px of 720.
    LookDownFrom(Vector3(0, 10, 0));
    Add("Ball", PrimitiveKind::Sphere).SetSize(Vector3(GetParam().diameter));
    // Calls the list directly because the fixture's Build has no parameter for the view height.
    list.Build(scene(), models, 16.0f / 9.0f, 0.0f, GetParam().viewHeight);
    EXPECT_EQ(list.Instances(GetParam().expected, false).size(), 1u);
}

// At 720 rows the eye spans about 6 px, the head 31 and the tree crown 125. At 2400 rows a unit
// spans about 208 px, so the same head grows to 104 and needs the finer mesh. The row names become
// part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderListDetailTest,
                         ::testing::Values(DetailRow{"Eye", 0.1f, 720, MeshKind::Sphere8},
                                           DetailRow{"Head", 0.5f, 720, MeshKind::Sphere12},
                                           DetailRow{"HeadOnATallScreen", 0.5f, 2400,
                                                     MeshKind::Sphere},
                                           DetailRow{"TreeCrown", 2.0f, 720, MeshKind::Sphere}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(RenderListTest, WithoutACameraItStillLooksAtTheScene) {
    Build();
    EXPECT_FALSE(list.HasCamera());
    Vector4 clip = list.Projection() * list.View() * Vector4(0, 0, 0, 1);
    // A positive w means the origin is in front of the viewer, and x / w between -1 and 1 puts it
    // between the left and right edges.
    EXPECT_GT(clip.w, 0.0f);
    EXPECT_LT(std::abs(clip.x / clip.w), 1.0f);
}

TEST_F(RenderListTest, ParticlesFadeOutAtTheEndOfTheirLife) {
    GameObject& fx = scene().CreateObject("Fx");
    ParticleEmitter& emitter = fx.AddComponent<ParticleEmitter>();
    emitter.SetPreset(ParticlePreset::Smile);
    emitter.Play();
    Build();
    ASSERT_GT(list.Sprites().size(), 1u) << "a face and its sparkles";
    EXPECT_FLOAT_EQ(list.Sprites()[0].color.w, 1.0f);
    // Goes to 95 percent of the first particle's life: late enough for the shorter-lived sparkles
    // to be gone and the face to be well into its fade.
    emitter.Simulate(emitter.Particles()[0].lifetime * 0.95f);
    Build();
    ASSERT_EQ(list.Sprites().size(), 1u) << "the sparkles go before the face";
    EXPECT_LT(list.Sprites()[0].color.w, 0.5f);
}

}  // namespace
}  // namespace Velmor
