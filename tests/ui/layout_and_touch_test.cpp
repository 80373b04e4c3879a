/*
 * Builds small element trees under one canvas, runs frames through the test driver and checks
 * where the elements lie, which one a touch reaches and what the render list holds. Lengths are
 * canvas units, equal to pixels on the 1080 x 1920 screen that tests use unless they set another,
 * with y growing upwards from the bottom edge. Touches are queued on the driver and handled in the
 * following Step, so expectations on buttons, sliders and scrolling come after one. Hit tests and
 * render lists are asked for directly and reflect the tree as it stands at that moment.
 */
#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "support/headless_test.h"

namespace {

using engine::ui::Rect;
using engine::ui::RectTransform;

// canvasObject is declared last but is still initialised before the constructor body runs, so the
// body can add the canvas and the event system to it. Without the event system the touch tests
// would have nothing to turn queued touches into clicks and drags.
class UiTest : public testing_support::HeadlessTest {
  protected:
    UiTest() {
        canvasObject.AddComponent<engine::ui::Canvas>();
        canvasObject.AddComponent<engine::ui::EventSystem>();
    }
    // Without a parent the element hangs directly under the canvas. Siblings are drawn in the
    // order they are created, so an element made later lies on top, which the hit tests rely on. A
    // new element is anchored at its parent's centre until a test changes its anchors.
    RectTransform& Element(const std::string& name, engine::GameObject* parent = nullptr) {
        auto& object = engine().CreateObject(name, parent != nullptr ? parent : &canvasObject);
        return object.AddComponent<RectTransform>();
    }
    engine::ui::Image& ImageOn(RectTransform& rect) {
        return rect.gameObject().AddComponent<engine::ui::Image>();
    }
    // Runs one frame after the change, so that the canvas scale and the rectangles read afterwards
    // belong to the new size.
    void ScreenSize(int width, int height) {
        driver.SetScreenSize(width, height);
        driver.Step();
    }
    engine::GameObject& canvasObject = Object("Canvas");
};

// Compares within a hundredth of a pixel, because scaled positions carry float rounding. The label
// tells which element failed, as one test checks several.
void ExpectRect(const Rect& rect, glm::vec2 min, glm::vec2 max, const char* what) {
    EXPECT_NEAR(rect.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(rect.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(rect.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(rect.max.y, max.y, 0.01f) << what;
}

TEST_F(UiTest, AnchorsPivotAndSizePlaceElementsOnTwoScreens) {
    auto& banner = Element("Banner");  // stretched along the bottom edge, 150 high
    // Where the two anchors differ, the size is added to the span between them: 1080 + 0 across.
    // Where they coincide, as on y, the size is the whole extent, and the pivot at 0 makes it grow
    // upwards from the edge.
    banner.anchorMin = {0.0f, 0.0f};
    banner.anchorMax = {1.0f, 0.0f};
    banner.pivot = {0.5f, 0.0f};
    banner.sizeDelta = {0.0f, 150.0f};
    auto& button = Element("Button");  // 200 x 100, its top-right corner 20 in from the top right
    // With anchors and pivot all in the top-right corner, the position is the offset of that
    // corner. The right edge is 1080 - 20 = 1060 and the left 1060 - 200 = 860; the top is 1920 -
    // 20 = 1900 and the bottom 1800.
    button.anchorMin = button.anchorMax = {1.0f, 1.0f};
    button.pivot = {1.0f, 1.0f};
    button.anchoredPosition = {-20.0f, -20.0f};
    button.sizeDelta = {200.0f, 100.0f};
    auto& inner = Element("Inner", &button.gameObject());  // the left half of the button
    // Anchors are fractions of the parent, here the button and not the canvas: 0 to 0.5 of its 200
    // units gives x 860 to 960.
    inner.anchorMin = {0.0f, 0.0f};
    inner.anchorMax = {0.5f, 1.0f};
    inner.sizeDelta = {0.0f, 0.0f};

    ScreenSize(1080, 1920);  // the reference resolution: one unit is one pixel
    ExpectRect(banner.ScreenRect(), {0, 0}, {1080, 150}, "banner");
    ExpectRect(button.ScreenRect(), {860, 1800}, {1060, 1900}, "button");
    ExpectRect(inner.ScreenRect(), {860, 1800}, {960, 1900}, "inner");

    ScreenSize(540, 960);  // half the size both ways: everything halves
    ExpectRect(banner.ScreenRect(), {0, 0}, {540, 75}, "banner at 540x960");
    ExpectRect(button.ScreenRect(), {430, 900}, {530, 950}, "button at 540x960");

    ScreenSize(1080, 2400);  // taller: matching half width, half height
    const float scale = canvasObject.GetComponent<engine::ui::Canvas>()->scaleFactor();
    // The width factor is 1080 / 1080 = 1 and the height factor 2400 / 1920 = 1.25. Weighing them
    // equally gives their geometric mean, about 1.118, so the banner is about 167.7 pixels high
    // while its anchors still span the full width.
    EXPECT_NEAR(scale, std::sqrt(2400.0f / 1920.0f), 1e-4f);
    ExpectRect(banner.ScreenRect(), {0, 0}, {1080, 150 * scale}, "banner on a tall screen");
    EXPECT_NEAR(button.ScreenRect().max.y, 2400.0f - 20.0f * scale, 0.01f);
}

TEST_F(UiTest, TheTopmostImageThatCatchesTouchesGetsIt) {
    auto& back = Element("Back");
    back.Stretch();
    ImageOn(back);
    // Covers x 340 to 740 and y 760 to 1160, so the centre lies in all three elements while (10,
    // 10) lies in Back alone.
    auto& front = Element("Front");  // drawn after Back: on top
    front.sizeDelta = {400.0f, 400.0f};
    ImageOn(front);
    auto& glass = Element("Glass");  // on top of both but lets touches through
    glass.sizeDelta = {800.0f, 800.0f};
    ImageOn(glass).raycastTarget = false;
    driver.Step();
    const glm::vec2 centre{540.0f, 960.0f};
    EXPECT_EQ(engine::ui::HitTest(engine(), centre), &front.gameObject());
    EXPECT_EQ(engine::ui::HitTest(engine(), {10.0f, 10.0f}), &back.gameObject());
    // No frame runs between this and the next hit test: a deactivated element must stop catching
    // touches at once.
    front.gameObject().SetActive(false);
    EXPECT_EQ(engine::ui::HitTest(engine(), centre), &back.gameObject());
    back.gameObject().SetActive(false);
    EXPECT_EQ(engine::ui::HitTest(engine(), centre), nullptr);

    // Only Glass is still active. It cannot be touched but is still drawn, so one item remains.
    const auto list = engine::ui::BuildRenderList(engine(), {});
    ASSERT_EQ(list.items.size(), 1u) << "inactive elements are not drawn";
}

TEST_F(UiTest, AButtonClicksOnDownAndUpOverItAndBlocksWhatIsBelow) {
    auto& under = Element("Under");
    // Fills the canvas, so a touch on the upper button is also over this one. A click counted here
    // would mean that the touch had leaked through.
    under.Stretch();
    auto& underButton = under.gameObject().AddComponent<engine::ui::Button>();
    ImageOn(under);
    auto& rect = Element("Button");
    rect.sizeDelta = {300.0f, 200.0f};
    auto& image = ImageOn(rect);
    image.color = {1.0f, 0.5f, 0.0f, 1.0f};
    auto& button = rect.gameObject().AddComponent<engine::ui::Button>();
    int clicks = 0, underClicks = 0, exits = 0;
    button.onClick.push_back([&] { ++clicks; });
    button.onPointerExit.push_back([&] { ++exits; });
    underButton.onClick.push_back([&] { ++underClicks; });
    driver.Step();

    // A tap spreads over two frames: after the first Step the button is held, and after the second
    // the finger is up and the click has been counted.
    driver.Tap({540.0f, 960.0f});
    driver.Step();
    EXPECT_TRUE(button.pressed());
    EXPECT_FLOAT_EQ(image.color.g, 0.5f * 0.78f) << "tinted while held";
    driver.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(underClicks, 0) << "the button blocks the element below";
    // The exact starting colour must return; a tint left behind would darken the button further
    // with each press.
    EXPECT_FLOAT_EQ(image.color.g, 0.5f);

    // With a pressed-state sprite, the picture swaps while held and comes back after.
    image.sprite = engine::ui::Sprite{"button_1_off", "Sprite/normal_sprite.png"};
    button.pressedSprite = engine::ui::Sprite{"button_1_on", "Sprite/normal_sprite.png"};
    driver.TouchDown(0, {540.0f, 960.0f});
    driver.Step();
    EXPECT_EQ(image.sprite->name, "button_1_on");
    driver.TouchUp(0, {540.0f, 960.0f});
    driver.Step();
    EXPECT_EQ(image.sprite->name, "button_1_off");
    EXPECT_EQ(clicks, 2);

    // Down on the button, dragged off and lifted: an exit, no click.
    driver.TouchDown(0, {540.0f, 960.0f});
    driver.Step();
    driver.TouchMove(0, {100.0f, 100.0f});
    driver.Step();
    driver.TouchUp(0, {100.0f, 100.0f});
    // The finger was lifted over Under, but the press began on the button, so Under must not count
    // a click either. The second frame would expose a late one.
    driver.Step(2);
    EXPECT_EQ(clicks, 2) << "no click from the drag";
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(underClicks, 0);
}

}  // namespace

namespace {

TEST_F(UiTest, TheRatioRuleSetsOneSideFromTheOther) {
    auto& picture = Element("Picture");
    picture.anchorMin = {0.0f, 0.5f};
    picture.anchorMax = {1.0f, 0.5f};  // as wide as the canvas
    // The height of 10 is only a placeholder that the fitter must replace: 1080 / (16 / 9) =
    // 607.5.
    picture.sizeDelta = {0.0f, 10.0f};
    auto& fitter = picture.gameObject().AddComponent<engine::ui::RatioFitter>();
    fitter.ratio = 16.0f / 9.0f;
    auto& tall = Element("Tall");
    tall.sizeDelta = {10.0f, 900.0f};
    auto& tallFitter = tall.gameObject().AddComponent<engine::ui::RatioFitter>();
    // The opposite direction: the height of 900 stays and the width becomes 900 x 0.5 = 450.
    tallFitter.mode = engine::ui::RatioFitter::Mode::HeightControlsWidth;
    tallFitter.ratio = 0.5f;
    driver.Step();
    engine::ui::RebuildLayout(canvasObject);
    EXPECT_NEAR(picture.CanvasRect().size().y, 1080.0f * 9.0f / 16.0f, 0.01f);
    EXPECT_NEAR(tall.CanvasRect().size().x, 450.0f, 0.01f);
    // The frame run in here is enough to refit the picture, without an explicit rebuild: 540
    // pixels wide gives 303.75 high.
    ScreenSize(540, 960);
    EXPECT_NEAR(picture.ScreenRect().size().y, 540.0f * 9.0f / 16.0f, 0.01f)
        << "still in ratio after the screen changed";
}

TEST_F(UiTest, ASliderFollowsTheFingerAlongIt) {
    auto& rect = Element("Slider");
    rect.sizeDelta = {800.0f, 80.0f};  // from x = 140 to 940
    ImageOn(rect);
    auto& slider = rect.gameObject().AddComponent<engine::ui::Slider>();
    slider.minValue = 10.0f;
    slider.maxValue = 20.0f;
    auto& fill = Element("Fill", &rect.gameObject());
    slider.fillRect = &fill;
    std::vector<float> seen;
    slider.AddListener([&](float value) { seen.push_back(value); });
    driver.Step();
    // (340 - 140) / 800 = 0.25 of the track, so the value is 10 + 0.25 x 10 = 12.5. Pressing alone
    // sets it, before any movement.
    driver.TouchDown(0, {340.0f, 960.0f});  // a quarter along
    driver.Step();
    EXPECT_FLOAT_EQ(slider.value(), 12.5f);
    // The slider keeps following a finger that has left both it and the screen, and clamps the
    // value instead of extrapolating.
    driver.TouchMove(0, {2000.0f, 960.0f});  // far past the end: the maximum
    driver.Step();
    EXPECT_FLOAT_EQ(slider.value(), 20.0f);
    EXPECT_NEAR(fill.ScreenRect().max.x, 940.0f, 0.01f) << "the fill reaches the end";
    // One call for each change, in order, with the value already clamped.
    EXPECT_THAT(seen, testing::ElementsAre(12.5f, 20.0f));
}

TEST_F(UiTest, AScrollViewMovesItsContentAndTakesDragsFromItsButtons) {
    auto& view = Element("Scroll");
    view.sizeDelta = {600.0f, 300.0f};  // x from 240 to 840
    ImageOn(view);
    view.gameObject().AddComponent<engine::ui::Mask>();
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    auto& content = Element("Content", &view.gameObject());
    // Anchored and pivoted at the view's left edge, the content starts flush with it at position
    // 0, and negative positions scroll towards later cells.
    content.anchorMin = content.anchorMax = content.pivot = {0.0f, 0.5f};
    // 1800 of content in a view of 600 leaves 1200 to scroll, the divisor of the normalised
    // position below.
    content.sizeDelta = {1800.0f, 300.0f};
    scroll.content = &content;
    auto& cell = Element("Cell", &content.gameObject());
    cell.anchorMin = cell.anchorMax = {0.0f, 0.5f};
    cell.pivot = {0.0f, 0.5f};
    cell.sizeDelta = {300.0f, 300.0f};
    ImageOn(cell);
    auto& cellButton = cell.gameObject().AddComponent<engine::ui::Button>();
    int clicks = 0;
    cellButton.onClick.push_back([&] { ++clicks; });
    driver.Step();

    driver.Tap({300.0f, 960.0f});
    driver.Step(2);
    EXPECT_EQ(clicks, 1) << "a tap still reaches the cell";

    // The press starts on the cell's button, and the scroll view must take it over once it becomes
    // a drag. The lift at x = 0 is still within the cell's shifted rectangle, -60 to 240, but must
    // not click.
    driver.TouchDown(0, {300.0f, 960.0f});
    driver.Step();
    driver.TouchMove(0, {0.0f, 960.0f});  // 300 px to the left
    driver.Step();
    driver.TouchUp(0, {0.0f, 960.0f});
    driver.Step(2);
    EXPECT_EQ(clicks, 1) << "a drag scrolls instead of clicking";
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, -300.0f);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 300.0f / 1200.0f, 1e-5f);
    // Position 1 lines up the right edges: 600 - 1800 = -1200. It applies at once, without a
    // frame.
    scroll.SetHorizontalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, -1200.0f);

    // The cell is now far off to the left, hidden by the mask: touching there misses it.
    EXPECT_NE(engine::ui::HitTest(engine(), {250.0f, 960.0f}), &cell.gameObject());
    const auto list = engine::ui::BuildRenderList(engine(), {});
    ASSERT_EQ(list.clips.size(), 1u);
    EXPECT_FLOAT_EQ(list.clips[0].min.x, 240.0f);
    // The last item is the cell, and its entry 0 points at the only clip, whose left edge is the
    // view's 540 - 300 = 240.
    EXPECT_EQ(list.itemClips.back(), 0) << "the cell is drawn clipped";
}

}  // namespace

namespace {

TEST_F(UiTest, LabelsDrawAboveEverythingForOneFrame) {
    auto& back = Element("Back");
    back.Stretch();
    ImageOn(back);
    // Asks for its label from Update, so the request is renewed on each frame while show is set. A
    // label that is not asked for again must vanish, which the second half checks.
    struct Diagnostics : engine::Component {
        bool show = true;
        void Update() override {
            if (show) {
                engine::ui::Label(engine(), {0, 0}, {200, 40}, "FPS :60", 24.0f, {});
            }
        }
    };
    auto& diagnostics = Object("Diagnostics").AddComponent<Diagnostics>();
    driver.Step();
    auto list = engine::ui::BuildRenderList(engine(), {});
    ASSERT_EQ(list.items.size(), 2u);
    const auto* label = std::get_if<engine::TextItem>(&list.items.back());
    ASSERT_NE(label, nullptr) << "the label comes after the canvases";
    EXPECT_EQ(label->text, "FPS :60");
    diagnostics.show = false;
    driver.Step();
    list = engine::ui::BuildRenderList(engine(), {});
    EXPECT_EQ(list.items.size(), 1u) << "gone the next frame";
}

TEST_F(UiTest, ARotatedScaledElementIsHitAndDrawnWhereItAppears) {
    auto& bar = Element("Bar");  // 200 x 100 at the centre, turned upright and half as big again
    bar.sizeDelta = {200.0f, 100.0f};
    // A quarter turn anticlockwise lays the length along y: 200 x 1.5 = 300 gives 960 ± 150, and
    // 100 x 1.5 = 150 gives 540 ± 75 on x.
    bar.gameObject().transform().localRotation =
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    bar.gameObject().transform().localScale = {1.5f, 1.5f, 1.0f};
    ImageOn(bar);
    auto& tip = Element("Tip", &bar.gameObject());  // on the bar's right end, so drawn on top
    // The bar's right end is 100 units from its centre; scaled and turned, that is 150 pixels
    // straight up. The tip inherits the scale, so its 20 units become 30 pixels.
    tip.anchorMin = tip.anchorMax = {1.0f, 0.5f};
    tip.sizeDelta = {20.0f, 20.0f};
    ImageOn(tip);
    int clicks = 0;
    tip.gameObject().AddComponent<engine::ui::Button>().onClick.push_back([&] { ++clicks; });
    ScreenSize(1080, 1920);

    // Drawn over x 465..615, y 810..1110; the tip 30 across around (540, 1110).
    struct Probe {
        glm::vec2 at;
        engine::GameObject* hit;
    };
    // The point (600, 820) is covered only because of the turn: unturned, the scaled bar would
    // span y 885 to 1035.
    for (const Probe& probe :
         {Probe{{540, 1100}, &tip.gameObject()}, Probe{{540, 1050}, &bar.gameObject()},
          Probe{{600, 820}, &bar.gameObject()},
          Probe{{630, 960}, nullptr},  // in the upright rectangle only
          Probe{{540, 800}, nullptr}}) {
        EXPECT_EQ(engine::ui::HitTest(engine(), probe.at), probe.hit)
            << probe.at.x << ", " << probe.at.y;
    }
    // Just above the bar's upper edge at 1110 but inside the tip, so a child must be clickable
    // where it sticks out of its parent.
    driver.Tap({545.0f, 1115.0f});
    driver.Step(2);
    EXPECT_EQ(clicks, 1);

    const engine::RenderList list = engine::ui::BuildRenderList(engine(), {});
    ASSERT_EQ(list.items.size(), 2u);
    const auto& quad = std::get<engine::QuadItem>(list.items[0]);
    // The quad keeps its unturned corners and carries the turn and scale in its matrix. The
    // lower-left corner, (-100, -50) from the centre, turns to (50, -100), scales to (75, -150)
    // and lands at (615, 810).
    auto drawn = [&](glm::vec2 p) { return glm::vec2(quad.transform * glm::vec3(p, 1.0f)); };
    EXPECT_NEAR(glm::distance(drawn(quad.min), glm::vec2(615.0f, 810.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(drawn(quad.max), glm::vec2(465.0f, 1110.0f)), 0.0f, 1e-3f);
}

}  // namespace
