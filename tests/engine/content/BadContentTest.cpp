/*
 * Feeds broken scenes, templates and build lists to the content loader and checks that it refuses
 * them with one precise ContentError. A table row holds the files to write, the manager call to
 * make and the parts of the error to expect; a single test body writes the files, makes the call
 * and compares. Small builders generate the JSON that is too deep to write by hand. After the
 * error the test also checks that nothing woke and no object remained, so a refusal must leave the
 * scene empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tests/engine/content/ContentFixture.h"

namespace Velmor::Testing {
namespace {

// RequireTarget: CheckAll with build index 1 (scenes/b.json) needing a ContentTarget.
enum class Action { LoadTestScene, CheckAll, OpenManager, RequireTarget };

// One row of the table: the input, the call that must fail, and the error it must fail with. Rows
// are filled by position, and the last four members are all strings, so two swapped values still
// compile and show up only as a failing comparison. A new member in the middle would shift the
// values of the existing rows.
struct BadContent {
    // Becomes the last part of the test's name, so it has to be unique in the table and may hold
    // only letters, digits and underscores.
    const char* name;
    // Pairs of path and text, written in the order given. A path that starts with "link:" makes a
    // symbolic link instead, and the text is then the link's target. A row may list no files at
    // all, in which case the content that the fixture provides is what gets refused.
    std::vector<std::pair<std::string, std::string>>
        files;  // relative to content/ ("../x" lands beside it)
    // Picks the entry point that has to notice the fault. A broken build list already fails when
    // the manager is opened, a broken scene when it is loaded or checked.
    Action action;
    // What the one message must name.
    std::string file;
    // Object names from the root down, joined by '/'. A '?' stands for an object whose name is not
    // known, as in "Lobby/?" for a child without one. Inside a template the path starts at the
    // template's own root: a fault in Bad.json is reported at "Bad", although the scene names that
    // instance "Room".
    std::string objectPath;
    // Usually the component type and the field, with a zero-based index for an array element, as
    // in "ContentProbe.offset[1]". When the type itself is unknown, the position is given instead,
    // as in "components[0]". A number that is out of range is found while the JSON is read, so it
    // is located by its place in the document: "objects[0].components[0].fields.value".
    std::string field;
    std::string problem;  // a part of it
};

// Has to stay in the namespace of BadContent, where GoogleTest looks it up by argument type. It
// prints the short name; some rows hold file texts of 100000 characters and more.
void PrintTo(const BadContent& row, std::ostream* out) {
    *out << row.name;
}

// Builds a scene with `depth` objects named N, one inside the other, around a Leaf. Nested(1) is
// {"objects": [{"name": "N", "children": [{"name": "Leaf"}]}]}. An object level costs two JSON
// levels, its braces and its children array, so Nested(200) is 403 JSON levels deep. That stays
// below the reader's limit of 512, which leaves the limit of 128 on objects to refuse it.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "N", "children": [)";
    text += R"({"name": "Leaf"})";
    // Closes in the reverse order of opening, the children array first and then its object, once
    // for every level opened above.
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return R"({"objects": [)" + text + "]}";
}

// `depth` arrays, one inside the other, around `inner`.
std::string Brackets(int depth, const std::string& inner = "1") {
    // Brackets(2) gives [[1]]. The depth must not be negative, because the cast would turn it into
    // a huge length. With 100000 levels the text goes far beyond the limit of 512, so the reader
    // has to stop before it reaches the inner value.
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

// A template whose objects nest `depth` levels deep.
std::string NestedTemplate(int depth) {
    // Works like Nested() but without the "objects" wrapper, since a template file holds a single
    // root object. At 30000 objects the JSON is about 60000 levels deep, so the limit of 512 on
    // the JSON refuses it before the limit of 128 on objects can matter.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "D", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

// Templates T0.json ... T9.json, each 20 objects deep with the next one as
// its innermost object: 200 levels in all.
std::vector<std::pair<std::string, std::string>> TemplateChain() {
    // The scene puts the root of T0 at level 0, so the root of Tn sits at level 20n. T6 covers
    // levels 120 to 139, and level 128 is eight below its root, which is why the table expects
    // T6.json and a path of nine D names. A single template is only 41 JSON levels deep, so the
    // object limit has to be counted across files.
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 10; ++i) {
        std::string text;
        for (int level = 0; level < 20; ++level)
            text += R"({"name": "D", "children": [)";
        // T0 to T8 end in a reference to the next file and T9 ends in a plain object. The chain
        // therefore has no cycle and no missing file, and depth is its only fault.
        text += i < 9 ? R"({"template": "templates/T)" + std::to_string(i + 1) + R"(.json"})"
                      : R"({"name": "Leaf"})";
        for (int level = 0; level < 20; ++level)
            text += "]}";
        files.emplace_back("templates/T" + std::to_string(i) + ".json", text);
    }
    // The scene refers to T0 alone; the loader reaches the other templates by following the
    // references.
    files.emplace_back("scenes/test.json", R"({"objects": [{"template": "templates/T0.json"}]})");
    return files;
}

// The path of the object `depth` levels below the root of Nested().
std::string NestedPath(int depth) {
    // NestedPath(2) is "N/N/N": the root plus one name for each level below it. The table uses
    // NestedPath(128), so an object 128 levels below the root is the first one refused. The result
    // matches Nested() only while `depth` is smaller than the depth given there, because the
    // innermost object is called Leaf.
    std::string path = "N";
    for (int i = 0; i < depth; ++i)
        path += "/N";
    return path;
}

// A scene with one root "Lobby" holding `components` (a JSON array's contents).
std::string Lobby(const std::string& components, const std::string& children = "") {
    // Both arguments are pasted between the brackets as they are, so a caller can pass several
    // entries separated by commas and has to write valid JSON. Two children named "Seat", for
    // example, make the path "Lobby/Seat" ambiguous.
    return R"({"objects": [{"name": "Lobby", "components": [)" + components +
           R"(], "children": [)" + children + "]}]}";
}

// The name an error gives the scene: it starts at the content folder and leaves out where that
// folder lies on disk. The test writes the same file as "scenes/test.json" below Root().
constexpr const char* kScene = "content/scenes/test.json";

// GoogleTest builds a new fixture object for each row, so the manager and the error list start
// afresh with it.
class BadContentFiles : public ContentTest, public ::testing::WithParamInterface<BadContent> {};

// Writes the row's files, makes the one call it names and compares the ContentError. The files
// come first because the manager reads build.json when it is opened, and a row may replace that
// file.
TEST_P(BadContentFiles, AreRefusedWithOneMessageBeforeAnythingRuns) {
    const BadContent& row = GetParam();
    for (const auto& [relative, text] : row.files) {
        // The prefix is five characters long, which substr(5) removes: "link:templates/Link.json"
        // becomes templates/Link.json.
        if (relative.starts_with("link:")) {
            // The link itself lies inside the content folder and its target beside that folder, so
            // a check of the path's text alone would accept it. The call creates no parent
            // folders, so templates/ has to exist by now.
            std::filesystem::create_symlink(folder / text, Root() / relative.substr(5));
        } else {
            // A path such as "../outside.json" puts a real file beside the content folder. The
            // refusal then has to come from the path leaving the folder, not from a missing file.
            Write(relative, text);
        }
    }
    // Starts after the files are written, so a file system error during setup fails the test and
    // is not taken for a refusal. Only ContentError is caught; another exception type escapes, and
    // GoogleTest reports it as a failure.
    try {
        switch (row.action) {
            case Action::LoadTestScene:
                Manager().LoadFile(Root() / "scenes/test.json");
                break;
            case Action::CheckAll:
                // Goes through content that the test has not loaded, so a broken template or a
                // broken later scene is found before it is needed.
                Manager().CheckAll();
                break;
            case Action::OpenManager:
                // Opening the manager is the whole action: the build list is read at that point,
                // and its faults must be thrown from here.
                Manager();
                break;
            case Action::RequireTarget:
                // The rule has to be registered before CheckAll() runs. The last argument is the
                // reason, which the error repeats in brackets: "needs an active ContentTarget (it
                // starts the test)". A component on an inactive object does not satisfy the rule.
                Manager().RequireComponent(1, "ContentTarget", "it starts the test");
                Manager().CheckAll();
                break;
        }
        // Returns from the test body, so the checks after the catch block are skipped when content
        // was wrongly accepted.
        FAIL() << "the broken content was accepted";
    } catch (const ContentError& e) {
        const std::string message = e.what();
        // Adds the message to the test report even when the test passes, so the wording can be
        // read there.
        RecordProperty("message", message);
        // One line with nothing a terminal acts on, and no value shown whole.
        EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](unsigned char c) {
            // Taking the byte as unsigned char matters: as a signed char, a UTF-8 byte from 0x80
            // up would be negative and count as a control character. 0x7f is DEL. A row with
            // escape, newline and bell characters in its names depends on this check.
            return c < 0x20 || c == 0x7f;
        })) << message;
        // The rows with 100000 characters in one value can pass only if the message cuts that
        // value. The longest path in the table, from NestedPath(128), has 129 letters and 128
        // slashes, 257 characters in all, and still fits.
        EXPECT_LT(message.size(), 600u) << message;
        EXPECT_EQ(e.File(), row.file) << message;
        // Compared with the raw name, control characters included. Only the full message has to
        // replace them, so the error's parts keep the original text while what() is fit for a
        // terminal.
        EXPECT_EQ(e.ObjectPath(), row.objectPath) << message;
        EXPECT_EQ(e.Field(), row.field) << message;
        // The problem text is compared before it is made fit for display; one row expects a real
        // bell character inside it.
        EXPECT_NE(e.Problem().find(row.problem), std::string::npos) << message;
        EXPECT_NE(message.find(row.file), std::string::npos) << message;
    }
    // These checks follow the catch block, so they apply to all four actions. A loader that woke
    // components while it was still reading the file would fail here even with a perfect message.
    EXPECT_EQ(ContentAwakes::count, 0) << "something of the refused file woke";
    // Catches a loader that builds objects as it reads and forgets to remove them once a later
    // part of the file is refused.
    EXPECT_EQ(scene().ObjectCount(), 0u) << "the refused scene left objects behind";
    // The refusal must arrive as the exception alone, not as a logged or collected error too. The
    // streamed text is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

const std::string kTarget = R"({"type": "ContentTarget"})";

// Rows vary one fault at a time. Where a file holds two faults, the row fixes which is reported:
// in the fuzzer's text, 1e999 comes before a syntax error, and the number is named. A fault inside
// a template is blamed on the template's file, not on the scene that uses it. For a cycle that is
// the file which closes it, so A -> B -> A is reported in B.json. The lambda at the end turns the
// row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, BadContentFiles,
    ::testing::Values(
        BadContent{"MalformedJson",
                   {{"scenes/test.json", "{\"objects\": [\n  {\"name\": \"Lobby\",,}\n]}"}},
                   Action::LoadTestScene,
                   kScene,
                   "",
                   "",
                   "malformed JSON at line 2, column"},
        BadContent{"NotAnObject",
                   {{"scenes/test.json", "[1, 2]"}},
                   Action::LoadTestScene,
                   kScene,
                   "",
                   "",
                   "a scene file holds one object"},
        BadContent{"UnknownSceneKey",
                   {{"scenes/test.json", R"({"objects": [], "camera": 1})"}},
                   Action::LoadTestScene,
                   kScene,
                   "",
                   "camera",
                   "unknown key"},
        BadContent{"UnknownComponentType",
                   {{"scenes/test.json", Lobby(R"({"type": "ContentNope"})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "components[0]",
                   "unknown component type \"ContentNope\""},
        BadContent{
            "UnknownField",
            {{"scenes/test.json", Lobby(R"({"type": "ContentTarget", "fields": {"valu": 1}})")}},
            Action::LoadTestScene,
            kScene,
            "Lobby",
            "ContentTarget.valu",
            "no such field (fields: value)"},
        BadContent{"StringForAnInt",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentTarget", "fields": {"value": "seven"}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentTarget.value",
                   "expected a whole number, not \"seven\""},
        BadContent{
            "FractionForAnInt",
            {{"scenes/test.json", Lobby(R"({"type": "ContentProbe", "fields": {"count": 1.5}})")}},
            Action::LoadTestScene,
            kScene,
            "Lobby",
            "ContentProbe.count",
            "expected a whole number"},
        BadContent{"IntOutOfRange",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentProbe", "fields": {"count": 4294967296}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentProbe.count",
                   "expected a whole number"},
        BadContent{"TextInAVector",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentProbe", "fields": {"offset": [1, "x", 3]}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentProbe.offset[1]",
                   "expected a number"},
        BadContent{"ShortVector",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentProbe", "fields": {"offset": [1, 2]}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentProbe.offset",
                   "expected [x, y, z]"},
        BadContent{"UnknownEnumName",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentProbe", "fields": {"mode": "Asleep"}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentProbe.mode",
                   "expected one of Idle, Busy, Away"},
        BadContent{"BadArrayElement",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentProbe", "fields": {"numbers": [1, true]}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentProbe.numbers[1]",
                   "expected a whole number"},
        BadContent{"MissingObject",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentProbe", "fields": {"target": "Lobby/Desk"}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentProbe.target",
                   "no object at \"Lobby/Desk\" (\"Lobby\" has no child \"Desk\")"},
        BadContent{"MissingObjectInAnArray",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentProbe", "fields": {"points": ["Lobby", "Bar"]}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentProbe.points[1]",
                   "no root named \"Bar\""},
        BadContent{"AmbiguousPath",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentProbe", "fields": {"target": "Lobby/Seat"}})",
                           R"({"name": "Seat"}, {"name": "Seat"})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentProbe.target",
                   "ambiguous"},
        BadContent{"ObjectWithoutTheComponent",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentProbe", "fields": {"targetComponent": "Lobby"}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentProbe.targetComponent",
                   "has no component of the type this field holds (it has: ContentProbe)"},
        BadContent{
            "NamedComponentMissing",
            {{"scenes/test.json",
              Lobby(
                  R"({"type": "ContentProbe", "fields": {"targetComponent": {"path": "Lobby", "component": "ContentTarget"}}})")}},
            Action::LoadTestScene,
            kScene,
            "Lobby",
            "ContentProbe.targetComponent",
            "has no ContentTarget"},
        BadContent{
            "NamedComponentOfTheWrongType",
            {{"scenes/test.json",
              Lobby(
                  R"({"type": "ContentRange"}, {"type": "ContentProbe", "fields": {"targetComponent": {"path": "Lobby", "component": "ContentRange"}}})")}},
            Action::LoadTestScene,
            kScene,
            "Lobby",
            "ContentProbe.targetComponent",
            "not of the type this field holds"},
        BadContent{
            "ComponentOnAnObjectField",
            {{"scenes/test.json",
              Lobby(
                  R"({"type": "ContentProbe", "fields": {"target": {"path": "Lobby", "component": "ContentProbe"}}})")}},
            Action::LoadTestScene,
            kScene,
            "Lobby",
            "ContentProbe.target",
            "refers to an object"},
        BadContent{
            "EmptyPath",
            {{"scenes/test.json", Lobby(R"({"type": "ContentProbe", "fields": {"target": ""}})")}},
            Action::LoadTestScene,
            kScene,
            "Lobby",
            "ContentProbe.target",
            "an empty path"},
        BadContent{"TypeRuleBroken",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentRange", "fields": {"low": 5, "high": 1}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "ContentRange.high",
                   "must not be below low (5)"},
        BadContent{
            "UnknownObjectKey",
            {{"scenes/test.json", R"({"objects": [{"name": "Lobby", "postion": [0, 0, 0]}]})"}},
            Action::LoadTestScene,
            kScene,
            "Lobby",
            "postion",
            "unknown key"},
        BadContent{"NameWithASlash",
                   {{"scenes/test.json", R"({"objects": [{"name": "Lobby/Bar"}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby/Bar",
                   "name",
                   "cannot hold '/'"},
        BadContent{"ObjectWithoutAName",
                   {{"scenes/test.json", R"({"objects": [{"name": "Lobby", "children": [{}]}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby/?",
                   "name",
                   "every object needs a \"name\""},
        BadContent{"NestedTooDeep",
                   {{"scenes/test.json", Nested(200)}},
                   Action::LoadTestScene,
                   kScene,
                   NestedPath(128),
                   "",
                   "nest deeper than 128"},
        BadContent{"SceneNestedAHundredThousandDeep",
                   {{"scenes/test.json", Lobby(R"({"type": "ContentTarget", "fields": {"value": )" +
                                               Brackets(100000) + "}}")}},
                   Action::LoadTestScene,
                   kScene,
                   "",
                   "",
                   "arrays and objects nest deeper than 512 levels at line 1, column"},
        BadContent{"TemplateNestedThirtyThousandDeep",
                   {{"templates/Deep.json", NestedTemplate(30000)}},
                   Action::CheckAll,
                   "content/templates/Deep.json",
                   "",
                   "",
                   "nest deeper than 512 levels"},
        BadContent{"BuildListNestedAHundredThousandDeep",
                   {{"build.json", R"({"scenes": )" + Brackets(100000, "\"scenes/a.json\"") + "}"}},
                   Action::OpenManager,
                   "content/build.json",
                   "",
                   "",
                   "nest deeper than 512 levels"},
        BadContent{"NumberBeyondADouble",
                   {{"scenes/test.json",
                     Lobby(R"({"type": "ContentTarget", "fields": {"value": 1e999}})")}},
                   Action::LoadTestScene,
                   kScene,
                   "",
                   "objects[0].components[0].fields.value",
                   "the number \"1e999\" is out of range"},
        BadContent{"NumberBeyondADoubleInAnArray",
                   {{"scenes/test.json",
                     R"({"objects": [{"name": "A"}, {"name": "B", "position": [1, -1e999, 0]}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "",
                   "objects[1].position[1]",
                   "the number \"-1e999\" is out of range"},
        // What the content fuzz target found first against the reader that let
        // the parser's exception out.
        BadContent{"NumberBeyondADoubleFoundByTheFuzzer",
                   {{"scenes/test.json", R"({"name": "Seeds", "objects": [
  {"name": "Lobby", "position": [1, 0, 2], "rotation": [0, 90, 0], "scale": [1, 1, 1], "active": true,
   "components": [{"type": "Rigidbody", "enabled": false, "fields": {"mass": 2.5}}],
   "children": [
     {"template": "templates/Wall.json", "name": "Hedge",
      "overrides": [{"component": "MeshRenderer", "Fields": {"material": "Hedge"}},
             1e999  {"path": "", "active": false}\},
     {"template": "templates/Player.json",
      "overrides": [{"path": "MaxLabel", "component": "WorldLabel", "index": 0, "fields": {"text": "FULL"}}]}
   ]}
]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "",
                   "objects[0].children[0].overrides[1]",
                   "the number \"1e999\" is out of range"},
        BadContent{"NumberBeyondADoubleInTheBuildList",
                   {{"build.json", R"({"scenes": ["scenes/a.json"], "x": {"y": [0, 1e400]}})"}},
                   Action::OpenManager,
                   "content/build.json",
                   "",
                   "x.y[1]",
                   "the number \"1e400\" is out of range"},
        BadContent{
            "ControlCharactersInAName",
            {{"scenes/test.json",
              R"({"objects": [{"name": "\u001b[2J\u001b[HLobby\nerror: forged", "components": [{"type": "ContentNope\u0007"}]}]})"}},
            Action::LoadTestScene,
            kScene,
            "\x1b[2J\x1b[HLobby\nerror: forged",
            "components[0]",
            "unknown component type \"ContentNope\x07\""},
        BadContent{
            "LongValueIsCut",
            {{"scenes/test.json", Lobby(R"({"type": "ContentTarget", "fields": {"value": ")" +
                                        std::string(100000, 'x') + R"("}})")}},
            Action::LoadTestScene,
            kScene,
            "Lobby",
            "ContentTarget.value",
            "expected a whole number, not \"xxxx"},
        BadContent{"LongTemplatePathIsCut",
                   {{"scenes/test.json", R"({"objects": [{"template": "templates/)" +
                                             std::string(100000, 'y') + R"(.json"}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "?",
                   "template",
                   "yyy\"... cannot be looked up: File name too long"},
        BadContent{"GameSceneWithoutItsRequiredComponent",
                   {},
                   Action::RequireTarget,
                   "content/scenes/b.json",
                   "",
                   "",
                   "build index 1 needs an active ContentTarget (it starts the test); this "
                   "scene has none"},
        BadContent{
            "GameSceneWithTheRequiredComponentOnAnInactiveObject",
            {{"scenes/b.json",
              R"({"objects": [{"name": "Hotel", "active": false, "components": [{"type": "ContentTarget"}]}]})"}},
            Action::RequireTarget,
            "content/scenes/b.json",
            "",
            "",
            "needs an active ContentTarget"},
        BadContent{"TemplateChainNestedTooDeep", TemplateChain(), Action::LoadTestScene,
                   "content/templates/T6.json", "D/D/D/D/D/D/D/D/D", "", "nest deeper than 128"},
        BadContent{"TemplateCycle",
                   {{"templates/A.json",
                     R"({"name": "A", "children": [{"template": "templates/B.json"}]})"},
                    {"templates/B.json",
                     R"({"name": "B", "children": [{"template": "templates/A.json"}]})"},
                    {"scenes/test.json", R"({"objects": [{"template": "templates/A.json"}]})"}},
                   Action::LoadTestScene,
                   "content/templates/B.json",
                   "B/?",
                   "template",
                   "template cycle: content/templates/A.json -> content/templates/B.json -> "
                   "content/templates/A.json"},
        BadContent{"TemplateContainingItself",
                   {{"templates/A.json",
                     R"({"name": "A", "children": [{"template": "templates/A.json"}]})"},
                    {"scenes/test.json", R"({"objects": [{"template": "templates/A.json"}]})"}},
                   Action::LoadTestScene,
                   "content/templates/A.json",
                   "A/?",
                   "template",
                   "template cycle"},
        BadContent{"PathLeavingTheFolder",
                   {{"../outside.json", R"({"name": "Outside"})"},
                    {"scenes/test.json", R"({"objects": [{"template": "../outside.json"}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "?",
                   "template",
                   "leaves the content folder"},
        BadContent{"DotsInsideThePathLeavingTheFolder",
                   {{"../outside.json", R"({"name": "Outside"})"},
                    {"scenes/test.json",
                     R"({"objects": [{"template": "templates/../../outside.json"}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "?",
                   "template",
                   "leaves the content folder"},
        BadContent{"LinkLeavingTheFolder",
                   {{"../outside.json", R"({"name": "Outside"})"},
                    {"link:templates/Link.json", "outside.json"},
                    {"scenes/test.json", R"({"objects": [{"template": "templates/Link.json"}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "?",
                   "template",
                   "leaves the content folder"},
        BadContent{"AbsolutePath",
                   {{"scenes/test.json", R"({"objects": [{"template": "/etc/hostname"}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "?",
                   "template",
                   "is absolute"},
        BadContent{"MissingTemplate",
                   {{"scenes/test.json", R"({"objects": [{"template": "templates/None.json"}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "?",
                   "template",
                   "names no file"},
        BadContent{
            "BrokenTemplate",
            {{"templates/Bad.json",
              R"({"name": "Bad", "components": [{"type": "ContentTarget", "fields": {"value": []}}]})"},
             {"scenes/test.json",
              R"({"objects": [{"template": "templates/Bad.json", "name": "Room"}]})"}},
            Action::LoadTestScene,
            "content/templates/Bad.json",
            "Bad",
            "ContentTarget.value",
            "expected a whole number"},
        BadContent{
            "BrokenTemplateByReference",
            {{"templates/Bad.json", "{\"name\": "},
             {"scenes/test.json",
              Lobby(
                  R"({"type": "ContentProbe", "fields": {"spawnTemplate": {"template": "templates/Bad.json"}}})")}},
            Action::LoadTestScene,
            "content/templates/Bad.json",
            "",
            "",
            "malformed JSON"},
        BadContent{
            "TemplateReferenceToAMissingComponent",
            {{"templates/Seat.json", R"({"name": "Seat"})"},
             {"scenes/test.json",
              Lobby(
                  R"({"type": "ContentProbe", "fields": {"targetComponent": {"template": "templates/Seat.json", "component": "ContentTarget"}}})")}},
            Action::LoadTestScene,
            kScene,
            "Lobby",
            "ContentProbe.targetComponent",
            "the template \"templates/Seat.json\" has no ContentTarget"},
        BadContent{
            "OverrideOfAMissingChild",
            {{"templates/Seat.json", R"({"name": "Seat"})"},
             {"scenes/test.json",
              R"({"objects": [{"template": "templates/Seat.json", "overrides": [{"path": "Cushion", "active": false}]}]})"}},
            Action::LoadTestScene,
            kScene,
            "Seat",
            "overrides[0].path",
            "no object at \"Cushion\" (\"Seat\" has no child \"Cushion\")"},
        BadContent{
            "OverrideOfAMissingComponent",
            {{"templates/Seat.json", R"({"name": "Seat"})"},
             {"scenes/test.json",
              R"({"objects": [{"template": "templates/Seat.json", "overrides": [{"component": "ContentTarget", "fields": {"value": 1}}]}]})"}},
            Action::LoadTestScene,
            kScene,
            "Seat",
            "overrides[0].component",
            "has no ContentTarget to override"},
        BadContent{"OverridesWithoutATemplate",
                   {{"scenes/test.json", R"({"objects": [{"name": "Lobby", "overrides": []}]})"}},
                   Action::LoadTestScene,
                   kScene,
                   "Lobby",
                   "overrides",
                   "only a template instance"},
        BadContent{"UnreferencedBrokenTemplate",
                   {{"templates/Lamp.json",
                     R"({"name": "Lamp", "components": [{"type": "ContentNope"}]})"}},
                   Action::CheckAll,
                   "content/templates/Lamp.json",
                   "Lamp",
                   "components[0]",
                   "unknown component type"},
        BadContent{
            "BrokenLaterScene",
            {{"scenes/b.json",
              R"({"objects": [{"name": "Hotel", "components": [{"type": "ContentRange", "fields": {"low": 2, "high": 1}}]}]})"}},
            Action::CheckAll,
            "content/scenes/b.json",
            "Hotel",
            "ContentRange.high",
            "must not be below low"},
        BadContent{"BuildListNotJson",
                   {{"build.json", "scenes"}},
                   Action::OpenManager,
                   "content/build.json",
                   "",
                   "",
                   "malformed JSON"},
        BadContent{"BuildListLeavingTheFolder",
                   {{"build.json", R"({"scenes": ["../../etc/hostname"]})"}},
                   Action::OpenManager,
                   "content/build.json",
                   "",
                   "scenes[0]",
                   "leaves the content folder"},
        BadContent{"BuildListMissingScene",
                   {{"build.json", R"({"scenes": ["scenes/a.json", "scenes/gone.json"]})"}},
                   Action::OpenManager,
                   "content/build.json",
                   "",
                   "scenes[1]",
                   "names no file"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Velmor::Testing
