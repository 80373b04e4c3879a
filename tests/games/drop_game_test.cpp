// The catching game's flow through its screens: the start menu, the countdown, play, the
// game-over panel with the best score, trying again, and the ways out.
#include <gmock/gmock.h>

#include <tuple>

#include "drop_scene_fixture.h"
#include "engine/ui/image.h"
#include "games/drop/spawneable.h"
#include "platform/services.h"
#include "ui/talking_utils.h"

namespace {

using drop_testing::DropSceneTest;
using pelko::DataField;
using pelko::DataManager;
using testing::Contains;
using testing::ElementsAre;

int Falling(engine::Engine& engine) {
    int count = 0;
    for (const auto& object : engine.scenes().active().objects()) {
        if (object->GetComponent<pelko::Spawneable>() != nullptr && !object->destroyPending()) {
            ++count;
        }
    }
    return count;
}

TEST_F(DropSceneTest, TheStartMenuShowsTheBestScoreAndReportsTheScene) {
    DataManager::Manager().SetInt(DataField::BEST_SCORE, 140);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(ui->startMenu->bestScore->text, "140");
    EXPECT_EQ(ui->startMenu->bestScoreText->text, "Best score");
    EXPECT_EQ(ui->startMenu->howToText2->text, "Dodge the rocks");
    EXPECT_THAT(services.analytics.designEvents, Contains("EnterScene:GameDrop"));
    EXPECT_FALSE(player->gameObject().activeSelf()) << "no player until a game starts";
    EXPECT_FALSE(ui->scoreDrop->gameObject().activeSelf());
    EXPECT_EQ(Falling(engine()), 0) << "nothing falls at the start menu";

    // Touches steer nobody until the game starts.
    driver.TouchDown(0, ScreenAt(2.0f));
    driver.Step(30);
    EXPECT_EQ(player->transform().position().x, 0.0f);
}

// Four pictures of 0.9 s: play starts 3.6 s after the start button, however uneven the
// frames; the score bar's back button stops the count and the next one starts from "3".
TEST_F(DropSceneTest, TheCountdownStartsPlayAfterFourPicturesAndBackResetsIt) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(ui->countDown->sprites.size(), 4u);
    const auto* image = ui->countDown->gameObject().GetComponent<engine::ui::Image>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first count" : "count after back");
        Tap(ui->startMenu->startButton);
        const float started = engine().clock().time();
        ASSERT_TRUE(ui->countDown->gameObject().activeSelf());
        EXPECT_EQ(image->sprite->name, "count_3");
        EXPECT_TRUE(game->isPlaying) << "the player can be steered during the count";
        EXPECT_TRUE(player->gameObject().activeSelf());
        if (round == 1) {
            break;
        }
        // Frames of 1/30 s and 1/90 s in turn.
        bool longFrame = true;
        while (flow->playing.empty() && engine().clock().time() - started < 5.0f) {
            driver.Step(1, longFrame ? 1.0f / 30.0f : 1.0f / 90.0f);
            longFrame = !longFrame;
        }
        ASSERT_EQ(flow->playing.size(), 1u);
        EXPECT_NEAR(flow->playing[0] - started, 3.6f, 1.0f / 30.0f);
        EXPECT_FALSE(ui->countDown->gameObject().activeSelf());

        // Play, then back from the score bar in the middle of the next count.
        ASSERT_TRUE(StepUntil([this] { return Resting(ui->scoreDrop); }, 1.0f));
        Tap(ui->scoreDrop->back);
        driver.Step();
        EXPECT_FALSE(game->isPlaying);
        ASSERT_TRUE(StepUntil([this] { return Resting(ui->startMenu); }, 2.0f));
        EXPECT_EQ(Falling(engine()), 0) << "back at the menu the field is cleared";
        Tap(ui->startMenu->startButton);
        driver.StepFor(1.5f);
        EXPECT_EQ(ui->countDown->number, 1);
        Tap(ui->scoreDrop->back);
        driver.Step();
        EXPECT_FALSE(ui->countDown->gameObject().activeSelf());
        EXPECT_FALSE(ui->countDown->isActive);
        EXPECT_EQ(ui->countDown->number, 0);
        ASSERT_TRUE(StepUntil([this] { return Resting(ui->startMenu); }, 2.0f));
    }
    EXPECT_THAT(Pressed(), ElementsAre("Start", "BackIngame", "Start", "BackIngame", "Start"));
}

// A countdown left without pictures (a missing sheet) does not hold the game: play starts as
// the start button is pressed.
TEST_F(DropSceneTest, ACountdownWithoutPicturesStartsPlayAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ui->countDown->sprites.clear();
    Tap(ui->startMenu->startButton);
    ASSERT_EQ(flow->playing.size(), 1u);
    EXPECT_FALSE(ui->countDown->gameObject().activeSelf());
    EXPECT_TRUE(game->isPlaying);
}

// The game-over panel's headline and the best score, after a first game on a fresh install
// and against a stored best.
TEST_F(DropSceneTest, TheGameOverPanelCheersOnlyANewBestScore) {
    for (const auto& [best, score, amazing] :
         {std::tuple{0, 0, false}, std::tuple{0, 10, true}, std::tuple{90, 90, false},
          std::tuple{90, 91, true}}) {
        SCOPED_TRACE(testing::Message() << "best " << best << ", score " << score);
        services.analytics.designEvents.clear();
        services.review.shown.clear();
        DataManager::Manager().SetInt(DataField::BEST_SCORE, best);
        ASSERT_NO_FATAL_FAILURE(Open());
        Tap(ui->startMenu->startButton);
        ASSERT_TRUE(StepUntil([this] { return !flow->playing.empty(); }, 4.0f));
        ui->scoreDrop->AddPoints(score);
        LoseEveryLife();
        LoseEveryLife();  // hits after the end change nothing
        ASSERT_EQ(flow->deaths, std::vector<std::int32_t>{score}) << "one DEAD";
        EXPECT_FALSE(game->isPlaying);
        EXPECT_TRUE(player->isDead);
        ASSERT_TRUE(StepUntil([this] { return Resting(ui->finalScore); }, 2.0f));
        EXPECT_FALSE(ui->scoreDrop->gameObject().activeSelf()) << "the score bar slid away";
        EXPECT_EQ(ui->finalScore->puntos->text, std::to_string(score));
        EXPECT_EQ(ui->finalScore->greatJobText->text, amazing ? "Amazing!" : "Great job!");
        EXPECT_EQ(ui->finalScore->finalScoreText->text,
                  amazing ? "You beat your best score!" : "Points");
        EXPECT_EQ(DataManager::Manager().GetInt(DataField::BEST_SCORE), amazing ? score : best);
        EXPECT_THAT(services.analytics.designEvents, Contains("GameCompleted:GameDrop"));
        EXPECT_THAT(services.analytics.designEvents, Contains("ReviewPopupShowed:GameDrop"));
    }
}

// Try again after objects froze: they vanish as the count starts and new ones come only after
// it; the player is itself again.
TEST_F(DropSceneTest, TryAgainClearsTheFrozenFieldAndFillsItAfterTheCount) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Tap(ui->startMenu->startButton);
    ASSERT_TRUE(StepUntil([this] { return !flow->playing.empty(); }, 4.0f));
    ASSERT_TRUE(StepUntil([this] { return Falling(engine()) >= 2; }, 5.0f));
    LoseEveryLife();
    ASSERT_TRUE(StepUntil([this] { return Resting(ui->finalScore); }, 2.0f));
    const int frozen = Falling(engine());
    ASSERT_GE(frozen, 1);
    Tap(ui->finalScore->tryAgain);
    driver.Step();
    EXPECT_EQ(Falling(engine()), 0);
    EXPECT_FALSE(player->isDead);
    driver.StepFor(3.4f);
    EXPECT_EQ(Falling(engine()), 0) << "nothing is released during the count";
    EXPECT_FALSE(Resting(ui->finalScore));
    EXPECT_TRUE(Resting(ui->scoreDrop));
    ASSERT_TRUE(StepUntil([this] { return Falling(engine()) > 0; }, 4.0f));
    EXPECT_EQ(flow->playing.size(), 2u);
    EXPECT_EQ(ui->scoreDrop->lives, 3);
    EXPECT_EQ(ui->scoreDrop->puntuacion, 0);
    EXPECT_THAT(Pressed(), ElementsAre("Start", "TryAgain"));
}

// The score bar's back button while it slides away after the last life does nothing, so the
// start menu never joins the game-over panel; the next game works.
TEST_F(DropSceneTest, BackDuringTheGameOverSlideIsIgnoredAndTheNextGameWorks) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Tap(ui->startMenu->startButton);
    ASSERT_TRUE(StepUntil([this] { return !flow->playing.empty(); }, 4.0f));
    ASSERT_TRUE(StepUntil([this] { return Resting(ui->scoreDrop); }, 1.0f));
    LoseEveryLife();
    driver.Step(2);
    Tap(ui->scoreDrop->back);
    driver.StepFor(1.0f);
    EXPECT_EQ(flow->menus, 1) << "only the opening's start menu";
    EXPECT_FALSE(ui->startMenu->gameObject().activeSelf());
    EXPECT_TRUE(Resting(ui->finalScore));

    Tap(ui->finalScore->tryAgain);
    ASSERT_TRUE(StepUntil([this] { return flow->playing.size() == 2; }, 4.0f));
    driver.TouchDown(0, ScreenAt(1.5f));
    driver.StepFor(1.0f);
    EXPECT_NEAR(player->transform().position().x, 1.5f, 0.01f) << "the player follows again";
    EXPECT_FALSE(player->isDead);

    // However the start menu comes back, the next game's player is well.
    driver.TouchUp(0, ScreenAt(1.5f));
    LoseEveryLife();
    pelko::EventManager::Manager().Send(pelko::Evento::INITGAME);
    EXPECT_FALSE(player->isDead);
    EXPECT_FALSE(player->gameObject().activeSelf());
    EXPECT_EQ(player->transform().position().x, 0.0f);
}

// The three ways out (the start menu's exit, the game-over panel's exit, the back key in the
// middle of play) close the curtain and go to the main scene through the ad transition; the
// back key stores no best score.
TEST_F(DropSceneTest, EveryWayOutClosesTheCurtainAndGoesBackToTheMainScene) {
    for (const char* way : {"menu exit", "replay exit", "back key"}) {
        SCOPED_TRACE(way);
        const std::string name = way;
        services.analytics.designEvents.clear();
        DataManager::Manager().SetInt(DataField::BEST_SCORE, 10);
        ASSERT_NO_FATAL_FAILURE(Open());
        if (name == "menu exit") {
            Tap(ui->startMenu->exitButton);
        } else {
            Tap(ui->startMenu->startButton);
            ASSERT_TRUE(StepUntil([this] { return !flow->playing.empty(); }, 4.0f));
            ui->scoreDrop->AddPoints(50);
            if (name == "replay exit") {
                LoseEveryLife();
                ASSERT_TRUE(StepUntil([this] { return Resting(ui->finalScore); }, 2.0f));
                Tap(ui->finalScore->exit);
            } else {
                driver.PressBack();
            }
        }
        driver.Step();
        EXPECT_TRUE(game->cortinilla->activeSelf());
        ASSERT_TRUE(
            StepUntil([this] { return engine().scenes().activeName() == "AdsScene"; }, 2.0f));
        EXPECT_EQ(DataManager::Manager().nextScene, "TalkingScene");
        EXPECT_EQ(DataManager::Manager().GetInt(DataField::BEST_SCORE),
                  name == "replay exit" ? 50 : 10);
        if (name != "back key") {
            EXPECT_EQ(Pressed().back(), name == "menu exit" ? "Exit" : "ExitFromReplay");
        } else {
            EXPECT_THAT(services.analytics.designEvents,
                        testing::Not(Contains("GameCompleted:GameDrop")));
        }
    }
}

// The room below the app (here the system's own space under a 960-pixel screen on a display
// 1,040 high) raises the field and reserves the panels' space once, however often the start
// menu comes back.
TEST_F(DropSceneTest, TheRoomBelowTheAppIsKeptOnceHoweverOftenTheMenuReturns) {
    services.device.systemHeight = 1040;
    ASSERT_NO_FATAL_FAILURE(Open());
    const float lifted = pelko::TalkingUtils::Manager().DistanceFromPixelsToScene(engine(), 80.0f);
    EXPECT_NEAR(player->transform().position().y, -3.35f + lifted, 1e-4f);
    const float room = ui->adsSpace->sizeDelta.y;
    EXPECT_NEAR(room, pelko::TalkingUtils::Manager().DistanceFromPixelsToUi(*ui->canvas, 80.0f),
                1e-3f);
    for (int i = 0; i < 3; ++i) {
        Tap(ui->startMenu->startButton);
        driver.StepFor(1.0f);
        Tap(ui->scoreDrop->back);
        ASSERT_TRUE(StepUntil([this] { return Resting(ui->startMenu); }, 2.0f));
    }
    EXPECT_EQ(ui->adsSpace->sizeDelta.y, room);
    EXPECT_NEAR(player->transform().position().y, -3.35f + lifted, 1e-4f);
    EXPECT_NEAR(ui->panelsArea->ScreenRect().min.y, 80.0f, 0.01f) << "the panels sit above it";
}

}  // namespace
