/*
 * Checks the path from anchored rectangles to clicks. UIRect::Layout places one rect in its
 * parent, UICanvas::ScaleFor turns a screen size into a scale, and UILayout::Build walks the
 * scene's canvases and leaves a flat list of elements in drawing order. ButtonAt and UIPointer
 * then work on that built layout, so a test creates its objects first, calls Build, and only then
 * presses. The fixture supplies one canvas and places elements from their parent's top left
 * corner, which makes the expected numbers easy to add up.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIRect.h"
#include "tests/engine/core/CoreFixture.h"

namespace glm {
// Readable failure messages for positions.
inline void PrintTo(const vec2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}
}  // namespace glm

namespace Velmor {
namespace {

// One row of the placement table: the first five vectors are set on the UIRect, and min and max
// are the corners expected inside the fixed parent rect.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector2 min, max;
};

class UIRectLayoutTest : public Testing::CoreTest,
                         public ::testing::WithParamInterface<RectCase> {};

TEST_P(UIRectLayoutTest, PlacesTheRectInItsParent) {
    const RectCase& c = GetParam();
    UIRect& rect = scene().CreateObject("R").AddComponent<UIRect>();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetPosition(c.position);
    rect.SetSize(c.size);
    UIRect::Rect parent{Vector2(100, 50), Vector2(500, 250)};  // 400 x 200
    // The scale of 2 applies to position and size but not to the parent. For TopLeftCorner, {100,
    // 50} plus twice {10, 5} gives min {120, 60}, and twice {30, 10} more gives max {180, 80}.
    UIRect::Rect r = rect.Layout(parent, 2.0f);
    EXPECT_EQ(r.min, c.min);
    EXPECT_EQ(r.max, c.max);
}

// Where the anchors differ, the size is added to the span between them. In Stretched, the parent's
// 400 x 200 less 2 * {20, 10} is 360 x 180, centred on {300, 150}. TopStrip spans the full width
// and takes only its height, 2 * 40, from the size.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIRectLayoutTest,
    ::testing::Values(
        RectCase{"CentredPoint",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0},
                 {50, 20},
                 {250, 130},
                 {350, 170}},
        RectCase{"TopLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {30, 10}, {120, 60}, {180, 80}},
        RectCase{"BottomRightPivot",
                 {1, 1},
                 {1, 1},
                 {1, 1},
                 {-10, -10},
                 {30, 10},
                 {420, 210},
                 {480, 230}},
        RectCase{
            "Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {120, 60}, {480, 240}},
        RectCase{"TopStrip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40}, {100, 50}, {500, 130}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(UICanvasTest, ScalesWithTheScreenByTheChosenSide) {
    // The world is built on the store, so the store is declared first and destroyed last.
    MemoryKeyValueStore store;
    World world(store);
    UICanvas& canvas = world.GetScene().CreateObject("Canvas").AddComponent<UICanvas>();
    EXPECT_FLOAT_EQ(canvas.ScaleFor({1280, 720}), 1.0f);
    EXPECT_FLOAT_EQ(canvas.ScaleFor({2560, 1440}), 2.0f);
    EXPECT_FLOAT_EQ(canvas.ScaleFor({1280, 1440}), 2.0f) << "matches the height by default";
    EXPECT_FLOAT_EQ(canvas.ScaleFor({0, 0}), 1.0f) << "no screen, no scaling";
    EXPECT_FLOAT_EQ(canvas.ScaleFor({720, 1280}), 1.0f / 0.5625f) << "a portrait screen by height";

    // With the short side matched, 1080 x 2400 and 1920 x 1080 both give 1080 / 720 = 1.5. By
    // height alone the first would give 2400 / 720, about 3.33.
    canvas.SetMatchShortSide(true);
    EXPECT_FLOAT_EQ(canvas.ScaleFor({720, 1280}), 1.0f) << "portrait reads as landscape";
    EXPECT_FLOAT_EQ(canvas.ScaleFor({1080, 2400}), 1.5f);
    EXPECT_FLOAT_EQ(canvas.ScaleFor({1920, 1080}), 1.5f);
}

class UILayoutTest : public Testing::CoreTest {
protected:
    UILayoutTest() {
        GameObject& canvasObject = scene().CreateObject("Canvas");
        canvas = &canvasObject.AddComponent<UICanvas>();
        canvasRoot = &canvasObject.GetTransform();
    }
    // Anchors and pivot at {0, 0} make the position a plain offset from the parent's top left
    // corner. Without a parent argument the element goes directly under the fixture's canvas.
    GameObject& Element(const std::string& name, Vector2 position, Vector2 size,
                        Transform* parent = nullptr) {
        GameObject& o = scene().CreateObject(name, parent ? parent : canvasRoot);
        UIRect& r = o.AddComponent<UIRect>();
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetPosition(position);
        r.SetSize(size);
        o.AddComponent<Image>();
        return o;
    }
    // At this screen size the canvas scale is 1, so the positions and sizes given to Element are
    // also the pixels the tests expect.
    void Build() { layout.Build(scene(), Vector2(1280, 720)); }

    UICanvas* canvas;
    Transform* canvasRoot;
    UILayout layout;
};

TEST_F(UILayoutTest, DrawsDepthFirstAndSkipsInactiveBranches) {
    GameObject& panel = Element("Panel", {10, 10}, {200, 100});
    Element("Label", {5, 5}, {50, 20}, &panel.GetTransform()).AddComponent<Text>().SetText("12");
    Element("Later", {300, 10}, {50, 50});
    GameObject& hidden = Element("Hidden", {400, 10}, {50, 50});
    // This child is active itself; it must vanish only because its parent is switched off.
    Element("UnderHidden", {0, 0}, {10, 10}, &hidden.GetTransform());
    hidden.SetActive(false);
    GameObject& outside = scene().CreateObject("NotOnACanvas");
    outside.AddComponent<Image>();
    Build();
    std::vector<std::string> order;
    for (const auto& e : layout.Elements())
        order.push_back(e.object->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Label", "Later"}));
    // The panel starts at {10, 10} and the label is offset by {5, 5} within it.
    EXPECT_EQ(layout.Elements()[1].rect.min, Vector2(15, 15))
        << "children lay out inside their parent";
    EXPECT_NE(layout.Elements()[1].text, nullptr);
}

TEST_F(UILayoutTest, TheUiScaleGrowsEveryElementAndKeepsItsAnchor) {
    GameObject& corner = Element("Money", {-20, -20}, {200, 60});
    UIRect& rect = *corner.GetComponent<UIRect>();
    // Replaces the top left anchoring from Element, so the offset of -20 now counts inwards from
    // the bottom right corner of the screen.
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    Element("Coin", {4, 4}, {40, 40}, &corner.GetTransform());
    // The rects are copied out because the same layout is built again for the next scale.
    auto sizes = [this](float uiScale) {
        layout.Build(scene(), Vector2(1280, 720), uiScale);
        std::vector<UIRect::Rect> rects;
        for (const auto& e : layout.Elements())
            rects.push_back(e.rect);
        return rects;
    };
    const std::vector<UIRect::Rect> normal = sizes(1.0f);
    const std::vector<UIRect::Rect> large = sizes(1.5f);
    ASSERT_EQ(normal.size(), 2u);
    ASSERT_EQ(large.size(), 2u);
    // The coin is nested in the corner element, so this also shows that the scale is applied once
    // and not once per level: 40 becomes 60, not 90.
    for (std::size_t i = 0; i < normal.size(); ++i) {
        EXPECT_FLOAT_EQ(large[i].max.x - large[i].min.x,
                        1.5f * (normal[i].max.x - normal[i].min.x));
        EXPECT_FLOAT_EQ(large[i].max.y - large[i].min.y,
                        1.5f * (normal[i].max.y - normal[i].min.y));
    }
    EXPECT_FLOAT_EQ(large[0].max.x, 1280 - 30) << "the margin grows with it, at its corner";
    EXPECT_FLOAT_EQ(large[0].max.y, 720 - 30);
    EXPECT_FLOAT_EQ(sizes(0.75f)[0].max.x - sizes(0.75f)[0].min.x, 150);
}

TEST_F(UILayoutTest, TheTopmostButtonTakesThePress) {
    GameObject& back = Element("Back", {0, 0}, {300, 300});
    Button& backButton = back.AddComponent<Button>();
    GameObject& front = Element("Front", {100, 100}, {50, 50});
    Button& frontButton = front.AddComponent<Button>();
    Build();
    // The point lies in both buttons. The front one is the later sibling, so it is drawn over the
    // other and is asked first.
    EXPECT_EQ(layout.ButtonAt({120, 120}), &frontButton);
    EXPECT_EQ(layout.ButtonAt({20, 20}), &backButton);
    EXPECT_EQ(layout.ButtonAt({900, 600}), nullptr);
    // Build is not called again, so ButtonAt has to look at the button's present state rather than
    // one stored when the layout was built.
    frontButton.SetInteractable(false);
    EXPECT_EQ(layout.ButtonAt({120, 120}), &backButton)
        << "a button that takes no clicks lets the press through";
}

TEST_F(UILayoutTest, CanvasesDrawBySortOrder) {
    GameObject& otherCanvas = scene().CreateObject("Overlay");
    UICanvas& overlay = otherCanvas.AddComponent<UICanvas>();
    (void)overlay;
    GameObject& top = scene().CreateObject("OverlayImage", &otherCanvas.GetTransform());
    top.AddComponent<Image>();
    Element("Base", {0, 0}, {10, 10});
    // Sets the field through its type description. The cast is valid only while sortOrder is an
    // int. The fixture's canvas was created first, so without the 5 creation order alone could not
    // put it last.
    const TypeInfo* type = TypeRegistry::Instance().Find("UICanvas");
    *static_cast<int*>(type->FindField("sortOrder")->access(*canvas)) = 5;
    Build();
    ASSERT_EQ(layout.Elements().size(), 2u);
    EXPECT_EQ(layout.Elements()[0].object->Name(), "OverlayImage");
    EXPECT_EQ(layout.Elements()[0].rect.max, Vector2(1280, 720))
        << "no UIRect fills the parent (the screen)";
}

TEST_F(UILayoutTest, APressOnAButtonClicksItInsteadOfMovingTheStick) {
    GameObject& buy = Element("Buy", {100, 100}, {100, 50});
    Button& button = buy.AddComponent<Button>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    Build();
    UIPointer pointer;
    // Press remembers the button under the point, and Release clicks only if it ends on that
    // button. {130, 125} is still inside the rect from {100, 100} to {200, 150}, so a small slip
    // of the finger does not lose the click.
    pointer.Press({120, 120}, layout);
    EXPECT_FALSE(pointer.Stick().Active());
    EXPECT_EQ(pointer.Held(), &button);
    EXPECT_TRUE(pointer.Release({130, 125}, layout));
    EXPECT_EQ(clicks, 1);

    pointer.Press({120, 120}, layout);
    EXPECT_FALSE(pointer.Release({600, 600}, layout)) << "released away from the button: no click";
    EXPECT_EQ(clicks, 1);

    pointer.Press({600, 400}, layout);
    EXPECT_TRUE(pointer.Stick().Active()) << "a press off the buttons brings up the stick there";
    EXPECT_EQ(pointer.Stick().Centre(), Vector2(600, 400));
    pointer.Move({680, 400});
    EXPECT_GT(pointer.Stick().Value().x, 0.5f);
    // Cancel ends the press without a Release, so the stick must go and its value fall to zero, or
    // the movement would carry on.
    pointer.Cancel();
    EXPECT_FALSE(pointer.Stick().Active());
    EXPECT_EQ(pointer.Stick().Value(), Vector2(0));
}

TEST_F(UILayoutTest, AHiddenButtonIgnoresClicks) {
    GameObject& buy = Element("Buy", {0, 0}, {10, 10});
    Button& button = buy.AddComponent<Button>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    // Click is called directly, without a layout or a pointer, so the button itself has to refuse
    // once its object is inactive. The return value tells whether the click was delivered.
    EXPECT_TRUE(button.Click());
    buy.SetActive(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Velmor
