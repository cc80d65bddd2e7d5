/*
 * Checks how an animator graph written as text is described to scene loaders and validated.
 * Registered types are looked up by name to compare their field lists, and a table of broken
 * graphs is run through the type's validate hook, which returns an empty string for a sound graph
 * and a message otherwise. The same message has to turn up in the error log when the component
 * awakes. The last tests cover a graph that uses the whole range of rule syntax, and behaviours
 * that name a state of their animator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/animation/AnimatorFixture.h"

namespace Velmor::Testing {
namespace {

// Keeps the order of info.fields, so comparing the result catches a reordered field as well as a
// renamed, missing or added one.
std::vector<std::string> FieldNames(const TypeInfo& info) {
    std::vector<std::string> names;
    for (const FieldInfo& f : info.fields)
        names.push_back(f.name);
    return names;
}

TEST(AnimatorRegistrationTest, SceneFilesNameTheAnimatorAndItsLists) {
    const TypeInfo* info = TypeRegistry::Instance().Find("Animator");
    // Has to be fatal, since a type that is not registered gives a null pointer that the next line
    // would dereference.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(FieldNames(*info), (std::vector<std::string>{"bools", "floats", "triggers", "states",
                                                           "entry", "transitions"}));
    EXPECT_TRUE(info->validate) << "loaders check the graph through the type's validate hook";
}

// "state" comes from the base's description and "boolName" from the derived type, so the base has
// to be described first.
TEST(AnimatorRegistrationTest, DerivedBehaviourListsTheStateFirstThenItsOwnFields) {
    const TypeInfo* info = TypeRegistry::Instance().Find("ClearBoolOnEnter");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(FieldNames(*info), (std::vector<std::string>{"state", "boolName"}));
    EXPECT_TRUE(info->validate) << "the base's check is inherited";
}

// One broken graph. The parts are matched as substrings, so the wording around them may change
// without touching the table.
struct BadGraph {
    const char* name;
    AnimatorDefinition definition;
    std::vector<std::string> messageParts;  // each must appear in the message
};

void PrintTo(const BadGraph& row, std::ostream* os) {
    *os << row.name;
}

class AnimatorBadGraphTest : public AnimatorTest, public ::testing::WithParamInterface<BadGraph> {};

TEST_P(AnimatorBadGraphTest, IsRefusedNamingTheFieldAndTheFix) {
    const BadGraph& row = GetParam();
    // The broken graph is accepted here without throwing; the fault surfaces only through
    // validate() and the error log.
    Animator& a = MakeAnimator(row.definition, "Avatar");
    const std::string message = a.Type()->validate(a);
    // Fatal because an empty string is found in any text, so the later search for the message in
    // errors[0] would pass without proving anything.
    ASSERT_FALSE(message.empty()) << "validate accepted a broken graph";
    for (const std::string& part : row.messageParts) {
        EXPECT_NE(message.find(part), std::string::npos)
            << "'" << part << "' missing from: " << message;
    }
    // No frame has run by now, so the report comes from setting the component up, and the direct
    // validate() call adds no second entry.
    ASSERT_EQ(errors.size(), 1u) << "Awake reports the same fault when nothing validated first";
    EXPECT_NE(errors[0].find("Animator on 'Avatar'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
}

// Must stay above kBadGraphs, whose rows copy it while the globals of this file are initialised
// from top to bottom.
const std::vector<std::string> kWalk = {"Idle", "Walk"};

// Indexes in the messages count from 0 within their own list: SecondRuleIsNamed has a sound first
// rule and expects "transitions: [1]". Bools and floats share one set of names, so
// ParameterDeclaredTwice is reported at the later list, as floats: [0]. Misspellings such as
// "Wlak" and "Mvoe" are the faults under test and must stay.
const BadGraph kBadGraphs[] = {
    {"MissingArrow",
     {.bools = {"Move"}, .states = kWalk, .transitions = {"Idle Walk when Move"}},
     {"transitions: [0] \"Idle Walk when Move\"", "expected '->'"}},
    {"UnknownState",
     {.bools = {"Move"}, .states = {"Idle"}, .transitions = {"Idle -> Wlak when Move"}},
     {"no state \"Wlak\"", "states: Idle"}},
    {"UnknownParameter",
     {.bools = {"Move"}, .states = kWalk, .transitions = {"Idle -> Walk when Mvoe"}},
     {"no parameter \"Mvoe\"", "parameters: Move"}},
    {"FloatWithoutComparison",
     {.floats = {"Move"}, .states = kWalk, .transitions = {"Idle -> Walk when Move"}},
     {"needs > or <"}},
    {"NotOnAFloat",
     {.floats = {"Move"}, .states = kWalk, .transitions = {"Idle -> Walk when !Move"}},
     {"'!' applies to bool"}},
    {"GreaterOnABool",
     {.bools = {"Sit"}, .states = kWalk, .transitions = {"Idle -> Walk when Sit > 1"}},
     {"> and < apply to float"}},
    {"EqualsANumber",
     {.bools = {"Sit"}, .states = kWalk, .transitions = {"Idle -> Walk when Sit == 1"}},
     {"expected true or false"}},
    {"NeitherConditionNorExitTime",
     {.states = kWalk, .transitions = {"Idle -> Walk"}},
     {"needs a condition"}},
    {"NegativeExitTime",
     {.states = kWalk, .transitions = {"Idle -> Walk after -1"}},
     {"0 or more"}},
    {"MalformedNumber",
     {.floats = {"Move"}, .states = kWalk, .transitions = {"Idle -> Walk when Move > 1.2.3"}},
     {"\"1.2.3\" is not a number"}},
    {"UnknownWord",
     {.bools = {"Move", "Sit"}, .states = kWalk, .transitions = {"Idle -> Walk when Move or Sit"}},
     {"unexpected \"or\""}},
    {"StrayCharacter",
     {.bools = {"Move", "Sit"}, .states = kWalk, .transitions = {"Idle -> Walk when Move & Sit"}},
     {"unexpected character '&'"}},
    {"SecondRuleIsNamed",
     {.bools = {"Move"}, .states = kWalk, .transitions = {"Idle -> Walk when Move", "Walk ->"}},
     {"transitions: [1]", "expected a target state at the end"}},
    {"ParameterDeclaredTwice",
     {.bools = {"Move"}, .floats = {"Move"}},
     {"floats: [0] \"Move\"", "declared twice"}},
    {"StateListedTwice", {.states = {"Idle", "Idle"}}, {"states: [1] \"Idle\"", "listed twice"}},
    {"StateNameWithASpace",
     {.states = {"Carry Idle"}},
     {"states: [0] \"Carry Idle\"", "letters, digits and '_'"}},
    {"KeywordAsParameter", {.bools = {"when"}}, {"bools: [0] \"when\""}},
    {"EmptyParameterName", {.triggers = {""}}, {"triggers: [0]"}},
    {"UnknownEntry", {.states = {"Idle"}, .entry = "Walk"}, {"entry: \"Walk\"", "is no state"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, AnimatorBadGraphTest, ::testing::ValuesIn(kBadGraphs),
                         [](const auto& row) { return std::string(row.param.name); });

// The rules vary the accepted syntax: no spaces around <, * as the source, two conditions joined
// by "and", a negative threshold, == and != with true, and an exit time with an exponent (1.5e0 is
// 1.5). "Sit" and "Wave" are each both a parameter and a state, which is allowed because the two
// kinds of name are kept apart.
TEST_F(AnimatorTest, SoundGraphValidatesClean) {
    Animator& a =
        MakeAnimator({.bools = {"Sit", "CarryIdle"},
                      .floats = {"Move"},
                      .triggers = {"Wave"},
                      .states = {"Idle", "Walk", "Sit", "Wave"},
                      .entry = "Idle",
                      .transitions = {"Idle -> Walk when Move > 0.1", "Walk -> Idle when Move<0.1",
                                      "* -> Sit when Sit == true and Move < -0.5",
                                      "Sit -> Idle when Sit != true", "Idle -> Wave when Wave",
                                      "Wave -> Idle after 1.5e0"}});
    EXPECT_EQ(a.Type()->validate(a), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, BehaviourValidationChecksItsStateAgainstTheAnimator) {
    Animator& a = MakeAnimator({.states = {"Idle", "Sit"}});
    auto& good = AddBehaviour<StateCallRecorder>(a, "Sit");
    auto& typo = AddBehaviour<StateCallRecorder>(a, "Sti");
    // An empty state name is refused as well, with a message that points at the "state" field.
    auto& unnamed = AddBehaviour<StateCallRecorder>(a, "");
    EXPECT_EQ(good.Type()->validate(good), "");
    EXPECT_NE(typo.Type()->validate(typo).find("no state \"Sti\""), std::string::npos);
    EXPECT_NE(unnamed.Type()->validate(unnamed).find("state:"), std::string::npos);

    GameObject& bare = scene().CreateObject("Bare");
    auto& orphan = bare.AddComponent<StateCallRecorder>();
    // "Idle" is a well-formed name, which leaves the absent Animator as the fault to report.
    Author(orphan, "state", std::string("Idle"));
    EXPECT_NE(orphan.Type()->validate(orphan).find("needs an Animator"), std::string::npos);
}

}  // namespace
}  // namespace Velmor::Testing
