// The interface as the real renderer draws it (SDL's offscreen driver, Mesa's llvmpipe):
// rotated and scaled elements land where they appear, texts sit at the top or the bottom of
// their boxes, and a landscape window shows the portrait play area between bars.
#include <SDL.h>
#include <gmock/gmock.h>
#include <stdlib.h>

#include <glm/gtc/quaternion.hpp>

#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/play_area.h"
#include "backends/sdl/sdl_window.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/headless_test.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr engine::Color kSky{0.0f, 0.0f, 1.0f, 1.0f};

class DrawnUiTest : public testing_support::HeadlessTest {
  protected:
    DrawnUiTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // One canvas unit is one pixel of the 400 x 400 screen.
        auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
        canvas.referenceResolution = {400.0f, 400.0f};
        driver.SetScreenSize(400, 400);
    }
    ~DrawnUiTest() override { unsetenv("SDL_VIDEODRIVER"); }
    engine::ui::RectTransform& Element(const char* name, glm::vec2 size) {
        auto& rect =
            engine().CreateObject(name, &canvasObject).AddComponent<engine::ui::RectTransform>();
        rect.sizeDelta = size;
        return rect;
    }
    // Draws the interface and reads it back as one colour per pixel, rows from the bottom.
    std::vector<std::uint8_t> Drawn(desktop::GlRenderer& renderer) {
        driver.Step();
        renderer.Draw(engine::ui::BuildRenderList(engine(), kSky), 400, 400);
        return renderer.ReadPixels(0, 0, 400, 400);
    }
    static bool Red(const std::vector<std::uint8_t>& rgb, int x, int y) {
        const auto at = static_cast<std::size_t>((y * 400 + x) * 3);
        return rgb[at] > 200 && rgb[at + 2] < 50;
    }

    engine::GameObject& canvasObject = Object("Canvas");
};

TEST_F(DrawnUiTest, ARotatedScaledElementIsDrawnWhereItAppears) {
    desktop::SdlWindow window({"test", 400, 400, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont);
    auto& bar = Element("Bar", {100.0f, 50.0f});  // at the centre, turned upright, 1.5 times
    bar.gameObject().transform().localRotation =
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    bar.gameObject().transform().localScale = {1.5f, 1.5f, 1.0f};
    bar.gameObject().AddComponent<engine::ui::Image>().color = {1.0f, 0.0f, 0.0f, 1.0f};
    const auto rgb = Drawn(renderer);
    // Drawn over x 162.5..237.5, y 125..275.
    EXPECT_TRUE(Red(rgb, 200, 200));
    EXPECT_TRUE(Red(rgb, 200, 265)) << "above the upright rectangle";
    EXPECT_TRUE(Red(rgb, 170, 130));
    EXPECT_FALSE(Red(rgb, 245, 200)) << "in the upright rectangle only";
    EXPECT_FALSE(Red(rgb, 200, 280));
}

TEST_F(DrawnUiTest, TextsSitAtTheTopMiddleOrBottomOfTheirBoxes) {
    desktop::SdlWindow window({"test", 400, 400, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont);
    auto& box = Element("Box", {300.0f, 300.0f});  // y 50..350
    auto& text = box.gameObject().AddComponent<engine::ui::Text>();
    text.text = "Hello";
    text.fontSize = 40.0f;
    text.color = {1.0f, 0.0f, 0.0f, 1.0f};
    // Rows of the box with ink, per alignment: the top 70, the middle 70, the bottom 70.
    struct Case {
        engine::VerticalAlignment alignment;
        int inkedBand;  // 0 top, 1 middle, 2 bottom
    };
    for (const Case& c :
         {Case{engine::VerticalAlignment::Top, 0}, Case{engine::VerticalAlignment::Middle, 1},
          Case{engine::VerticalAlignment::Bottom, 2}}) {
        text.verticalAlignment = c.alignment;
        const auto rgb = Drawn(renderer);
        const int bands[3][2] = {{280, 350}, {165, 235}, {50, 120}};
        for (int band = 0; band < 3; ++band) {
            int inked = 0;
            for (int y = bands[band][0]; y < bands[band][1]; ++y) {
                for (int x = 50; x < 350; ++x) {
                    inked += Red(rgb, x, y) ? 1 : 0;
                }
            }
            if (band == c.inkedBand) {
                EXPECT_GT(inked, 100) << "band " << band << " of case " << c.inkedBand;
            } else {
                EXPECT_EQ(inked, 0) << "band " << band << " of case " << c.inkedBand;
            }
        }
    }
}

TEST(PortraitPlayArea, WideFramesGetACentredPortraitAreaAndNarrowOnesAllOfIt) {
    struct Case {
        int width, height;
        desktop::PlayArea area;
    };
    for (const Case& c : {Case{540, 960, {0, 0, 540, 960}}, Case{1080, 2400, {0, 0, 1080, 2400}},
                          Case{960, 540, {328, 0, 304, 540}}, Case{1000, 1000, {218, 0, 563, 1000}},
                          Case{0, 0, {0, 0, 1, 1}}}) {
        EXPECT_EQ(desktop::PortraitPlayArea(c.width, c.height), c.area)
            << c.width << "x" << c.height;
    }
}

TEST_F(DrawnUiTest, ALandscapeWindowShowsThePlayAreaBetweenBarsAndIgnoresTouchesOnThem) {
    desktop::SdlWindow window({"test", 480, 270, true});
    ASSERT_TRUE(window.open());
    const desktop::PlayArea area = window.playArea();
    ASSERT_EQ(area, (desktop::PlayArea{164, 0, 152, 270}));
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    };
    engine::FrameInput frame;
    window.PollEvents(frame);  // whatever the window said on opening
    frame = {};
    mouse(SDL_MOUSEBUTTONDOWN, 20, 135);  // on the left bar: goes nowhere, nor do its moves
    mouse(SDL_MOUSEMOTION, 200, 135);
    mouse(SDL_MOUSEBUTTONUP, 200, 135);
    mouse(SDL_MOUSEBUTTONDOWN, 240, 70);  // in the play area, 200 rows from its bottom
    mouse(SDL_MOUSEMOTION, 470, 70);      // dragged onto the right bar: still followed
    ASSERT_TRUE(window.PollEvents(frame));
    EXPECT_EQ(frame.screenWidth, 152);
    EXPECT_EQ(frame.screenHeight, 270);
    ASSERT_EQ(frame.pointers.size(), 2u);
    EXPECT_EQ(frame.pointers[0].action, engine::PointerAction::Down);
    EXPECT_EQ(frame.pointers[0].position, glm::vec2(76.0f, 200.0f));
    EXPECT_EQ(frame.pointers[1].position, glm::vec2(306.0f, 200.0f));

    desktop::GlRenderer renderer(kFont);
    engine::RenderList list;
    list.clear = {0.0f, 1.0f, 0.0f, 1.0f};
    engine::QuadItem corner;  // the play area's bottom-left corner
    corner.max = {10.0f, 10.0f};
    corner.color = {1.0f, 0.0f, 0.0f, 1.0f};
    list.items.emplace_back(corner);
    renderer.Draw(list, area, 480, 270);
    const auto rgb = renderer.ReadPixels(0, 0, 480, 270);
    auto colour = [&](int x, int y) {
        const auto at = static_cast<std::size_t>((y * 480 + x) * 3);
        return std::array<int, 3>{rgb[at], rgb[at + 1], rgb[at + 2]};
    };
    EXPECT_EQ(colour(164, 0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(colour(173, 9), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(colour(163, 0), (std::array<int, 3>{0, 255, 0})) << "the bars take the clear colour";
    EXPECT_EQ(colour(10, 135), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(colour(470, 260), (std::array<int, 3>{0, 255, 0}));

    // Turned to portrait, the whole window is play area from the next frame on.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 270, 480);
    frame = {};
    window.PollEvents(frame);
    EXPECT_EQ(window.playArea(), (desktop::PlayArea{0, 0, 270, 480}));
    EXPECT_EQ(frame.screenWidth, 270);
    EXPECT_EQ(frame.screenHeight, 480);
}

}  // namespace
