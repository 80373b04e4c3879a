/*
 * Drives FPSDisplay through whole frames and compares its state with the text items left in the
 * engine's overlay. Frame lengths are powers of two, so the rates come out exact: 0.0625 s reads
 * as 16. The display needs several frames before its first reading, which is why the tests step
 * for a while before they look at a label. It also survives scene changes, and a second one is
 * dropped in favour of the first.
 */
#include "diagnostics/fps_display.h"

#include <gmock/gmock.h>

#include <variant>

#include "engine/engine.h"
#include "support/headless_test.h"

namespace {

using pelko::FPSDisplay;

class FPSDisplayTest : public testing_support::HeadlessTest {
  protected:
    // Each call adds a component and a second display would be dropped, so a test calls this once
    // and keeps the reference.
    FPSDisplay& Display() { return Object("FPS").AddComponent<FPSDisplay>(); }

    // The labels the last frame drew.
    std::vector<engine::TextItem> Labels() {
        std::vector<engine::TextItem> labels;
        for (const engine::DrawItem& item : engine().overlay()) {
            if (const auto* text = std::get_if<engine::TextItem>(&item)) {
                // Copied, so a label stays usable after a later frame redraws the overlay.
                labels.push_back(*text);
            }
        }
        return labels;
    }
};

TEST_F(FPSDisplayTest, LabelRunsAcrossTheTopWithAFontFromTheScreenHeight) {
    struct Case {
        int width, height;
        float rectHeight;
        int fontSize;
    };
    // The expected values equal 2% and 4% of the height, each cut to a whole number. A height of
    // 540 gives 10.8 and 21.6, hence 10 and 21: the font size is not simply twice the rectangle's
    // height.
    for (const Case& c : {Case{1080, 1920, 38.0f, 76}, Case{540, 960, 19.0f, 38},
                          Case{960, 540, 10.0f, 21}, Case{720, 1001, 20.0f, 40}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        pelko::ResetProcessObjects();
        // Each case runs on a driver with its own screen size, so everything below goes through
        // screen and not the fixture's driver.
        headless::HeadlessDriver screen({.screenWidth = c.width, .screenHeight = c.height});
        auto& display = screen.engine().CreateObject("FPS").AddComponent<FPSDisplay>();
        screen.Step(12, 0.0625f);
        EXPECT_EQ(display.rect,
                  (pelko::GuiRect{0.0f, 0.0f, static_cast<float>(c.width), c.rectHeight}));
        EXPECT_EQ(display.style.fontSize, c.fontSize);
        EXPECT_EQ(display.style.alignment, pelko::TextAnchor::UpperRight);
        EXPECT_EQ(display.style.textColor, (engine::Color{0.0f, 0.0f, 0.5f, 1.0f}));

        ASSERT_EQ(screen.engine().overlay().size(), 1u);
        const auto& label = std::get<engine::TextItem>(screen.engine().overlay()[0]);
        EXPECT_EQ(label.text, "FPS :16");
        // Upper right: against the top edge and the right edge of the screen, one line high.
        EXPECT_FLOAT_EQ(label.max.y, static_cast<float>(c.height));
        EXPECT_FLOAT_EQ(label.max.x, static_cast<float>(c.width));
        // The rectangle is lower than the text, 38 against a font of 76 in the first case, so the
        // drawn box is measured against the font size.
        EXPECT_GE(label.max.y - label.min.y, static_cast<float>(c.fontSize));
        EXPECT_EQ(label.alignment, engine::TextAlignment::Right);
        EXPECT_FLOAT_EQ(label.pixelSize, static_cast<float>(c.fontSize));
    }
}

TEST_F(FPSDisplayTest, RatesRoundHalfToEven) {
    struct Case {
        float rate, rounded;
    };
    // Ties go to the even neighbour: 58.5 falls to 58 while 59.5 rises to 60, and 0.5 becomes 0.
    for (const Case& c : {Case{58.5f, 58.0f}, Case{59.5f, 60.0f}, Case{16.0f, 16.0f},
                          Case{0.5f, 0.0f}, Case{1.5f, 2.0f}, Case{59.4f, 59.0f}}) {
        EXPECT_EQ(pelko::RoundHalfToEven(c.rate), c.rounded) << c.rate;
    }
}

TEST_F(FPSDisplayTest, FrameDurationGivesTheLabelAndAFrameOfNoTimeKeepsIt) {
    FPSDisplay& display = Display();
    driver.Step(1, 0.0625f);
    // One frame is too short for a reading, and an empty label draws no item at all.
    EXPECT_EQ(display.label, "");
    EXPECT_TRUE(Labels().empty());
    driver.Step(4, 0.0625f);
    EXPECT_EQ(display.fps, 16.0f);
    EXPECT_EQ(display.label, "FPS :16");
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, "FPS :16");

    // The reciprocals of these are infinite: 1e-45f becomes the smallest positive float, and one
    // divided by it overflows. Neither the label nor the rate may take such a value.
    for (float nothing : {0.0f, -0.0f, 1e-45f}) {
        display.ShowRate(nothing);
        EXPECT_EQ(display.label, "FPS :16") << nothing;
        EXPECT_EQ(display.fps, 16.0f) << nothing;
    }
    display.ShowRate(1.0f / 58.5f);
    EXPECT_EQ(display.label, "FPS :58");
}

TEST_F(FPSDisplayTest, ASlowedClockShowsPauseAndAStoppedOneFreezesTheLabel) {
    FPSDisplay& display = Display();
    driver.Step(8, 0.0625f);
    ASSERT_EQ(display.label, "FPS :16");

    // Any slowed clock counts as a pause, although time still moves and readings still come in.
    engine().clock().SetTimeScale(0.5f);
    driver.StepFor(0.5f, 0.0625f);
    EXPECT_EQ(display.label, "Pause");
    // Back at 1, the pending wait ends within 0.1 s and the next reading comes 0.05 s later.
    engine().clock().SetTimeScale(1.0f);
    driver.StepFor(0.25f, 1.0f / 32.0f);
    EXPECT_EQ(display.label, "FPS :32");

    // With the clock at zero the label does not even turn to "Pause"; it keeps its last reading
    // and is still drawn.
    engine().clock().SetTimeScale(0.0f);
    driver.StepFor(3.0f, 0.0625f);
    EXPECT_EQ(display.label, "FPS :32");
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, "FPS :32");
}

TEST_F(FPSDisplayTest, EnteringItsSceneAgainKeepsTheFirstDisplay) {
    for (const char* name : {"WithDisplay", "Plain"}) {
        // Capturing the bare pointer is fine because string literals live as long as the program.
        engine().scenes().Register(name, [name](engine::Scene& scene) {
            if (std::string(name) == "WithDisplay") {
                scene.CreateObject("FPS").AddComponent<FPSDisplay>();
            }
        });
    }
    engine().scenes().LoadSceneNow("WithDisplay");
    driver.Step(8, 0.0625f);
    FPSDisplay* first = FPSDisplay::Current();
    ASSERT_NE(first, nullptr);

    // "Plain" shows that the display outlives its scene. The two entries after it each create a
    // rival, which accounts for the two log lines expected below.
    for (const char* name : {"Plain", "WithDisplay", "WithDisplay"}) {
        engine().scenes().LoadScene(name);
        driver.Step(8, 0.0625f);
        EXPECT_EQ(FPSDisplay::Current(), first) << name;
        ASSERT_EQ(Labels().size(), 1u) << name;
        EXPECT_EQ(Labels()[0].text, "FPS :16");
    }
    EXPECT_EQ(logs.Count("FPSDisplay already shown; the one of FPS is dropped"), 2);
}

TEST_F(FPSDisplayTest, AResizedScreenMovesTheLabelToItsNewTopEdge) {
    Display();
    driver.Step(8, 0.0625f);
    driver.SetScreenSize(960, 540);
    // A single frame is enough, since placement does not wait for the next reading. The font
    // follows too: 4% of 540 is 21.6, cut to 21.
    driver.Step(1, 0.0625f);
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_FLOAT_EQ(Labels()[0].max.x, 960.0f);
    EXPECT_FLOAT_EQ(Labels()[0].max.y, 540.0f);
    EXPECT_FLOAT_EQ(Labels()[0].pixelSize, 21.0f);
}

}  // namespace
