// The catching game's whole scene, as the app builds it, run headless on a 540 x 960 screen
// with the shipped pictures and sounds, analytics on and a launch that may ask for a rating.
#pragma once

#include <string>

#include "backends/headless/headless_audio_output.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "drop_fixture.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "games/drop/count_down.h"
#include "games/drop/drop_field.h"
#include "games/drop/drop_game.h"
#include "games/drop/final_score.h"
#include "games/drop/player.h"
#include "games/drop/score_drop.h"
#include "games/drop/start_menu.h"
#include "games/drop/ui_control.h"
#include "scenes/drop/drop_scene.h"
#include "ui/move_ui_element.h"

namespace drop_testing {

// When the game's own events went by, in game time.
class FlowRecorder : public engine::Component {
  public:
    // Pairs each handler with the name it answers to; the subscription to the bus itself waits for
    // Awake.
    FlowRecorder() {
        Handles<&FlowRecorder::StartPlaying>("StartPlaying");
        Handles<&FlowRecorder::Dead>("Dead");
        Handles<&FlowRecorder::StartMenu>("StartMenu");
    }
    std::vector<float> playing;
    // The score carried by each DEAD in order of arrival, so the size is also the number of game
    // overs seen.
    std::vector<std::int32_t> deaths;
    int menus = 0;
    void StartPlaying() { playing.push_back(time().time()); }
    void Dead(std::int32_t score) { deaths.push_back(score); }
    void StartMenu() { ++menus; }

  protected:
    void Awake() override {
        auto& bus = pelko::EventManager::Manager();
        bus.Listen(this, pelko::Evento::START_PLAYING);
        bus.Listen(this, pelko::Evento::DEAD);
        bus.Listen(this, pelko::Evento::START_MENU);
    }
};

// Prepares services, texts and scenes in the constructor but loads nothing; a test calls Open
// first, and the pointers below stay null until then.
class DropSceneTest : public testing_support::HeadlessTest {
  protected:
    DropSceneTest() {
        services.device.dataPath = PELKO_RUNTIME_DATA_DIR;
        services.device.systemHeight = 960;
        driver.SetScreenSize(540, 960);
        // A fixed seed repeats the same random sequence on each run, so a scripted game meets the
        // same falls.
        engine().random().Reseed(7);
        pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
        auto& data = pelko::DataManager::Manager();
        data.SetInt(pelko::DataField::TIMES_APP_OPENED, 3);
        // Filled in before a scene is opened; the played game later compares its game over text
        // with AMAZING.
        pelko::LanguageTexts texts;
        texts.SCORE = "Best score";
        texts.POINTS = "Points";
        texts.DROP_HOW_TO_1 = "Catch the candies";
        texts.DROP_HOW_TO_2 = "Dodge the rocks";
        texts.AMAZING = "Amazing!";
        texts.GREAT_JOB = "Great job!";
        texts.UPGRADE_BEST_SCORE = "You beat your best score!";
        data.text = texts;
        pelko::RegisterDropScene(engine().scenes());
        // An empty scene is enough here: leaving the game over panel has to land somewhere, and
        // the tests only look at the active scene's name.
        engine().scenes().Register("AdsScene", [](engine::Scene&) {});
        // Sound advances by the same dt as the game, so clip positions read in a test follow game
        // time and not the wall clock.
        driver.OnStep([this](float dt) { output.Render(dt); });
    }

    // Opens the scene and waits for its start menu to come to rest.
    void Open() {
        // May be called again in one test. Each call takes fresh pointers from the newly loaded
        // scene and adds a new counter and recorder, so earlier points and deaths are not carried
        // over.
        engine().scenes().LoadSceneNow(pelko::kDropScene);
        counter = &Object("Counter").AddComponent<BusCounter>();
        flow = &Object("Flow").AddComponent<FlowRecorder>();
        driver.Step();
        game = engine().FindObjectOfType<pelko::Drop_Game>();
        ui = engine().FindObjectOfType<pelko::UIcontrol>();
        // A failed ASSERT only returns from Open, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_NE(game, nullptr);
        player = game->player;
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(StepUntil([this] { return Resting(ui->startMenu); }, 3.0f))
            << "the start menu slides in once the curtain has opened";
    }

    template <class Done>
    bool StepUntil(Done done, float seconds, float frame = 1.0f / 60.0f) {
        // Asks before each step, so a condition that already holds costs no frame. The limit is
        // game time: 3 seconds at 1/60 is about 180 steps, however long they really take. The last
        // return asks again, so success on the final step counts.
        for (float waited = 0.0f; waited < seconds && !done(); waited += frame) {
            driver.Step(1, frame);
        }
        return done();
    }

    // A panel at rest on screen, at the end its slide in leads to.
    static bool Resting(engine::Component* panel) {
        if (panel == nullptr || !panel->gameObject().activeInHierarchy()) {
            return false;
        }
        // The panel must carry both components, as neither pointer is checked before use. Standing
        // still is not enough: the position must also equal puntoFinal exactly, which rules out a
        // panel that stopped elsewhere.
        const auto* move = panel->gameObject().GetComponent<pelko::MoveUIelement>();
        const auto* rect = panel->gameObject().GetComponent<engine::ui::RectTransform>();
        return !move->isMoving && rect->anchoredPosition == move->puntoFinal;
    }

    // Needs an active button, because the tap goes to the middle of its screen rectangle as a real
    // touch and does not call the button directly.
    void Tap(const engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject().activeInHierarchy());
        driver.Tap(
            button->gameObject().GetComponent<engine::ui::RectTransform>()->ScreenRect().center());
        driver.Step(2);  // down, then up: the click
    }

    // Loses the three lives the way obstacles take them.
    void LoseEveryLife() {
        for (int i = 0; i < 3; ++i) {
            pelko::EventManager::Manager().Send(pelko::Evento::TAKE_LIFE);
        }
    }

    [[nodiscard]] std::vector<std::string> Pressed() const {
        std::vector<std::string> found;
        // Keeps the order of the presses and cuts the prefix off, so an event ending in
        // "ButtonPressed:X" comes back as "X". Other design events are skipped.
        const std::string prefix = "Interaction:GameDrop:ButtonPressed:";
        for (const auto& name : services.analytics.designEvents) {
            if (name.starts_with(prefix)) {
                found.push_back(name.substr(prefix.size()));
            }
        }
        return found;
    }

    // Where a finger goes for a world x on the 540 x 960 screen.
    static glm::vec2 ScreenAt(float worldX) {
        // Maps -limit to 0, 0 to 270 and limit to 540 pixels. The height is always 300, since only
        // the sideways position is worked out. The sizes are written in, so a test with another
        // screen size cannot use this.
        const float limit = pelko::drop::ScreenLimit(5.0f, 540, 960);
        return {(worldX + limit) / (2.0f * limit) * 540.0f, 300.0f};
    }

    // Built before the constructor body runs, so it already exists when the step callback that
    // renders into it is registered.
    headless::HeadlessAudioOutput output{engine().audio()};
    BusCounter* counter = nullptr;
    FlowRecorder* flow = nullptr;
    pelko::Drop_Game* game = nullptr;
    pelko::UIcontrol* ui = nullptr;
    pelko::Player* player = nullptr;
};

}  // namespace drop_testing
