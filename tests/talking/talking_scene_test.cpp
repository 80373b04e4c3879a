// The main scene as built: taps on the character react with a sound on the effects
// output (which the voice loop steps aside for), and left alone it falls asleep and wakes.
#include "scenes/talking/talking_scene.h"

#include <gmock/gmock.h>

#include <glm/glm.hpp>
#include <glm/gtx/quaternion.hpp>

#include "backends/headless/headless_audio_output.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/model/model_instance.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/talking/frog_motion.h"
#include "scenes/talking/pelko_motion.h"
#include "support/headless_test.h"
#include "support/signals.h"
#include "talking/animation_config.h"
#include "talking/debug_talking.h"
#include "talking/talking.h"

namespace {

// Loads the complete scene for each test and ties the microphone and the audio output to the
// driver, so captured sound and playback move on by the same time step as the engine clock. The
// tests act through taps, fed sound and stepped time, and read the result from the animator and
// the animation config.
class TalkingSceneTest : public testing_support::HeadlessTest {
  protected:
    TalkingSceneTest() {
        pelko::RegisterTalkingScene(engine().scenes());
        engine().scenes().LoadSceneNow(pelko::kTalkingScene);
        driver.OnStep([this](float dt) {
            services.microphone.Advance(dt);
            output.Render(dt);  // the effects output plays, and ends, as on a device
        });
        // One frame runs before the lookups, so each test starts one frame into the scene and
        // counts its waits from there.
        driver.Step();
        animator = engine().Find("Pelko")->GetComponent<engine::Animator>();
        // This can be null, and a constructor can't hold a fatal assertion, so the first test
        // checks it before use.
        config = engine().FindObjectOfType<pelko::AnimationConfig>();
    }
    // Gives the pixel a tap must hit to land on the box, for a 1080x1920 screen only. Dividing by
    // w brings the point to -1..1, and adding 1 and halving brings it to 0..1: a box in the middle
    // of the view comes out at (540, 960). It aims at the position of the box's transform and
    // leaves out the box's own center offset.
    glm::vec2 ScreenOf(const engine::BoxCollider* box) {
        const auto* camera = engine::MainCamera(engine());
        const glm::vec4 clip = camera->ProjectionMatrix(1080.0f / 1920.0f) * camera->ViewMatrix() *
                               glm::vec4(box->transform().position(), 1.0f);
        return (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * glm::vec2(1080.0f, 1920.0f);
    }
    // Speaks a phrase now and steps until the character has repeated it, for at most `within`
    // seconds; true when it was repeated.
    bool Answers(float within) {
        // The log keeps growing through a test, so an answer is told by the count going up, not by
        // the line being there.
        const int before = logs.Count("Pelko: StopTalking");
        services.microphone.Feed(testing_support::VoicedSound(190.0f, 1.2f, 44100, 0.3f), 44100);
        // The deadline is kept on the engine clock in double precision, as the scene may already
        // have run for a minute or more.
        const double end = engine().clock().timeAsDouble() + static_cast<double>(within);
        while (engine().clock().timeAsDouble() < end &&
               logs.Count("Pelko: StopTalking") == before) {
            driver.Step();
        }
        // The loop ends on a changed count or on the deadline. Asking for exactly one more turns
        // down both no answer and two stops logged within one frame.
        return logs.Count("Pelko: StopTalking") == before + 1;
    }
    headless::HeadlessAudioOutput output{engine().audio()};
    engine::Animator* animator = nullptr;
    pelko::AnimationConfig* config = nullptr;
};

TEST_F(TalkingSceneTest, ATapOnTheHeadPlaysAHeadReactionWithItsSound) {
    ASSERT_NE(config, nullptr);
    driver.StepFor(0.6f);  // the opening curtain slides away first
    driver.Tap(ScreenOf(config->colliderHead));
    driver.Step(3);  // down, up (the reaction starts), and the voice loop's next look
    const std::string state = animator->CurrentStateName(0);
    EXPECT_THAT(state, testing::StartsWith("Head_"));
    EXPECT_TRUE(config->fxAudioSource->isPlaying());
    auto* talking = engine().FindObjectOfType<pelko::Talking>();
    EXPECT_FALSE(talking->isAudioListening) << "the voice loop steps aside for the sound";
    // The wait has to cover the reaction, its sound and the half second for which the loop holds
    // back after a sound.
    driver.StepFor(1.5f);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    EXPECT_TRUE(talking->isAudioListening) << "and listens again afterwards";

    driver.Tap(ScreenOf(config->colliderLegs));
    // Two frames are enough here, down and up, because only the animation state is read and not
    // the voice loop's response.
    driver.Step(2);
    EXPECT_THAT(animator->CurrentStateName(0), testing::StartsWith("Legs_"));
    const auto* dust = engine().Find("Dust")->GetComponent<engine::ParticleSystem>();
    EXPECT_FALSE(dust->isPlaying()) << "no dust before the feet come down";
    bool kicked = false;
    // The landing is looked for frame by frame for at most a second, since different leg reactions
    // may bring the feet down at different moments.
    for (int frame = 0; frame < 60 && !kicked; ++frame) {
        driver.Step();
        kicked = dust->isPlaying();
    }
    EXPECT_TRUE(kicked) << "a jump or a stomp kicks up dust as the feet land";
}

TEST_F(TalkingSceneTest, LeftAloneItFallsAsleepSnoresAndATouchWakesIt) {
    ASSERT_NE(engine().Find("Pacifier")->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_FALSE(engine().Find("Pacifier")->GetComponent<engine::MeshRenderer>()->enabled());
    driver.StepFor(8.5f);  // two passes of Idle, then the classic idle
    ASSERT_EQ(animator->CurrentStateName(0), "Idle_clasic");
    // The waits add up to 30 s, while sleep is due at about 28 s: 8 s of Idle and 20 s of the
    // classic idle. That leaves some two seconds of margin.
    driver.StepFor(21.5f);  // 20 s there, then it nods off
    EXPECT_EQ(animator->CurrentStateName(0), "Sleep_Loop");
    EXPECT_TRUE(config->isSleeping);
    EXPECT_TRUE(config->fxAudioSource->isPlaying());
    EXPECT_TRUE(config->fxAudioSource->loop) << "the snore loops";
    const auto* pacifier = engine().Find("Pacifier")->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(pacifier->enabled()) << "it sleeps with its pacifier";
    // The touch is near a corner of the screen and not aimed at a hit area, because a touch need
    // not land on the character to wake it.
    driver.Tap({100.0f, 100.0f});
    driver.StepFor(2.0f);
    EXPECT_FALSE(pacifier->enabled()) << "and puts it away on waking";
    EXPECT_FALSE(config->isSleeping);
    // The snore and the reactions share this source, so a loop flag left on would make the next
    // reaction sound repeat without end.
    EXPECT_FALSE(config->fxAudioSource->loop);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
}

TEST_F(TalkingSceneTest, TheEyesBlinkNowAndThenAndShutInSleep) {
    auto* face = engine().Find("Pelko")->GetComponent<pelko::PelkoMotion>();
    ASSERT_NE(face, nullptr);
    const auto* frog = engine().Find("Frog")->GetComponent<pelko::FrogMotion>();
    ASSERT_NE(frog, nullptr);
    int blinks = 0, openFrames = 0, frames = 0, frogShutFrames = 0;
    // Remembers whether the previous frame was shut, so a blink that stays under 0.3 for several
    // frames is counted once, on the frame where the lid goes down.
    bool shut = false;
    while (frames < 60 * 8) {  // awake throughout: sleep comes after 28 s alone
        driver.Step();
        ++frames;
        frogShutFrames += frog->eyeOpenness() < 0.3f ? 1 : 0;
        const float openness = face->eyeOpenness();
        // Only a fully open eye counts, so frames in which the lid is on its way down or up are
        // left out.
        openFrames += openness == 1.0f ? 1 : 0;
        if (openness < 0.3f && !shut) {
            ++blinks;
        }
        shut = openness < 0.3f;
    }
    EXPECT_GE(blinks, 2);
    EXPECT_LE(blinks, 6) << "blinks are occasional, not a flutter";
    // Of the 480 frames, more than 432 must be fully open, and the frog may be shut in fewer than
    // 48.
    EXPECT_GT(openFrames, frames * 9 / 10);
    EXPECT_GT(frogShutFrames, 0) << "the frog blinks too";
    EXPECT_LT(frogShutFrames, frames / 10);
    const auto& eyelid = engine().Find("Eyelid_L")->transform();
    // Copied by value: the transform is held by reference and will have turned by the time the two
    // rotations are compared.
    const glm::quat open = eyelid.localRotation;

    // With the 8 s already spent this reaches 30 s, past the 28 s at which sleep comes.
    driver.StepFor(22.0f);
    ASSERT_EQ(animator->CurrentStateName(0), "Sleep_Loop");
    EXPECT_EQ(face->eyeOpenness(), 0.0f);
    // Multiplying by the inverse of the earlier rotation leaves just the turn between the two. Its
    // angle is in radians, so the lid must have moved by more than about 17 degrees.
    EXPECT_GT(glm::angle(eyelid.localRotation * glm::inverse(open)), 0.3f)
        << "the eyelids have come down";
}

TEST_F(TalkingSceneTest, TheArmZoneFollowsTheAnimatedArm) {
    const engine::BoxCollider* zone = config->colliderLeftArm;
    ASSERT_NE(zone, nullptr);
    driver.StepFor(0.6f);  // the opening curtain slides away first
    // A copy of the position, taken before the tap, against which both the lift and the return are
    // measured.
    const glm::vec3 atRest = zone->transform().position();
    driver.Tap(ScreenOf(zone));
    driver.Step(2);
    ASSERT_THAT(animator->CurrentStateName(0), testing::StartsWith("LeftArm_"));
    driver.StepFor(0.35f);  // well into the lift
    const glm::vec3 lifted = zone->transform().position();
    EXPECT_GT(glm::distance(lifted, atRest), 0.04f) << "the hit area rides on the arm's bone";
    // A tap where the arm now is still reaches it.
    driver.StepFor(1.5f);
    ASSERT_EQ(animator->CurrentStateName(0), "Idle");
    // The limit is lower than the 0.04 the lift had to exceed, so an arm that stayed up could not
    // pass both checks.
    EXPECT_LT(glm::distance(zone->transform().position(), atRest), 0.03f) << "and back at rest";
}

TEST_F(TalkingSceneTest, TheArrowButtonsChangeTheSavedOutfitWithASparkle) {
    // The figure's outfit material, as drawn.
    auto outfitTexture = [this](const char* property) {
        // Builds the draw list anew on each call, so the answer is what would be drawn at this
        // moment and not what the saved setting says.
        engine::RenderList list;
        engine::AddSceneView(engine(), 1080.0f / 1920.0f, list);
        for (const engine::MeshItem& item : list.scene.meshes) {
            const std::string& texture =
                std::string_view(property) == "_MainTex" ? item.mainTexture : item.emissionTexture;
            // The first mesh that has a texture of the asked kind decides. Meshes without one are
            // passed over, and if none has one the empty string makes the comparison fail.
            if (!texture.empty()) {
                return texture;
            }
        }
        return std::string();
    };
    EXPECT_EQ(outfitTexture("_MainTex"), "Outfits/outfit_0.png");
    const auto* arrow = engine().Find("DressRight")->GetComponent<engine::ui::RectTransform>();
    driver.StepFor(0.6f);  // the opening curtain slides away first
    driver.Tap(arrow->ScreenRect().center());
    driver.Step(2);
    // The default of -1 keeps a setting that was never saved apart from outfit 0.
    EXPECT_EQ(services.prefs.GetInt("CURRENT_DRESS", -1), 1);
    EXPECT_TRUE(engine().Find("Stars")->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(animator->CurrentStateName(0), "LookingFlowers") << "it looks itself over";
    // The trigger must have been used up by the transition; if it stayed set, the look could start
    // a second time later on.
    EXPECT_FALSE(animator->IsTriggerSet("LookingFlowers"));
    driver.StepFor(0.6f);
    EXPECT_EQ(outfitTexture("_MainTex"), "Outfits/outfit_1.png");
    EXPECT_EQ(outfitTexture("_EmissionMap"), "Outfits/outfit_1.png");
    driver.StepFor(1.0f);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
}

TEST_F(TalkingSceneTest, AnIdleCharacterAnswersAtAnyTime) {
    auto* talking = engine().FindObjectOfType<pelko::Talking>();
    // Steps to an absolute time, because an answer takes a varying number of frames and relative
    // waits would drift. The time asked for must still lie ahead.
    auto at = [&](double seconds) {
        driver.StepFor(static_cast<float>(seconds - engine().clock().timeAsDouble()));
    };
    at(10.0);
    ASSERT_EQ(animator->CurrentStateName(0), "Idle_clasic") << "settled into its classic idle";
    EXPECT_TRUE(Answers(8.0f)) << "a phrase at 10 s";
    at(30.0);
    // Left alone from the start it would be asleep by 28 s, so the classic idle at 30 s also shows
    // that the first answer put sleep off.
    ASSERT_EQ(animator->CurrentStateName(0), "Idle_clasic");
    EXPECT_TRUE(Answers(8.0f)) << "a phrase at 30 s";

    // How long sleep takes from here depends on when the last answer ended, so it is awaited for
    // up to 40 s rather than a fixed time.
    for (int frame = 0; frame < 60 * 40 && animator->CurrentStateName(0) != "Sleep_Loop"; ++frame) {
        driver.Step();
    }
    // The loop also ends when its frames run out, so the state is checked again before the tap.
    ASSERT_EQ(animator->CurrentStateName(0), "Sleep_Loop");
    driver.Tap({100.0f, 100.0f});
    driver.StepFor(1.0f);  // the snore stops, "WakeUp" plays
    for (int frame = 0; frame < 60 * 5 && !talking->isAudioListening; ++frame) {
        driver.Step();
    }
    ASSERT_TRUE(talking->isAudioListening) << "awake and listening again";
    EXPECT_FALSE(config->isSleeping);
    EXPECT_TRUE(Answers(8.0f)) << "a phrase after a sleep";
}

TEST_F(TalkingSceneTest, AWakeUpTakenOverByATapStillLeavesItListening) {
    // The waking touch lifts on the head (a head reaction takes over from the wake-up), or it
    // is an outfit arrow (the new outfit's look takes over).
    const glm::vec2 arrow = engine()
                                .Find("DressRight")
                                ->GetComponent<engine::ui::RectTransform>()
                                ->ScreenRect()
                                .center();
    // Both cases run in the same scene one after the other, so the second also starts from
    // whatever the first wake-up left behind.
    for (const bool onTheHead : {true, false}) {
        SCOPED_TRACE(onTheHead ? "the head" : "an outfit arrow");
        driver.Tap(ScreenOf(config->colliderHead));  // the lift that wakes will count as a tap
        driver.StepFor(2.0f);
        for (int frame = 0; frame < 60 * 40 && animator->CurrentStateName(0) != "Sleep_Loop";
             ++frame) {
            driver.Step();
        }
        ASSERT_EQ(animator->CurrentStateName(0), "Sleep_Loop");
        // Read before the tap, so the arrow case can ask for exactly one step onward whatever
        // outfit is worn by then.
        const int dress = services.prefs.GetInt("CURRENT_DRESS", 0);
        // The head is located now, in its sleeping pose, since a hit area can move with the
        // animation; the arrow's place was read once at the start.
        driver.Tap(onTheHead ? ScreenOf(config->colliderHead) : arrow);
        driver.Step(3);
        if (onTheHead) {
            ASSERT_THAT(animator->CurrentStateName(0), testing::StartsWith("Head_"));
        } else {
            EXPECT_EQ(services.prefs.GetInt("CURRENT_DRESS", 0), dress + 1) << "a new outfit";
        }
        driver.StepFor(2.5f);
        EXPECT_FALSE(config->isSleeping);
        // The snore loops on this source, so it would still be playing here if the reaction that
        // took over had left it running.
        EXPECT_FALSE(config->fxAudioSource->isPlaying()) << "no sound left looping";
        EXPECT_TRUE(engine().FindObjectOfType<pelko::Talking>()->isAudioListening);
        EXPECT_TRUE(Answers(8.0f));
    }
}

// Has a fixture of its own because the scene must be registered with the panel switched on, while
// the other fixture has already loaded it without. Nothing advances the microphone or the audio
// here, as only texts and layout are checked.
class TuningPanelTest : public testing_support::HeadlessTest {};

TEST_F(TuningPanelTest, EverySliderIsNamedAndShowsItsValueWithItsUnit) {
    pelko::RegisterTalkingScene(engine().scenes(), {true});
    engine().scenes().LoadSceneNow(pelko::kTalkingScene);
    driver.Step();
    const auto* panel = engine().FindObjectOfType<pelko::DebugTalking>();
    ASSERT_NE(panel, nullptr);
    struct Row {
        const char* object;
        const engine::ui::Text* value;
        const char* name;
        const char* shown;
        const char* unit;
    };
    // Levels are squared sample values, hence the unit: 0.01 stands for an amplitude of 0.1, and
    // 0.0025 for 0.05.
    const Row rows[] = {
        {"ThresholdRec", panel->TextThresholdRec, "Start level", "0.01", "peak\u00b2"},
        {"RetrySecs", panel->TextRetrySecs, "Silence allowance", "1", "s"},
        {"MinRec", panel->TextMinRec, "Shortest phrase", "400", "ms"},
        {"RecAudioLevel", panel->TextRecAudioLevel, "Recording level", "0.0025", "peak\u00b2"}};
    auto rectOf = [&](const std::string& name) {
        return engine().Find(name)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    };
    // Two rectangles are apart when one ends before the other begins on either axis. Touching
    // edges count as apart: 0..10 and 10..20 do not overlap.
    auto apart = [](const engine::ui::Rect& a, const engine::ui::Rect& b) {
        return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
    };
    for (const Row& row : rows) {
        const std::string object = row.object;
        SCOPED_TRACE(object);
        // The parts of a row are found by adding a suffix to the slider's name, so renaming an
        // object in the scene breaks this lookup. The assertions stop the test before a missing
        // one is dereferenced.
        ASSERT_NE(engine().Find(object + "Name"), nullptr);
        ASSERT_NE(engine().Find(object + "Unit"), nullptr);
        EXPECT_EQ(engine().Find(object + "Name")->GetComponent<engine::ui::Text>()->text, row.name);
        EXPECT_EQ(engine().Find(object + "Unit")->GetComponent<engine::ui::Text>()->text, row.unit);
        EXPECT_EQ(row.value->text, row.shown);
        const auto slider = rectOf(object);
        for (const char* part : {"Name", "Text", "Unit"}) {
            EXPECT_TRUE(apart(rectOf(object + part), slider)) << part << " clear of the slider";
        }
        EXPECT_TRUE(apart(rectOf(object + "Text"), rectOf(object + "Unit")));
        EXPECT_GT(rectOf(object + "Name").min.y, slider.min.y) << "the name sits above it";
    }
}

// Portrait, a landscape window (whose play area, all the engine sees, is 304x540) and a tall
// phone: the caption stays in the band above both figures, and the figures stay on the screen.
TEST_F(TalkingSceneTest, TheCaptionNeverCoversTheFigures) {
    const auto* caption = engine().Find("Caption")->GetComponent<engine::ui::RectTransform>();
    const auto* frog = engine().Find("Frog");
    for (const glm::ivec2 size :
         {glm::ivec2(540, 960), glm::ivec2(304, 540), glm::ivec2(1080, 2400)}) {
        // The frame after the resize comes before any measuring, so the camera and the caption are
        // read at the new size.
        driver.SetScreenSize(size.x, size.y);
        driver.Step();
        const glm::vec2 screen(size);
        const auto* camera = engine::MainCamera(engine());
        const glm::mat4 viewProjection =
            camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix();
        auto onScreen = [&](glm::vec3 world) {
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            return (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * screen;
        };
        // The figures' outlines: every corner of Pelko's hit areas, the frog's top and sides.
        std::vector<glm::vec2> outline;
        for (const engine::BoxCollider* zone :
             {config->colliderHead, config->colliderBody, config->colliderLeftArm,
              config->colliderRightArm, config->colliderLegs}) {
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of the index choose the side on each axis: corner 5 is binary 101
                // and gives (1, -1, 1).
                const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
                // The corner is worked out in the zone's own space and then transformed, so a
                // rotated or scaled bone carries its box along.
                outline.push_back(onScreen(
                    zone->transform().TransformPoint(zone->center + sign * zone->size * 0.5f)));
            }
        }
        // The frog's outline is approximated by three fixed offsets in world units, which have to
        // be adjusted if its size changes.
        const glm::vec3 frogAt = frog->transform().position();
        for (const glm::vec3 offset :
             {glm::vec3(0, 0.34f, 0), glm::vec3(-0.2f, 0, 0), glm::vec3(0.2f, 0, 0)}) {
            outline.push_back(onScreen(frogAt + offset));
        }
        const engine::ui::Rect text = caption->ScreenRect();
        for (const glm::vec2 point : outline) {
            // Screen y grows upwards, so every point must lie below the caption's lower edge. This
            // also serves as the upper limit, which is why only the other three sides are checked
            // against the screen.
            EXPECT_LT(point.y, text.min.y) << "under the caption at " << size.x << "x" << size.y;
            EXPECT_GT(point.x, 0.0f) << size.x << "x" << size.y;
            EXPECT_LT(point.x, screen.x) << size.x << "x" << size.y;
            EXPECT_GT(point.y, 0.0f) << size.x << "x" << size.y;
        }
    }
}

// Every state plays a clip of the figure that lasts exactly the state's pass, so the animation
// events (fractions of a pass) land on their moments of the clip.
TEST_F(TalkingSceneTest, EveryStatePlaysAClipOfItsOwnLength) {
    const auto* figure = engine().Find("Pelko")->GetComponent<engine::ModelInstance>();
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->model);
    for (const engine::AnimatorState& state : animator->controller->layers[0].states) {
        const engine::AnimationClip* clip = figure->model->FindClip(state.clip);
        ASSERT_NE(clip, nullptr) << state.name;
        // A clip's playing time is its duration divided by the speed: 2 s at speed 2 fills a state
        // of 1 s. The two may differ by a millisecond.
        EXPECT_NEAR(clip->duration / state.speed, state.length, 1e-3f) << state.name;
    }
}

}  // namespace
