// Steering the player: the touch's x kept inside the field's edges, the last touch listed
// winning, the player sliding there without overshooting and facing its way; a stunned
// player stays still; the parallax layers, the frame animation and the audio manager.
#include <gtest/gtest.h>

#include "backends/headless/headless_audio_output.h"
#include "drop_fixture.h"
#include "games/drop/drop_field.h"
#include "games/drop/paralax.h"
#include "games/drop/simple_animation.h"

namespace {

using drop_testing::DropTest;
using drop_testing::Picture;

TEST(DropField, ATouchIsKeptInsideTheEdges) {
    struct Case {
        float x;
        float limit;
        float expected;
    };
    // The margin is 0.6, so a limit of 2.8125 leaves 2.2125 on each side. A limit of 0.6 leaves no
    // room, and at 0.4 the lower bound would pass the upper one; both give the centre, 0.
    for (const Case& c :
         {Case{10.0f, 2.8125f, 2.2125f}, Case{-10.0f, 2.8125f, -2.2125f}, Case{1.0f, 2.8125f, 1.0f},
          Case{2.0f, 0.6f, 0.0f}, Case{-2.0f, 0.4f, 0.0f}}) {
        EXPECT_FLOAT_EQ(pelko::drop::ClampToField(c.x, c.limit, 0.6f), c.expected)
            << c.x << " in " << c.limit;
    }
    EXPECT_FLOAT_EQ(pelko::drop::ScreenLimit(5.0f, 540, 960), 2.8125f);
    EXPECT_FLOAT_EQ(pelko::drop::ScreenLimit(5.0f, 200, 960), 5.0f / 960.0f * 200.0f);
}

TEST_F(DropTest, TheLastTouchListedSteersAndTheEdgeHoldsThePlayerInside) {
    const float limit = pelko::drop::ScreenLimit(5.0f, 540, 960);
    float target = 99.0f;
    // With no touch listed the call reports false, so there is no new target to follow.
    EXPECT_FALSE(pelko::drop::SteerTarget({}, *camera, {540.0f, 960.0f}, limit, 0.6f, target));
    driver.TouchDown(0, {100.0f, 200.0f});
    // The right edge of the 540-pixel screen is x = 2.8125 in the scene, so this touch has to be
    // pulled in to 2.2125.
    driver.TouchDown(1, {540.0f, 300.0f});
    driver.Step();
    ASSERT_EQ(engine().input().touchCount(), 2);
    ASSERT_TRUE(pelko::drop::SteerTarget(engine().input().touches(), *camera, {540.0f, 960.0f},
                                         limit, 0.6f, target));
    EXPECT_NEAR(target, limit - 0.6f, 1e-5f) << "the edge, 0.6 inside";
    driver.TouchUp(1, {540.0f, 300.0f});
    driver.Step(2);  // an ended touch is still listed in the frame it ends
    ASSERT_TRUE(pelko::drop::SteerTarget(engine().input().touches(), *camera, {540.0f, 960.0f},
                                         limit, 0.6f, target));
    // Touch 0 is the only one left: pixel 100 maps to 100 / 540 * 5.625 - 2.8125, about -1.77,
    // which is inside the edges and stays as it is.
    EXPECT_NEAR(target, 100.0f / 540.0f * 2.0f * limit - limit, 1e-4f);
}

TEST_F(DropTest, ThePlayerSlidesToItsTargetWithoutOvershootingAndFacesItsWay) {
    player->MoveTo(1.0f);
    // 0.14 in 0.02 s is 7 units a second. Seven steps give 0.98, and a full eighth would reach
    // 1.12, so that one is cut short to land on 1.0.
    driver.Step(1, 0.02f);
    EXPECT_NEAR(player->transform().position().x, 0.14f, 1e-5f);
    EXPECT_FALSE(renderer->flipX);
    driver.Step(6, 0.02f);
    EXPECT_NEAR(player->transform().position().x, 0.98f, 1e-4f);
    driver.Step(1, 0.02f);
    // Compared exactly: the last step has to end on the target itself, not on a sum near it.
    EXPECT_EQ(player->transform().position().x, 1.0f) << "exactly on the target";
    driver.Step(3, 0.02f);
    EXPECT_EQ(player->transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(player->transform().position().y, -3.35f);

    player->MoveTo(-1.0f);
    driver.Step(1, 0.02f);
    EXPECT_TRUE(renderer->flipX) << "facing left";
    EXPECT_NEAR(player->transform().position().x, 0.86f, 1e-5f);

    // A stunned player neither moves nor blinks.
    player->isRecovering = true;
    // A recovery that ends at 100 s is far from over, so a tint that stays the same comes from
    // being stunned.
    player->nextRecoveredTime = 100.0f;
    player->Dead();
    const glm::vec3 at = player->transform().position();
    const engine::Color tint = renderer->color;
    player->MoveTo(2.0f);
    driver.Step(30, 0.02f);
    EXPECT_EQ(player->transform().position(), at);
    EXPECT_EQ(renderer->color, tint);
    EXPECT_EQ(renderer->sprite.name, "player_stunned");
    EXPECT_FALSE(animator->enabled());

    // Restart brings it back: its first picture, no recovery, the tint cleared.
    pelko::EventManager::Manager().Send(pelko::Evento::RESTART);
    EXPECT_FALSE(player->isDead);
    EXPECT_FALSE(player->isRecovering);
    EXPECT_EQ(renderer->color, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(animator->enabled());
    // No MoveTo follows the restart, so moving right from 0.86 shows that the target of 2.0 given
    // while stunned still counts.
    driver.Step(5, 0.02f);
    EXPECT_GT(player->transform().position().x, at.x);

    // InitGame centres and hides it.
    pelko::EventManager::Manager().Send(pelko::Evento::INITGAME);
    EXPECT_EQ(player->transform().position().x, 0.0f);
    EXPECT_FALSE(player->gameObject().activeSelf());
}

TEST_F(DropTest, LayersMoveAgainstThePlayerAndFramesFreezeWhenTheSpawnersStop) {
    engine::GameObject& layer = Object("Hills");
    layer.transform().localPosition = {1.0f, -2.0f, 0.0f};
    auto& paralax = Object("Paralax").AddComponent<pelko::Paralax>();
    // The player will move 2 to the right, and at 0.5 the layer goes 1 the other way, from 1.0 to
    // 0.0.
    paralax.objetos = {{&layer, 0.5f, 0.0f}};
    paralax.player = &player->gameObject();

    auto& butterfly = Object("Butterfly").AddComponent<engine::SpriteRenderer>();
    auto& frames = butterfly.gameObject().AddComponent<pelko::SimpleAnimation>();
    frames.animaciones = {Picture("a"), Picture("b"), Picture("c")};
    frames.renderer = &butterfly;
    butterfly.sprite = Picture("start");
    driver.Step(1, 0.25f);  // both go live

    player->transform().localPosition.x = 2.0f;
    // Puts the target where the player now stands, so that this step does not slide it away and
    // change the layer's shift.
    player->MoveTo(2.0f);
    driver.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(layer.transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(layer.transform().position().y, -2.0f);

    // One frame a second from going live: b, c, a, b, looked at half a second after each.
    std::vector<std::string> shown;
    // 0.25 s have passed since the frames went live, so the looks fall at 1.5, 2.5, 3.5 and 4.5 s,
    // midway between changes.
    driver.StepFor(1.25f, 0.25f);
    shown.push_back(butterfly.sprite.name);
    for (int second = 1; second < 4; ++second) {
        driver.StepFor(1.0f, 0.25f);
        shown.push_back(butterfly.sprite.name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"b", "c", "a", "b"}));
    pelko::EventManager::Manager().Send(pelko::Evento::STOP_SPAWNER);
    driver.StepFor(3.0f, 0.25f);
    EXPECT_EQ(butterfly.sprite.name, "b");
}

TEST_F(DropTest, TheMusicLoopsOnceStartedAndAnEffectCutsTheOneBefore) {
    // No engine step runs in this test; Render moves the sound on by the seconds it is given.
    headless::HeadlessAudioOutput output{engine().audio()};
    audio->musicAudioSource->clip = pelko::drop::MakeCataplofSound();  // 0.55 s
    audio->PlayMusic();
    EXPECT_TRUE(audio->musicAudioSource->loop) << "set before it starts";
    output.Render(0.3f);
    const long played = audio->musicAudioSource->timeSamples();
    EXPECT_GT(played, 0);
    audio->PlayMusic();
    // That makes 0.4 s in all, still short of the clip's 0.55, so the position has not wrapped and
    // a larger value means no restart.
    output.Render(0.1f);
    EXPECT_GT(audio->musicAudioSource->timeSamples(), played)
        << "a second call does not restart it";
    // More than two lengths of the clip, after which a sound without the loop would have ended.
    output.Render(1.5f);
    EXPECT_TRUE(audio->musicAudioSource->isPlaying()) << "it loops";
    audio->PlaySound(pelko::Sounds::EATING);
    EXPECT_EQ(audio->soundsAudioSource->clip, audio->eating);
    // Both effects share one source, so starting this one replaces the clip of the other.
    audio->PlaySound(pelko::Sounds::COUNT);
    EXPECT_EQ(audio->soundsAudioSource->clip, audio->count);
    EXPECT_TRUE(audio->soundsAudioSource->isPlaying());
    audio->StopSound();
    audio->StopMusic();
    EXPECT_FALSE(audio->musicAudioSource->isPlaying());
    EXPECT_FALSE(audio->soundsAudioSource->isPlaying());

    EXPECT_EQ(pelko::Drop_AudioManager::Manager(), audio);
    pelko::Drop_AudioManager::RemoveAll();
    // Checked without a step: Manager gives null as soon as RemoveAll returns.
    EXPECT_EQ(pelko::Drop_AudioManager::Manager(), nullptr);
}

}  // namespace
