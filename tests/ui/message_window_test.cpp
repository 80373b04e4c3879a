/*
 * Follows a toast from Play through fade-in, hold and fade-out until it deactivates itself, and
 * checks that it turns to stay upright. Frames last 0.125 s, which a float holds exactly, so
 * alphas can be compared step by step. Each fade takes half a second, or 0.25 of alpha a frame.
 */
#include "ui/message_window.h"

#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/headless_test.h"
#include "ui/group_opacity.h"

namespace {

using pelko::MessageWindow;

class MessageWindowTest : public testing_support::HeadlessTest {
  protected:
    MessageWindowTest() {
        toast.AddComponent<engine::ui::Image>();
        text = &engine().CreateObject("text");
        text->SetParent(&toast);
        text->AddComponent<engine::ui::Text>().text = "SAVED";
        window = &toast.AddComponent<MessageWindow>();
        // Starts hidden, so that the tests show Play activating the object itself.
        toast.SetActive(false);
    }
    float ImageAlpha() { return toast.GetComponent<engine::ui::Image>()->color.a; }
    float TextAlpha() { return text->GetComponent<engine::ui::Text>()->color.a; }
    float TurnDegrees() { return glm::degrees(glm::roll(toast.transform().rotation())); }

    engine::GameObject& toast = Object("toast");
    engine::GameObject* text = nullptr;
    MessageWindow* window = nullptr;
};

TEST_F(MessageWindowTest, FadesInHoldsAndFadesOutInEighthSecondFrames) {
    window->Play();
    EXPECT_TRUE(toast.activeSelf());
    EXPECT_FLOAT_EQ(ImageAlpha(), 0.0f);
    // Four frames reach full alpha; the fifth is already part of the hold.
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}) {
        driver.Step(1, 0.125f);
        EXPECT_FLOAT_EQ(ImageAlpha(), expected);
        EXPECT_FLOAT_EQ(TextAlpha(), expected) << "children fade with the toast";
    }
    EXPECT_TRUE(window->holding());
    driver.Step(8, 0.125f);  // one second of holding
    EXPECT_FLOAT_EQ(ImageAlpha(), 1.0f);
    driver.Step(1, 0.125f);  // the clock is past the hold: the fade-out starts next frame
    EXPECT_FALSE(window->holding());
    for (float expected : {0.75f, 0.5f, 0.25f, 0.0f}) {
        driver.Step(1, 0.125f);
        EXPECT_FLOAT_EQ(ImageAlpha(), expected);
        EXPECT_TRUE(toast.activeSelf());
    }
    driver.Step(1, 0.125f);
    EXPECT_FLOAT_EQ(ImageAlpha(), 0.0f);
    EXPECT_FALSE(toast.activeSelf());
    EXPECT_FALSE(window->running());
}

TEST_F(MessageWindowTest, PlayWhileHoldingOrFadingOutRestartsFromZero) {
    window->Play();
    driver.Step(5, 0.125f);
    ASSERT_TRUE(window->holding());
    window->Play();
    EXPECT_FLOAT_EQ(ImageAlpha(), 0.0f);
    driver.Step(1, 0.125f);
    EXPECT_FLOAT_EQ(ImageAlpha(), 0.25f);
    // Sixteen frames since Play, by the timing of the test above: four in, ten at full alpha and
    // two out, leaving about 0.5.
    driver.Step(15, 0.125f);  // in, hold, and part of the way out
    ASSERT_LT(ImageAlpha(), 1.0f);
    ASSERT_FALSE(window->holding());
    window->Play();
    driver.Step(1, 0.125f);
    EXPECT_FLOAT_EQ(ImageAlpha(), 0.25f);
}

TEST_F(MessageWindowTest, TurnsWithTheDevice) {
    window->Play();
    // The larger component decides: x at 0.7 outweighs y at 0.1, giving a quarter turn.
    driver.SetAcceleration({0.7f, 0.1f, 0.0f});
    driver.Step(1, 0.125f);
    EXPECT_NEAR(TurnDegrees(), 90.0f, 1e-3f);
    driver.SetAcceleration({0.1f, -0.9f, 0.0f});
    driver.Step(1, 0.125f);
    EXPECT_NEAR(TurnDegrees(), 0.0f, 1e-3f);
}

TEST(UprightTurnTest, QuarterTurnsFromTheAccelerometer) {
    struct Case {
        float x, y;
        int degrees;
    };
    // Equal magnitudes go to the y axis: (0.5, -0.5) gives 0 and (-0.5, 0.5) gives 180. With no
    // reading at all the turn is 0.
    for (const Case& c :
         {Case{0.5f, -0.5f, 0}, Case{0.6f, 0.2f, 90}, Case{-0.6f, 0.2f, -90}, Case{0.1f, 0.9f, 180},
          Case{-0.5f, 0.5f, 180}, Case{0.0f, 0.0f, 0}, Case{-0.7f, -0.1f, -90}}) {
        EXPECT_EQ(pelko::UprightTurn(c.x, c.y), c.degrees) << c.x << ", " << c.y;
    }
}

}  // namespace
