/*
 * Checks how a character answers touches and falls asleep, by feeding touches and time to a
 * headless engine frame by frame. The fixture builds a camera, a character with five box colliders
 * as touch zones, an animation graph and an effects sound source. Tests project a collider's
 * position to screen pixels, touch there, step the driver, then read animator states, sound clips,
 * partner events or analytics entries. Input and time take effect only through driver steps, so
 * each check depends on the steps made before it.
 */
#include "talking/animation_config.h"

#include <gmock/gmock.h>

#include <glm/glm.hpp>

#include "backends/headless/headless_audio_output.h"
#include "core/event_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "support/headless_test.h"

namespace {

using pelko::TouchZone;

// Transitions with an empty source name can start from whatever state is current, which is how a
// reaction can interrupt WakeUp. Those with an empty trigger and 1.0f follow when their state has
// played through. Waking therefore takes 0.3 s in WakeUp and 0.3 s in WakeUp_B before Idle_clasic
// returns, while Sleep_Loop has no way out except a trigger.
std::shared_ptr<engine::AnimatorController> ReactionGraph() {
    auto graph = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer base;
    base.defaultState = "Idle_clasic";
    base.states = {{"Idle_clasic", 3.0f}, {"Reaction", 0.5f}, {"Laggard_Sleep", 0.5f},
                   {"Sleep_Loop", 2.0f},  {"WakeUp", 0.3f},   {"WakeUp_B", 0.3f}};
    base.transitions = {
        {"", "Reaction", "Wave", {}, {}},
        {"", "Reaction", "Giggle", {}, {}},
        {"Reaction", "Idle_clasic", "", {}, 1.0f},
        {"", "Laggard_Sleep", "Laggard_Sleep", {}, {}},
        {"Laggard_Sleep", "Sleep_Loop", "", {}, 1.0f},
        {"", "WakeUp", "WakeUp", {}, {}},
        {"WakeUp", "WakeUp_B", "", {}, 1.0f},
        {"WakeUp_B", "Idle_clasic", "", {}, 1.0f},
    };
    graph->layers.push_back(base);
    return graph;
}

class AnimationConfigTest : public testing_support::HeadlessTest {
  protected:
    AnimationConfigTest() {
        driver.OnStep([this](float dt) { output.Render(dt); });  // sounds end as on a device
        // The batch holds back waking until the constructor ends, so the components wake with the
        // controller, colliders, sounds and camera already assigned below.
        auto batch = engine().DeferAwake();
        auto& cameraObject = Object("Main Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        cameraObject.transform().localPosition = {0.0f, 1.0f, 8.0f};
        character = &Object("Pelko");
        animator = &character->AddComponent<engine::Animator>();
        animator->controller = ReactionGraph();
        // Each zone is a child of the character, so moving or turning the character carries its
        // colliders along. The positions are relative to the character, not to the world.
        auto zone = [&](const char* name, glm::vec3 at, glm::vec3 size) {
            auto& part = engine().CreateObject(name, character);
            part.transform().localPosition = at;
            auto& box = part.AddComponent<engine::BoxCollider>();
            box.size = size;
            return &box;
        };
        config = &Object("Reactions").AddComponent<pelko::AnimationConfig>();
        config->colliderHead = zone("Head", {0.0f, 2.2f, 0.0f}, {1.0f, 1.0f, 1.0f});
        config->colliderBody = zone("Body", {0.0f, 1.0f, 0.0f}, {1.0f, 1.2f, 0.8f});
        config->colliderLeftArm = zone("LeftArm", {-0.9f, 1.1f, 0.0f}, {0.6f, 0.3f, 0.3f});
        config->colliderRightArm = zone("RightArm", {0.9f, 1.1f, 0.0f}, {0.6f, 0.3f, 0.3f});
        config->colliderLegs = zone("Legs", {0.0f, 0.1f, 0.0f}, {0.8f, 0.6f, 0.6f});
        config->character = character;
        fx = &Object("Fx").AddComponent<engine::AudioSource>();
        config->fxAudioSource = fx;
        // 4410 samples at 44100 Hz make a sound of 0.1 s; the snore below has 44100 and lasts 1 s.
        // Tests that wait for silence rely on these lengths.
        const auto beep = engine::AudioClip::Create("beep", 4410, 1, 44100);
        // Every zone shares the same trigger and the same sound, so the animation or clip cannot
        // tell which zone was hit. Tests that need to know ask for the zone or read the analytics
        // event.
        for (TouchZone zoneValue : {TouchZone::Head, TouchZone::Body, TouchZone::LeftArm,
                                    TouchZone::RightArm, TouchZone::Legs}) {
            config->animationTouches.push_back({zoneValue, {"Wave"}, {beep}});
        }
        // Pairs the character's "Wave" with the partner's "FrogWave", the name a listening
        // companion receives.
        config->multipleAnimations = {{"Wave", "FrogWave"}};
        config->sleeping = engine::AudioClip::Create("snore", 44100, 1, 44100);
        config->wakeUp = engine::AudioClip::Create("yawn", 4410, 1, 44100);
    }

    // Where a world point shows on the screen (1080 x 1920 unless resized).
    glm::vec2 ScreenOf(glm::vec3 world) const {
        // Dividing by w gives coordinates from -1 to 1, which are then scaled to pixels: (0, 0)
        // becomes (540, 960) on a 1080 x 1920 screen. The y axis is not flipped here, so a larger
        // normalised y gives a larger pixel y.
        const glm::vec4 clip = camera->ProjectionMatrix(screen.x / screen.y) *
                               camera->ViewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return (ndc + 1.0f) * 0.5f * screen;
    }
    // The stored size and the driver's size have to change together, because ScreenOf projects
    // with the stored one while the engine works with the driver's.
    void Resize(glm::vec2 size) {
        screen = size;
        driver.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    glm::vec2 ScreenOf(const engine::BoxCollider* box) const {
        return ScreenOf(box->transform().position());
    }
    // The touch and its lift each get a frame of their own. Passing two different points makes the
    // same helper produce a drag, with the distance between them as its length.
    void TapAt(glm::vec2 point, glm::vec2 lift) {
        driver.TouchDown(0, point);
        driver.Step();
        driver.TouchUp(0, lift);
        driver.Step();
    }

    headless::HeadlessAudioOutput output{engine().audio()};
    glm::vec2 screen{1080.0f, 1920.0f};
    engine::Camera* camera = nullptr;
    engine::GameObject* character = nullptr;
    engine::Animator* animator = nullptr;
    pelko::AnimationConfig* config = nullptr;
    engine::AudioSource* fx = nullptr;
};

TEST_F(AnimationConfigTest, ATapFindsItsZoneThroughTheRayCast) {
    driver.Step();
    const std::pair<const engine::BoxCollider*, TouchZone> zones[] = {
        {config->colliderHead, TouchZone::Head},
        {config->colliderBody, TouchZone::Body},
        {config->colliderLeftArm, TouchZone::LeftArm},
        {config->colliderRightArm, TouchZone::RightArm},
        {config->colliderLegs, TouchZone::Legs}};
    services.prefs.SetInt("talking_analytics_enabled", 1);
    // Each zone is checked twice, by a direct query and by a whole tap. The taps follow one
    // another without waiting for the last reaction to end, and each must still add its own event.
    for (const auto& [box, zone] : zones) {
        EXPECT_EQ(config->GetTouchZoneFromEvent(ScreenOf(box)), zone) << pelko::TouchZoneName(zone);
        TapAt(ScreenOf(box), ScreenOf(box));
        EXPECT_EQ(
            services.analytics.designEvents.back(),
            std::string("Interaction:Talking:AnimationTriggered:") + pelko::TouchZoneName(zone))
            << "the tap is reported with the zone's name";
    }
    EXPECT_EQ(config->GetTouchZoneFromEvent({20.0f, 20.0f}), TouchZone::None);
    // The zones follow the parts: turned a quarter, the left arm points at the camera, in front
    // of the body, and the nearest hit wins.
    character->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The turn moves the arm's centre from (-0.9, 1.1, 0) to (0, 1.1, 0.9). With the camera at z =
    // 8, the ray meets it before the body, whose near face is now at z = 0.5.
    EXPECT_EQ(config->GetTouchZoneFromEvent(ScreenOf(config->colliderLeftArm)), TouchZone::LeftArm);
    // After the turn the body reaches only to x = -0.4, so it does not cover the arm's old place
    // at x = -0.9.
    EXPECT_EQ(config->GetTouchZoneFromEvent(ScreenOf(glm::vec3(-0.9f, 1.1f, 0.0f))),
              TouchZone::None)
        << "nothing is left where the arm was";
}

TEST_F(AnimationConfigTest, TheDragThresholdIsTwentyPercentOfTheWidth) {
    driver.Step();
    // 0.2 x 1080 = 216.
    EXPECT_FLOAT_EQ(config->minDragDistance, 216.0f);
    const glm::vec2 head = ScreenOf(config->colliderHead);
    int partnerEvents = 0;
    struct Frog : engine::Component {
        int* events = nullptr;
        engine::Animator* watched = nullptr;
        // Starts as true so that the check for false below fails if the handler is never called.
        bool triggerSetFirst = true;
        Frog() { Handles<&Frog::AnimationMultiple>("AnimationMultiple"); }
        void AnimationMultiple(const std::string& trigger) {
            ++*events;
            EXPECT_EQ(trigger, "FrogWave");
            // Records whether "Wave" was already pending on the character when the partner's event
            // arrived, which is the order under test.
            triggerSetFirst = watched->IsTriggerSet("Wave");
        }
    };
    auto& frog = Object("Frog").AddComponent<Frog>();
    frog.events = &partnerEvents;
    frog.watched = animator;
    pelko::EventManager::Manager().Listen(&frog, pelko::Evento::ANIMATION_MULTIPLE);

    // 216 px away from where it went down, but still on the head: a tap.
    const glm::vec2 start = head - glm::vec2(108.0f, 0.0f);
    // The touch goes down 108 px left of the head's centre and lifts 108 px right of it. That
    // distance equals the threshold exactly, so the limit itself still counts as a tap.
    TapAt(start, start + glm::vec2(216.0f, 0.0f));
    EXPECT_EQ(partnerEvents, 1);
    EXPECT_FALSE(frog.triggerSetFirst) << "the partner hears of it before the trigger fires";
    EXPECT_EQ(animator->CurrentStateName(0), "Reaction");
    EXPECT_TRUE(fx->isPlaying());
    driver.Step(40);
    TapAt(start, start + glm::vec2(216.5f, 0.0f));
    EXPECT_EQ(partnerEvents, 1) << "216.5 px is a drag";
}

TEST_F(AnimationConfigTest, OnlyTheFirstTouchCountsAndNotWhileTalking) {
    driver.Step();
    const glm::vec2 head = ScreenOf(config->colliderHead);
    driver.TouchDown(0, {50.0f, 50.0f});  // the first finger rests off the character
    driver.Step();
    // Finger 0 is still down in the corner, so this touch on the head is only the second one and
    // must not start a reaction.
    driver.Tap(head, 1);  // a second finger taps the head
    driver.Step(3);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle_clasic");
    // Finger 0 has to be lifted before the next part, which uses it again for its own tap.
    driver.TouchUp(0, {50.0f, 50.0f});
    driver.Step(2);

    animator->SetBool("IsTalking", true);
    TapAt(head, head);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle_clasic") << "taps are ignored while talking";
}

TEST_F(AnimationConfigTest, TheSleepCountdownFiresStrictlyAfterItsTimeAndResets) {
    // Steps of half a second add up exactly in floating point, so the frame at t = 6.5 really
    // equals the due time. Twelve steps after 0.5 reach 6.5 and must not fire; the next, at 7.0,
    // must.
    driver.Step(1, 0.5f);  // t = 0.5: the countdown starts, due at 6.5
    ASSERT_TRUE(config->isWaiting);
    EXPECT_FLOAT_EQ(config->currentTimeToSleep, 6.5f);
    driver.Step(12, 0.5f);  // t = 6.5 exactly: not yet
    EXPECT_FALSE(config->isStartingToSleep);
    driver.Step(1, 0.5f);
    EXPECT_TRUE(config->isStartingToSleep);
    EXPECT_EQ(animator->CurrentStateName(0), "Laggard_Sleep");

    // A touch-branch frame resets a running countdown.
    pelko::ResetProcessObjects();
    // Clearing the flag and rebinding the animator undo the first half's falling asleep, so that a
    // new countdown can start.
    config->isStartingToSleep = false;
    animator->Rebind();
    driver.Step(1, 0.5f);
    ASSERT_TRUE(config->isWaiting);
    // The point is in the corner, off the character: a touch resets the countdown without hitting
    // a zone.
    driver.TouchDown(0, {10.0f, 10.0f});
    driver.Step(1, 0.5f);
    EXPECT_FALSE(config->isWaiting);
}

TEST_F(AnimationConfigTest, ATouchWhileFallingAsleepWakesWithoutASnore) {
    // A short countdown brings the character to Laggard_Sleep within ten frames; the assertion
    // below confirms that it has not yet gone on to Sleep_Loop.
    config->timeToSleep = 0.1f;
    driver.Step(10);
    ASSERT_EQ(animator->CurrentStateName(0), "Laggard_Sleep");
    driver.TouchDown(0, {10.0f, 10.0f});
    driver.Step();
    EXPECT_FALSE(config->isStartingToSleep);
    driver.TouchUp(0, {10.0f, 10.0f});
    // One second outlasts WakeUp and WakeUp_B, 0.3 s each, so the wake-up sound has been set and
    // sleep is over when the checks run.
    driver.StepFor(1.0f);
    EXPECT_FALSE(config->isSleeping);
    EXPECT_NE(fx->clip, config->sleeping) << "the snore never started";
    EXPECT_EQ(fx->clip, config->wakeUp);
}

TEST_F(AnimationConfigTest, ATouchOnTheFirstSleepLoopFrameStartsBothSequences) {
    config->timeToSleep = 0.1f;
    driver.Step(10);
    ASSERT_EQ(animator->CurrentStateName(0), "Laggard_Sleep");
    // Stepping one frame at a time stops right after the animator enters Sleep_Loop, before the
    // config has reacted to that state. A fixed wait could miss this single frame.
    while (animator->CurrentStateName(0) != "Sleep_Loop") {
        driver.Step();
    }
    driver.TouchDown(0, {10.0f, 10.0f});
    driver.Step();  // the frame that first sees Sleep_Loop with a touch
    EXPECT_TRUE(config->isSleeping);
    EXPECT_EQ(fx->clip, config->sleeping) << "the snore starts, the effects output being silent";
    // The trigger may still be pending or may already have been used by the animator within the
    // frame; either shows that waking began.
    EXPECT_TRUE(animator->IsTriggerSet("WakeUp") || animator->CurrentStateName(0) == "WakeUp");
    driver.TouchUp(0, {10.0f, 10.0f});
    driver.StepFor(1.0f);
    EXPECT_EQ(fx->clip, config->wakeUp) << "replaced by the wake-up sound at WakeUp_B";
    EXPECT_FALSE(fx->loop);
    EXPECT_FALSE(config->isSleeping);
}

TEST_F(AnimationConfigTest, TheDragThresholdFollowsTheRealScreenWidth) {
    services.prefs.SetInt("talking_analytics_enabled", 1);
    struct Case {
        glm::vec2 screen;
        float threshold;
    };
    // A phone window, a tall phone, a landscape window resized into while running.
    const Case cases[] = {
        {{540.0f, 960.0f}, 108.0f}, {{1080.0f, 2340.0f}, 216.0f}, {{1920.0f, 1080.0f}, 384.0f}};
    const std::string headTap = "Interaction:Talking:AnimationTriggered:Head";
    int taps = 0;
    for (const Case& c : cases) {
        Resize(c.screen);
        // The new width reaches minDragDistance only through a frame, so this step has to come
        // before the check.
        driver.Step();
        EXPECT_FLOAT_EQ(config->minDragDistance, c.threshold) << c.screen.x << " px wide";
        // Projected anew for each size, since the same head lands on other pixels when the screen
        // changes.
        const glm::vec2 head = ScreenOf(config->colliderHead);
        // The lift is on the head, so the zone is found wherever the touch went down.
        TapAt(head - glm::vec2(0.0f, c.threshold), head);
        ++taps;
        // The event list keeps growing through all the cases, so the total is compared with a
        // running count. The drag below must leave that count as it is.
        EXPECT_EQ(std::count(services.analytics.designEvents.begin(),
                             services.analytics.designEvents.end(), headTap),
                  taps)
            << "a move of exactly the threshold is a tap, at " << c.screen.x << " px";
        driver.Step(40);
        TapAt(head - glm::vec2(0.0f, c.threshold + 0.5f), head);
        EXPECT_EQ(std::count(services.analytics.designEvents.begin(),
                             services.analytics.designEvents.end(), headTap),
                  taps)
            << "half a pixel more is a drag, at " << c.screen.x << " px";
        driver.Step(40);
    }
}

TEST_F(AnimationConfigTest, AWakeUpTakenOverByAnotherTriggerEndsSleepCleanly) {
    // How the waking is taken over: the lift of the waking touch lands as a tap on the head,
    // or something else (a new outfit) fires its own trigger while the character wakes.
    for (const bool byTheLift : {true, false}) {
        SCOPED_TRACE(byTheLift ? "a reaction on the lift" : "another trigger");
        const glm::vec2 head = ScreenOf(config->colliderHead);
        TapAt(head, head);  // an ordinary tap first: the waking lift will count as one too
        driver.StepFor(1.0f);
        config->timeToSleep = 0.1f;
        // The cap of 600 frames lets the test fail at the assertion below instead of looping for
        // ever if sleep never comes.
        for (int frame = 0; frame < 600 && animator->CurrentStateName(0) != "Sleep_Loop"; ++frame) {
            driver.Step();
        }
        // One more frame lets the config see Sleep_Loop and start the snore.
        driver.Step();
        ASSERT_TRUE(config->isSleeping);
        ASSERT_TRUE(fx->isPlaying() && fx->loop) << "snoring";
        // Back to a long countdown, so that the character does not doze off again during the waits
        // that follow.
        config->timeToSleep = 6.0f;
        driver.TouchDown(0, head);
        driver.Step(2);  // the snore is stopped, "WakeUp" fires
        if (byTheLift) {
            driver.TouchUp(0, head);
            driver.Step();
            ASSERT_EQ(animator->CurrentStateName(0), "Reaction");
        } else {
            // "Giggle" leads to Reaction from any state, as "Wave" does, so WakeUp is left before
            // it can pass on to WakeUp_B. Sleep has to end without that state being reached.
            animator->SetTrigger("Giggle");
            driver.Step();
            // Lifted in the corner, away from the head, so that this branch is not also taken over
            // by a tap.
            driver.TouchUp(0, {10.0f, 10.0f});
            driver.Step();
        }
        driver.StepFor(1.5f);
        EXPECT_FALSE(config->isSleeping) << "sleep has ended";
        EXPECT_FALSE(fx->loop);
        EXPECT_FALSE(fx->isPlaying()) << "no snore, no sound left looping";
        // A new one-shot sound shows whether looping was left on: if it were, the 0.1 s beep would
        // still be playing after half a second.
        TapAt(head, head);
        EXPECT_EQ(fx->clip, config->animationTouches[0].sounds[0]) << "the tap's own sound";
        driver.StepFor(0.5f);
        EXPECT_FALSE(fx->isPlaying()) << "the next one-shot sound ends after its 0.1 s";
        driver.StepFor(1.0f);
    }
}

}  // namespace
