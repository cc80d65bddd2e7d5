/*
 * Checks the authored guest models and the way looks are picked from them. The content is loaded
 * once and shared read-only, and the guest variant set taken from it supplies the model names and
 * tint colours that the tests walk through. The pose tests feed animator parameters or pose
 * weights to each body, while the look tests turn a seed and a creation number into a key and the
 * key into a model with tints. The last test runs the variant component in a world to check its
 * key and that it leaves the world's random source untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelPose.h"
#include "engine/render/ModelVariant.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor {
namespace {

// The guests as the content authors them.
const ModelLibrary& Content() {
    // A function-local static is built on the first call and lives until the program ends, so
    // references and pointers into the library stay good across tests. If loading throws, the
    // static stays unbuilt and the next call tries again.
    static const ModelLibrary library = [] {
        ModelLibrary l;
        l.LoadFolder(ModelLibrary::FolderIn(std::filesystem::path(BELLHOP_SOURCE_DIR) / "content"));
        return l;
    }();
    return library;
}

// Throws when the set is absent, so the calling test fails with a message instead of following a
// null pointer.
const ModelVariantSet& Guests() {
    const ModelVariantSet* set = Content().FindVariants("Guest");
    if (!set)
        throw std::runtime_error("content/models has no variant set \"Guest\"");
    return *set;
}

struct PoseCase {
    const char* name;
    const char* parameter;  // "Move" is a float; "BurgerIcon" an icon shown
    Model::Pose pose;
};

// The fixture already brings the test base class, so the parameter comes in through the interface
// alone. TestWithParam would add a second copy of that base.
class GuestPoseTest : public Testing::CoreTest, public ::testing::WithParamInterface<PoseCase> {};

// What the gameplay sets on a guest's animator, and the pose every body takes for it.
TEST_P(GuestPoseTest, EveryBodyTakesThePoseItsParameterAsksFor) {
    GameObject& guest = scene().CreateObject("Guest");
    Animator& animator = guest.AddComponent<Animator>();
    // Each bool or float that a case sets is declared here. A new case with another parameter
    // needs its name added to these lists.
    AnimatorDefinition definition;
    definition.bools = {"CarryIdle", "Poo", "Lay", "DanceHipHop", "DanceSilly", "Sit"};
    definition.floats = {"Move"};
    animator.Define(definition);
    GameObject& burger = scene().CreateObject("BurgerIcon");
    burger.GetTransform().SetParent(&guest.GetTransform());
    // Hidden at first, so that the icon asks for eating in its own case and not in the others.
    burger.SetActive(false);
    Frames(1);

    const std::string parameter = GetParam().parameter;
    if (parameter == "Move")
        animator.SetFloat("Move", 3.5f);
    else if (parameter == "BurgerIcon")
        burger.SetActive(true);
    else
        animator.SetBool(parameter, true);

    // The whole array is compared, so the wanted pose must be on and each other pose off. A body
    // that answers one parameter with two poses fails.
    std::array<bool, Model::kPoseCount> expected{};
    expected[static_cast<int>(GetParam().pose)] = true;
    // With an empty list the loop below would pass without checking a single body.
    ASSERT_FALSE(Guests().models.empty());
    for (const std::string& name : Guests().models) {
        const Model* model = Content().Find(name);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(ModelPose::Wanted(*model, &animator), expected) << name << " for " << parameter;
    }
}

// The name in each row becomes the test's suffix, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Parameters, GuestPoseTest,
                         ::testing::Values(PoseCase{"Walking", "Move", Model::Pose::Walk},
                                           PoseCase{"Carried", "CarryIdle", Model::Pose::Held},
                                           PoseCase{"Seated", "Sit", Model::Pose::Sit},
                                           PoseCase{"OnTheToilet", "Poo", Model::Pose::Squat},
                                           PoseCase{"InBed", "Lay", Model::Pose::Lay},
                                           PoseCase{"HipHop", "DanceHipHop", Model::Pose::Dance},
                                           PoseCase{"Silly", "DanceSilly", Model::Pose::Silly},
                                           PoseCase{"WaitingForFood", "BurgerIcon",
                                                    Model::Pose::Eat}),
                         [](const auto& row) { return std::string(row.param.name); });

// Carried guests stack by `_yStackOffset` (0.46): a held body must lie within
// that thickness around the carry point, or the stack interpenetrates.
TEST(GuestLookTest, AHeldBodyLiesFlatAboutItsMiddle) {
    constexpr float kStackSpacing = 0.46f;
    for (const std::string& name : Guests().models) {
        const Model& model = *Content().Find(name);
        ModelPose pose;
        std::array<bool, Model::kPoseCount> held{};
        held[static_cast<int>(Model::Pose::Held)] = true;
        // Snap sets the weights at once. Without it the pose would have to be advanced through its
        // blend before the body lay flat.
        pose.Snap(held);
        for (std::size_t i = 0; i < model.parts.size(); ++i) {
            if (model.parts[i].name != "Body" && model.parts[i].name != "Head")
                continue;  // limbs and a backpack may hang over the side
            // The part's own origin is its centre, and w = 1 lets the matrix's translation act on
            // it. The height is measured from y = 0, so the limit is 0.46 / 2 = 0.23 above or
            // below.
            Vector3 centre(pose.PartMatrix(model, i) * Vector4(0, 0, 0, 1));
            EXPECT_LT(std::abs(centre.y), kStackSpacing * 0.5f)
                << name << " part " << model.parts[i].name;
        }
    }
}

TEST(GuestLookTest, APickIsSteadyForItsKeyAndTheSeedChangesTheCrowd) {
    const ModelVariantSet& set = Guests();
    int differ = 0;
    for (std::uint64_t creation = 1; creation <= 40; ++creation) {
        std::uint32_t key = ModelVariant::KeyOf(1, creation);
        EXPECT_EQ(key, ModelVariant::KeyOf(1, creation));
        auto a = ModelVariant::Pick(set, key), b = ModelVariant::Pick(set, key);
        // The model is a pointer to a name, so this compares addresses: both picks must refer to
        // the same stored string.
        EXPECT_EQ(a.model, b.model);
        EXPECT_EQ(a.tints, b.tints);
        auto other = ModelVariant::Pick(set, ModelVariant::KeyOf(2, creation));
        // The comparison yields 0 or 1, so the sum counts the creations whose look changed with
        // the seed. More than 20 of the 40 must differ, which leaves room for chance matches.
        differ += other.model != a.model || other.tints != a.tints;
    }
    EXPECT_GT(differ, 20) << "another seed should give another crowd";
}

TEST(GuestLookTest, ACrowdUsesEveryBodyAndEveryColour) {
    const ModelVariantSet& set = Guests();
    std::set<std::string> bodies;
    // One set for each tint slot. Colours are stored as tuples because a tuple has the ordering
    // that std::set needs.
    std::array<std::set<std::tuple<float, float, float>>, ModelVariantSet::kSlotCount> colours;
    // The seed is fixed at 7, so the same 300 looks come up in each run and the coverage check
    // does not depend on luck.
    for (std::uint64_t creation = 1; creation <= 300; ++creation) {
        auto look = ModelVariant::Pick(set, ModelVariant::KeyOf(7, creation));
        ASSERT_NE(look.model, nullptr);
        bodies.insert(*look.model);
        for (int slot = 0; slot < ModelVariantSet::kSlotCount; ++slot) {
            // A slot may come back without a tint, and then there is no colour to record.
            if (look.tints[slot])
                colours[slot].insert(
                    {look.tints[slot]->x, look.tints[slot]->y, look.tints[slot]->z});
        }
    }
    EXPECT_EQ(bodies.size(), set.models.size());
    EXPECT_GE(set.models.size(), 3u) << "a few bodies";
    for (int slot = 0; slot < ModelVariantSet::kSlotCount; ++slot) {
        std::set<std::tuple<float, float, float>> authored;
        for (const Color& c : set.tints[slot])
            authored.insert({c.x, c.y, c.z});
        // Equality works both ways: each authored colour must turn up, and a colour outside the
        // list fails too. A slot with no authored colours must yield none.
        EXPECT_EQ(colours[slot], authored) << "slot " << slot;
    }
}

// Hue in degrees and saturation of a colour, for telling a red apart.
std::pair<float, float> HueSaturation(const Color& c) {
    float high = std::max({c.x, c.y, c.z}), low = std::min({c.x, c.y, c.z});
    float chroma = high - low;
    // A grey has no hue. Leaving here also keeps the divisions below from dividing by zero, black
    // included.
    if (chroma <= 0.0f)
        return {0.0f, 0.0f};
    // The hue is counted in sixths of the circle. Adding 6 before fmod wraps negative values: (1,
    // 0, 0.5) gives -0.5 + 6 = 5.5, which becomes 330 degrees.
    float hue = high == c.x   ? std::fmod((c.y - c.z) / chroma + 6.0f, 6.0f)
                : high == c.y ? (c.z - c.x) / chroma + 2.0f
                              : (c.x - c.y) / chroma + 4.0f;
    return {hue * 60.0f, chroma / high};
}

bool LooksLikeTheUniform(const Color& c) {
    auto [hue, saturation] = HueSaturation(c);
    // Red sits at both ends of the hue circle, so the shorter way round counts: 350 degrees is 10
    // away from red, just as 10 degrees is.
    float fromRed = std::min(hue, 360.0f - hue);
    // Both conditions are needed. A pale pink such as (1, 0.7, 0.7) has a hue of 0 but a
    // saturation of 0.3, and passes as different from the uniform.
    return saturation > 0.45f && fromRed < 20.0f;
}

// The player must never mistake a guest for the bellhop.
TEST(GuestLookTest, NoGuestWearsTheBellhopsRed) {
    const Color* uniform = Content().FindMaterial("BellhopRed");
    ASSERT_NE(uniform, nullptr);
    ASSERT_TRUE(LooksLikeTheUniform(*uniform)) << "the check must catch the uniform itself";
    const ModelVariantSet& set = Guests();
    for (int slot = 0; slot < ModelVariantSet::kSlotCount; ++slot) {
        for (const Color& c : set.tints[slot])
            EXPECT_FALSE(LooksLikeTheUniform(c))
                << "slot " << slot << " colour " << c.x << "," << c.y << "," << c.z;
    }
    for (const std::string& name : set.models) {
        for (const Model::Part& part : Content().Find(name)->parts) {
            // A part whose slot has authored colours is covered by the loop over the tints above,
            // so its own colour is not checked here. Own is tested first, which keeps it from
            // being used as an index into the slots.
            bool filled =
                part.tint != Model::Tint::Own && !set.tints[static_cast<int>(part.tint)].empty();
            if (!filled) {
                EXPECT_FALSE(LooksLikeTheUniform(part.color)) << name << " part " << part.name;
            }
        }
    }
}

class ModelVariantWorldTest : public Testing::CoreTest {};

TEST_F(ModelVariantWorldTest, PickingALookLeavesTheGameplayRollsAlone) {
    // A copy of the generator, taken before the components exist. It stays at this point in the
    // sequence, so a roll drawn from the world's generator afterwards would make the two next
    // values differ.
    Random before = world.GetRandom();
    GameObject& a = scene().CreateObject("A");
    ModelVariant& first = a.AddComponent<ModelVariant>();
    GameObject& b = scene().CreateObject("B");
    ModelVariant& second = b.AddComponent<ModelVariant>();
    Frames(1);
    EXPECT_EQ(world.GetRandom().Next(), before.Next()) << "a look must not draw a gameplay roll";
    EXPECT_EQ(first.Key(), ModelVariant::KeyOf(world.Seed(), first.InstanceId()));
    EXPECT_NE(first.Key(), second.Key());
    // From here the key is the index itself and no longer comes from the seed and the instance id.
    second.SetIndex(2);
    EXPECT_EQ(second.Key(), 2u) << "a forced index shows that look";
}

}  // namespace
}  // namespace Velmor
