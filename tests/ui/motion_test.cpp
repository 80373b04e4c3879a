/*
 * Drives sliding, fading, curtain and spinner components with 0.125 s frames and checks their
 * positions, their opacity and the bus events they raise. Calls such as Move, Show or Play only
 * start a motion, which later frames carry out. Each test therefore runs one frame after building
 * its objects, letting the components settle into their starting state before the first request. A
 * recorder component listens on the same bus, so both missing and repeated events show up in its
 * list.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/headless_test.h"
#include "ui/exit_curtain.h"
#include "ui/loading.h"
#include "ui/move_ui_element.h"
#include "ui/progressive_visibility.h"
#include "ui/progressive_visibility_3d.h"
#include "ui/transition.h"

namespace {

using pelko::Evento;
using pelko::MoveUIelement;
using testing::ElementsAre;
using testing::IsEmpty;

// Notes the bus events a scene reacts to, with the frame-clock time they arrived at.
class EventRecorder : public engine::Component {
  public:
    EventRecorder() {
        // Ties a name to each method; together with the Listen calls in Awake this brings a sent
        // EXIT to Exit, and likewise for the two banner events.
        Handles<&EventRecorder::Exit>("Exit");
        Handles<&EventRecorder::ShowBanner>("ShowBanner");
        Handles<&EventRecorder::HideBanner>("HideBanner");
    }
    // Names in order of arrival. Duplicates are kept, so an event raised twice fails the exact
    // comparisons.
    std::vector<std::string> events;

  protected:
    void Awake() override {
        for (Evento ev : {Evento::EXIT, Evento::SHOW_BANNER, Evento::HIDE_BANNER}) {
            pelko::EventManager::Manager().Listen(this, ev);
        }
    }

  private:
    void Exit() { events.push_back("Exit"); }
    void ShowBanner() { events.push_back("ShowBanner"); }
    void HideBanner() { events.push_back("HideBanner"); }
};

class MotionTest : public testing_support::HeadlessTest {
  protected:
    MotionTest() {
        canvasObject.AddComponent<engine::ui::Canvas>();
        canvasRect = &canvasObject.AddComponent<engine::ui::RectTransform>();
        canvasRect->Stretch();
    }
    // An element resting at `at`, sliding to `far` with the given arrival events.
    MoveUIelement& Slider(glm::vec2 at, glm::vec2 far, Evento onFinal = Evento::SHOW_BANNER,
                          Evento onInitial = Evento::HIDE_BANNER) {
        auto& object = engine().CreateObject("Panel", &canvasObject);
        // This position becomes the element's home, the place a return slide ends at.
        object.AddComponent<engine::ui::RectTransform>().anchoredPosition = at;
        auto& move = object.AddComponent<MoveUIelement>();
        move.puntoFinal = far;
        // The field names run against the parameters: initEvent is raised on reaching puntoFinal,
        // and finalEvent on coming back home. Swapping them would reverse the order the tests
        // expect.
        move.initEvent = onFinal;
        move.finalEvent = onInitial;
        return move;
    }
    static glm::vec2 Position(const MoveUIelement& move) {
        return move.gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition;
    }
    // Frames of an exactly representable duration, so times add up exactly.
    void Seconds(float seconds) { driver.StepFor(seconds, 0.125f); }

    engine::GameObject& canvasObject = Object("Canvas");
    engine::ui::RectTransform* canvasRect = nullptr;
    EventRecorder& recorder = Object("Recorder").AddComponent<EventRecorder>();
};

TEST_F(MotionTest, SlideEasesHalfWayAndArrivesOnceAtTheFarEnd) {
    MoveUIelement& move = Slider({100.0f, 50.0f}, {500.0f, -150.0f});
    Seconds(0.125f);
    move.Move();
    Seconds(0.125f);  // a quarter of the way in time: (1 - cos 45°) / 2 of the way
    // The slide lasts 0.5 s along a cosine ease. At a quarter of that time it has covered about
    // 0.146 of the way, so x is about 158.6 rather than the 200 of a linear slide.
    const float quarter = (1.0f - std::cos(3.1415927f / 4.0f)) * 0.5f;
    EXPECT_NEAR(Position(move).x, 100.0f + 400.0f * quarter, 1e-3f);
    Seconds(0.125f);
    // At half the time the ease is exactly half-way: 100 + 200 = 300 and 50 - 100 = -50.
    EXPECT_NEAR(Position(move).x, 300.0f, 1e-3f);
    EXPECT_NEAR(Position(move).y, -50.0f, 1e-3f);
    move.Move();  // ignored: the slide carries on to where it was heading
    Seconds(0.25f);
    // Compared exactly: the slide must end on the target itself, not on a rounded value near it.
    EXPECT_EQ(Position(move), glm::vec2(500.0f, -150.0f));
    EXPECT_FALSE(move.isMoving);
    EXPECT_FALSE(move.IsStartPosition());
    // Idle time after the arrival, to show that the event is not raised again while the element
    // rests.
    Seconds(0.5f);
    EXPECT_THAT(recorder.events, ElementsAre("ShowBanner"));

    move.Move();  // and back, raising the other event
    Seconds(0.5f);
    EXPECT_EQ(Position(move), glm::vec2(100.0f, 50.0f));
    EXPECT_TRUE(move.IsStartPosition());
    EXPECT_THAT(recorder.events, ElementsAre("ShowBanner", "HideBanner"));
}

TEST_F(MotionTest, FromTheFinalPointAMoveHeadsHomeAndRaisesOnlyTheReturnEvent) {
    MoveUIelement& move = Slider({0.0f, 0.0f}, {0.0f, 800.0f});
    Seconds(0.125f);
    // Jumps there at once and also records that the element is away from its start. That record
    // makes the next Move head home instead of outwards.
    move.SetOnFinalPoint();
    EXPECT_EQ(Position(move), glm::vec2(0.0f, 800.0f));
    EXPECT_FALSE(move.IsStartPosition());
    Seconds(0.125f);
    EXPECT_THAT(recorder.events, IsEmpty());  // jumping sends nothing
    move.Move();
    Seconds(0.5f);
    EXPECT_EQ(Position(move), glm::vec2(0.0f, 0.0f));
    EXPECT_THAT(recorder.events, ElementsAre("HideBanner"));

    // Jumping both ways must leave the state at the start and the event list unchanged.
    move.SetOnFinalPoint();
    move.SetOnInitialPoint();
    EXPECT_TRUE(move.IsStartPosition());
    EXPECT_THAT(recorder.events, ElementsAre("HideBanner"));
}

TEST_F(MotionTest, CoincidingPointsRaiseBothEventsAndEndAtTheStart) {
    // With both ends in one place, reaching the far point also counts as being home. A single Move
    // then raises both events, the far one first, and leaves the element ready to go out again.
    MoveUIelement& move = Slider({40.0f, 40.0f}, {40.0f, 40.0f});
    Seconds(0.125f);
    move.Move();
    Seconds(0.5f);
    EXPECT_THAT(recorder.events, ElementsAre("ShowBanner", "HideBanner"));
    EXPECT_TRUE(move.IsStartPosition());
}

TEST_F(MotionTest, ElementsDisappearOnArrivalWhenToldAndNullEventsSendNothing) {
    MoveUIelement& out = Slider({0.0f, 0.0f}, {300.0f, 0.0f}, Evento::NULL_, Evento::NULL_);
    out.disappearOnFinal = true;
    MoveUIelement& home = Slider({0.0f, 0.0f}, {300.0f, 0.0f}, Evento::NULL_, Evento::NULL_);
    home.disappearOnInit = true;
    Seconds(0.125f);
    // Placed at the far end first, so that its Move leads to the initial point, where
    // disappearOnInit applies. The other element goes outwards and tests disappearOnFinal.
    home.SetOnFinalPoint();
    out.Move();
    home.Move();
    // Three quarters of the slide: both must stay visible until the frame in which they arrive.
    Seconds(0.375f);
    EXPECT_TRUE(out.gameObject().activeSelf());
    EXPECT_TRUE(home.gameObject().activeSelf());
    Seconds(0.125f);
    EXPECT_FALSE(out.gameObject().activeSelf());
    EXPECT_FALSE(home.gameObject().activeSelf());
    EXPECT_THAT(recorder.events, IsEmpty());
    // Moving a hidden element does not show it.
    out.Move();
    EXPECT_FALSE(out.gameObject().activeSelf());
}

TEST_F(MotionTest, AFadedBackgroundBlocksTouchesOnlyOnceFullyShown) {
    auto& object = engine().CreateObject("Dim", &canvasObject);
    object.AddComponent<engine::ui::RectTransform>().Stretch();
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = {0.0f, 0.0f, 0.0f, 1.0f};
    image.raycastTarget = false;  // as the scene sets a hidden background
    auto& fade = object.AddComponent<pelko::ProgressiveVisibility>();
    fade.maxAlpha = 0.5f;
    fade.velocity = 0.5f;  // hidden to fully shown in one second
    Seconds(0.125f);
    // The image was given alpha 1, but the fade starts hidden and has cleared it by the first
    // frame. The colour channels are left alone.
    EXPECT_EQ(image.color, (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
    const glm::vec2 centre{540.0f, 960.0f};

    fade.Show();
    Seconds(0.875f);
    // 0.875 s x 0.5 per second = 0.4375, just short of the maximum. The background is plainly
    // visible by now, yet touches must still pass through.
    EXPECT_NEAR(image.color.a, 0.4375f, 1e-6f);
    EXPECT_EQ(engine::ui::HitTest(engine(), centre), nullptr);
    Seconds(0.125f);
    EXPECT_EQ(image.color.a, 0.5f);
    EXPECT_FALSE(fade.animating);
    EXPECT_EQ(engine::ui::HitTest(engine(), centre), &object);

    fade.Hide();
    Seconds(0.875f);
    // Hiding is not the mirror image of showing: touches stay blocked down to the last trace of
    // alpha, here 0.0625, and pass only once it reaches 0.
    EXPECT_EQ(engine::ui::HitTest(engine(), centre), &object);
    Seconds(0.125f);
    EXPECT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(engine::ui::HitTest(engine(), centre), nullptr);
}

TEST_F(MotionTest, MeshFadesFlashOrJumpAndCopyASharedMaterial) {
    auto shared = std::make_shared<engine::Material>();
    shared->color = {0.2f, 0.4f, 0.6f, 1.0f};
    auto mesh = [&](const char* name) -> pelko::ProgressiveVisibility3D& {
        auto& object = Object(name);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::MakeSphere(0.5f);
        // Both meshes hold the same material, so a fade must write to a copy of its own. Otherwise
        // each would change the other's alpha and the shared original.
        renderer.sharedMaterial = shared;
        return object.AddComponent<pelko::ProgressiveVisibility3D>();
    };
    auto& instant = mesh("Instant");
    instant.showInstant = true;
    instant.maxAlpha = 0.8f;
    auto& flash = mesh("Flash");
    flash.setActiveFalseOn0 = true;  // velocity 2: half a second each way
    Seconds(0.125f);
    auto alphaOf = [](const pelko::ProgressiveVisibility3D& fade) {
        return fade.gameObject().GetComponent<engine::MeshRenderer>()->activeMaterial().color.a;
    };
    EXPECT_EQ(alphaOf(instant), 0.0f);
    EXPECT_EQ(shared->color.a, 1.0f);  // the shared material is left as it was

    instant.Show();
    flash.ShowAndHide();
    std::vector<float> flashed;
    // Each pass is 0.25 s, and at velocity 2 that moves the alpha by 0.5: up to 0.5 and 1, then
    // down to 0.5 and 0.
    for (int frame = 0; frame < 4; ++frame) {
        Seconds(0.25f);
        if (frame == 0) {
            EXPECT_NEAR(alphaOf(instant), 0.8f, 1e-6f) << "on the first frame after Show";
        }
        flashed.push_back(alphaOf(flash));
    }
    EXPECT_THAT(flashed, ElementsAre(0.5f, 1.0f, 0.5f, 0.0f));
    // setActiveFalseOn0 switches the object off when the alpha reaches 0, so the flash needs no
    // further call to clean up.
    EXPECT_FALSE(flash.gameObject().activeSelf());
    EXPECT_TRUE(flash.showHide);  // never cleared: the next Show flashes too
}

TEST_F(MotionTest, CurtainOpensToTheRightShowingTheBannerAndClosesWithItHiddenThenRaisesExit) {
    // The curtain rests covering the whole screen, and its far point lies one screen width to the
    // right, just out of sight.
    pelko::Transition& curtain = pelko::AddExitCurtain(engine().scenes().active());
    auto* rect = curtain.gameObject().GetComponent<engine::ui::RectTransform>();
    Seconds(0.125f);
    EXPECT_EQ(rect->ScreenRect().min, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect->ScreenRect().max, glm::vec2(1080.0f, 1920.0f));
    EXPECT_EQ(curtain.move->puntoFinal, glm::vec2(1080.0f, 0.0f));

    pelko::EventManager::Manager().Send(Evento::TRANSITION_IN);
    Seconds(0.5f);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(1080.0f, 0.0f));
    EXPECT_THAT(recorder.events, ElementsAre("ShowBanner")) << "the banner returns once open";
    EXPECT_FALSE(logs.Contains("--->ADS banner toggle, visible? False"));

    pelko::EventManager::Manager().Send(Evento::TRANSITION_OUT);
    // Logged as soon as the event is sent, before any frame runs, so the banner is already on its
    // way out when the curtain starts to move.
    EXPECT_TRUE(logs.Contains("--->ADS banner toggle, visible? False"));
    EXPECT_TRUE(curtain.move->isMoving);
    // Three quarters of the way back. Exit must wait until the curtain covers the screen again, or
    // the scene would be left in full view.
    Seconds(0.375f);
    EXPECT_THAT(recorder.events, ElementsAre("ShowBanner"));
    Seconds(0.125f);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0.0f, 0.0f));
    EXPECT_THAT(recorder.events, ElementsAre("ShowBanner", "Exit"));
}

TEST_F(MotionTest, TheCurtainFollowsTheScreenSizeWhileOpeningOpenAndClosing) {
    pelko::Transition& curtain = pelko::AddExitCurtain(engine().scenes().active());
    auto* rect = curtain.gameObject().GetComponent<engine::ui::RectTransform>();
    Seconds(0.125f);
    pelko::EventManager::Manager().Send(Evento::TRANSITION_IN);
    Seconds(0.25f);
    // The size changes in mid-slide, so a far point fixed when the slide began could miss the new
    // edge. The curtain must finish exactly at the right side and as tall as the new screen.
    driver.SetScreenSize(1080, 2400);  // half-way through opening
    Seconds(0.25f);
    EXPECT_NEAR(rect->ScreenRect().min.x, 1080.0f, 0.01f) << "just off the taller screen";
    EXPECT_NEAR(rect->ScreenRect().size().y, 2400.0f, 0.01f);
    // No slide is running now, so the open curtain has to be put back just outside the screen
    // within a single frame.
    driver.SetScreenSize(1080, 1920);  // and back, while open
    Seconds(0.125f);
    EXPECT_NEAR(rect->ScreenRect().min.x, 1080.0f, 0.01f);
    pelko::EventManager::Manager().Send(Evento::TRANSITION_OUT);
    Seconds(0.5f);
    EXPECT_EQ(rect->ScreenRect().min, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect->ScreenRect().max, glm::vec2(1080.0f, 1920.0f));
    // Resizing must raise nothing by itself: one event for opening and one for closing, as without
    // it.
    EXPECT_THAT(recorder.events, ElementsAre("ShowBanner", "Exit"));
}

TEST_F(MotionTest, SpinnerFillsInOneSecondStaysFullOneFrameAndStopsWhereItIs) {
    auto& object = engine().CreateObject("Spinner", &canvasObject);
    object.AddComponent<engine::ui::RectTransform>();
    auto& image = object.AddComponent<engine::ui::Image>();
    image.radialFill = true;
    auto& spinner = object.AddComponent<pelko::Loading>();
    Seconds(0.125f);
    // The fill grows by the elapsed time, a full turn each second, so each reading 0.25 s apart
    // adds a quarter.
    spinner.Play();
    std::vector<float> fills;
    for (int frame = 0; frame < 6; ++frame) {
        Seconds(0.25f);
        fills.push_back(image.fillAmount());
    }
    // The full circle is visible at 1 s, and the next turn counts from zero: two frames of 0.125 s
    // later the fill is 0.25.
    EXPECT_THAT(fills, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f));
    spinner.Stop();
    // Stop freezes the picture where it is; the fill is neither cleared nor completed.
    Seconds(0.5f);
    EXPECT_EQ(image.fillAmount(), 0.5f);
}

}  // namespace
