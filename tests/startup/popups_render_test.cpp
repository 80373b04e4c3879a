// The start-up pop-ups (the update and the no-connection pop-ups) and the rating dialog drawn
// by the real renderer under SDL's offscreen driver, in English and Spanish, at a phone's
// portrait size, a tall phone and a landscape window's play area: each card lies whole inside
// the screen, its texts and buttons inside it, and its sky band is drawn. Set
// PELKO_SCREENSHOT_DIR to keep the frames as PNG files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <string>
#include <tuple>

#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/play_area.h"
#include "backends/sdl/sdl_window.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/scene_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "pelko_build_info.h"
#include "review/rating_dialog.h"
#include "scenes/ads/ads_scene.h"
#include "scenes/splash/splash_scene.h"
#include "startup/splash.h"
#include "support/headless_test.h"

namespace {

using pelko::DataField;
using pelko::DataManager;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class PopupsRenderTest : public testing_support::HeadlessTest {
  protected:
    PopupsRenderTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        services.device.dataPath = PELKO_SOURCE_DATA_FOLDER;
        services.device.version = "2.1.3";
        auto& scenes = engine().scenes();
        pelko::RegisterSplashScene(scenes);
        pelko::RegisterAdsScene(scenes);
        scenes.Register("TalkingScene", [](engine::Scene&) {});
        scenes.Register("Away", [](engine::Scene&) {});
    }
    ~PopupsRenderTest() override { unsetenv("SDL_VIDEODRIVER"); }

    // A later start of the app, online with an optional update waiting or offline.
    void LaunchSplash(bool online) {
        engine().scenes().LoadSceneNow("Away");
        pelko::ResetProcessObjects();
        DataManager& data = DataManager::Manager();
        data.SetBool(DataField::NOT_FIRST_TIME, true);
        data.SetInt(DataField::LAST_VERSION_SHOWED, 0);
        if (online) {
            pelko::ModelConfig config;
            config.versionPopUp.minVersion = "2.1.4";
            config.versionPopUp.urlStore = "https://store.example/pelko";
            config.versionPopUp.textDialog = {
                "A new version of Pelko Playroom is ready, with new surprises to discover!",
                "¡Hay una nueva versión de Pelko Playroom con nuevas sorpresas por descubrir!"};
            config.versionPopUp.buttonAccept = {"Update", "Actualizar"};
            config.versionPopUp.buttonCancel = {"Later", "Más tarde"};
            data.config = config;
        }
        ASSERT_TRUE(engine().scenes().LoadSceneNow(pelko::kSplashScene));
        driver.StepFor(1.0f);  // the pop-up has slid in
        const auto* splash = engine().FindObjectOfType<pelko::Splash>();
        ASSERT_NE(splash, nullptr);
        ASSERT_EQ(splash->state(),
                  online ? pelko::SplashState::UpdateOptional : pelko::SplashState::NoConnection);
    }

    // The rating dialog over an empty scene, with the texts the app gives it.
    pelko::review::RatingDialog& OpenRating() {
        engine().scenes().LoadSceneNow("Away");
        const pelko::LanguageTexts& t = DataManager::Manager().GetText();
        auto& dialog = pelko::review::RatingDialog::Open(
            engine(),
            {t.RATING_TITLE, t.RATING_MESSAGE, t.RATING_LOW_MESSAGE, t.RATING_HIGH_MESSAGE,
             t.RATING_POSTPONE_BUTTON, t.RATING_REFUSE_BUTTON, t.RATING_RATE_BUTTON,
             t.RATING_CANCEL_BUTTON, t.RATING_FEEDBACK_BUTTON},
            [](platform::RatingAnswer) {});
        driver.Step();
        return dialog;
    }

    // Draws the frame, the scene in its play area; RGB rows from the bottom up.
    std::vector<std::uint8_t> Draw(desktop::GlRenderer& renderer, desktop::PlayArea area, int width,
                                   int height, const std::string& name) {
        driver.Step();
        engine::RenderList list = engine::ui::BuildRenderList(engine(), {0, 0, 0, 1});
        renderer.Draw(list, area, width, height);
        if (const char* folder = getenv("PELKO_SCREENSHOT_DIR")) {
            renderer.SaveScreenshot(std::string(folder) + "/popup-" + name + ".png", width, height);
        }
        return renderer.ReadPixels(0, 0, width, height);
    }

    // The rectangle as drawn, with the scales that fit a card to the screen.
    static engine::ui::Rect ScreenRect(const engine::GameObject& object) {
        const auto* rect = object.GetComponent<engine::ui::RectTransform>();
        const engine::ui::Rect laid = rect->ScreenRect();
        const glm::mat3 matrix = rect->ScreenMatrix();
        const glm::vec3 a = matrix * glm::vec3(laid.min, 1.0f);
        const glm::vec3 b = matrix * glm::vec3(laid.max, 1.0f);
        return {glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b))};
    }
    static bool Inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer) {
        constexpr float kSlack = 0.5f;
        return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
               inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
    }

    // The card lies inside the screen, every shown child inside the card and every button's
    // label inside its button; the band at the top is the sky blue of the pictures.
    void ExpectCard(const engine::GameObject& card, const std::vector<std::uint8_t>& rgb,
                    desktop::PlayArea area, int width, const std::string& name) {
        const engine::ui::Rect screen{{0.0f, 0.0f},
                                      {static_cast<float>(engine().input().screenWidth()),
                                       static_cast<float>(engine().input().screenHeight())}};
        const engine::ui::Rect rect = ScreenRect(card);
        EXPECT_TRUE(Inside(rect, screen)) << name << ": the card lies whole inside the screen";
        for (const engine::GameObject* child : card.children()) {
            if (!child->activeSelf()) {
                continue;
            }
            EXPECT_TRUE(Inside(ScreenRect(*child), rect)) << name << ": " << child->name();
            for (const engine::GameObject* row : child->children()) {
                if (row->activeSelf() && row->GetComponent<engine::ui::RectTransform>()) {
                    EXPECT_TRUE(Inside(ScreenRect(*row), rect))
                        << name << ": " << child->name() << "/" << row->name();
                }
            }
            if (const engine::GameObject* label = child->FindChild("Label")) {
                EXPECT_TRUE(Inside(ScreenRect(*label), ScreenRect(*child)))
                    << name << ": the label of " << child->name();
            }
        }
        // Inside the band's left end, below its corner and left of the title: sky (#A8D4FA).
        const int x = area.x + static_cast<int>(rect.min.x + rect.size().x * 0.067f);
        const int y = static_cast<int>(rect.max.y - rect.size().y * 0.167f);
        const auto at = static_cast<std::size_t>((y * width + x) * 3);
        ASSERT_LT(at + 2, rgb.size()) << name;
        EXPECT_NEAR(rgb[at], 0xA8, 12) << name << ": the sky band";
        EXPECT_NEAR(rgb[at + 1], 0xD4, 12) << name;
        EXPECT_NEAR(rgb[at + 2], 0xFA, 12) << name;
    }
};

TEST_F(PopupsRenderTest, EveryPopUpLiesWholeInsideTheScreenInBothLanguagesAtEverySize) {
    for (const auto language :
         {platform::SystemLanguage::English, platform::SystemLanguage::Spanish}) {
        services.device.language = language;
        const std::string lang = language == platform::SystemLanguage::English ? "en" : "es";
        for (const auto& [width, height, size] :
             {std::tuple{540, 960, "portrait"}, std::tuple{540, 1170, "tall"},
              std::tuple{1280, 720, "landscape"}}) {
            const std::string name = lang + "-" + size;
            SCOPED_TRACE(name);
            desktop::SdlWindow window({"test", width, height, true});
            ASSERT_TRUE(window.open());
            desktop::GlRenderer renderer(kFont, PELKO_DATA_FOLDER);
            ASSERT_TRUE(renderer.ready());
            const desktop::PlayArea area = desktop::PortraitPlayArea(width, height);
            driver.SetScreenSize(area.width, area.height);

            for (const bool online : {true, false}) {
                ASSERT_NO_FATAL_FAILURE(LaunchSplash(online));
                const std::string shot = (online ? "update-" : "no-connection-") + name;
                const auto rgb = Draw(renderer, area, width, height, shot);
                const engine::GameObject* panel = engine().Find("VersionAndNoConnection");
                ASSERT_NE(panel, nullptr);
                ExpectCard(*panel, rgb, area, width, shot);
            }

            auto& dialog = OpenRating();
            auto rgb = Draw(renderer, area, width, height, "rating-" + name);
            const engine::GameObject* panel = dialog.gameObject().FindChild("Panel");
            ASSERT_NE(panel, nullptr);
            ExpectCard(*panel, rgb, area, width, "rating " + name);
            dialog.ChooseStars(2);
            rgb = Draw(renderer, area, width, height, "rating-low-" + name);
            ExpectCard(*panel, rgb, area, width, "rating low " + name);
            dialog.Cancel();
            driver.Step();
        }
    }
}

}  // namespace
