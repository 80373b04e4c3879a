/*
 * Builds a demo scene inside a registered callback, after which the clock and the user's input
 * drive it. The callback creates the ball and the widgets on one canvas and gives the controller
 * pointers to the ball, the counter text and the dial image. The controller's Update then turns
 * the ball and fills the dial, while Tapped rewrites the counter. The slider, button and toggle
 * callbacks hold references to components, so those components must outlive any call to them.
 */
#include "scenes/toolkit/toolkit_demo.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "platform/device.h"
#include "platform/services.h"

namespace pelko::demo {
namespace {

// Both anchors share one point, so size is the real size whatever the parent measures. The pivot
// keeps its default; a caller that wants to place by an edge sets it afterwards, as the strip's
// content and cells do.
engine::ui::RectTransform& Element(engine::Scene& scene, const std::string& name,
                                   engine::GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                                   glm::vec2 position = {0.0f, 0.0f}) {
    auto& rect = scene.CreateObject(name, &parent).AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

engine::ui::Text& Label(engine::GameObject& object, std::string text, float size,
                        engine::Color color) {
    auto& label = object.AddComponent<engine::ui::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    return label;
}

}  // namespace

// The count is kept in taps and the text is rebuilt from it, so taps still add up when there is no
// counter to show them.
void ToolkitDemoController::Tapped() {
    ++taps;
    if (counter != nullptr) {
        counter->text = "Taps: " + std::to_string(taps) + "  ·  Toques: " + std::to_string(taps);
    }
}

void ToolkitDemoController::Update() {
    // A diagnostic label over everything: the frame's duration.
    const float height = static_cast<float>(input().screenHeight());
    // Uses the unscaled time, so a change of time scale does not alter the reading. It is rounded
    // to the nearest millisecond: 0.0167 s shows as "17 ms".
    engine::ui::Label(
        engine(), {8.0f, height - 40.0f}, {400.0f, height - 8.0f},
        std::to_string(static_cast<int>(std::lround(time().unscaledDeltaTime() * 1000.0f))) + " ms",
        20.0f, {0.3f, 0.3f, 0.3f, 1.0f});
    // The angle comes from the total time, not from a sum of frame steps, so the speed does not
    // depend on the frame rate: at 0.8 radians a second a turn takes about 7.9 s. The rightmost
    // rotation applies first, so the ball is tilted by 0.35 and then spun about the vertical axis.
    if (ball != nullptr) {
        ball->transform().localRotation =
            glm::angleAxis(time().time() * 0.8f, glm::vec3(0.0f, 1.0f, 0.0f)) *
            glm::angleAxis(0.35f, glm::vec3(1.0f, 0.0f, 0.0f));
    }
    if (dial != nullptr) {
        // A quarter turn per second fills the dial in 4 s, and fmod starts it again from empty: at
        // 5 s, 1.25 becomes 0.25.
        const float turn = std::fmod(time().time() * 0.25f, 1.0f);
        dial->SetFillAmount(turn);
    }
}

void RegisterToolkitDemo(engine::SceneManager& scenes) {
    scenes.Register(kToolkitDemoScene, [](engine::Scene& scene) {
        auto& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<engine::ui::Canvas>();
        canvasObject.AddComponent<engine::ui::EventSystem>();
        auto& controller = canvasObject.AddComponent<ToolkitDemoController>();

        // The 3D part: a camera and a lit, turning ball behind the interface.
        auto& cameraObject = scene.CreateObject("Main Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.background = {0.80f, 0.91f, 0.98f, 1.0f};
        cameraObject.transform().localPosition = {0.0f, 0.0f, 6.0f};
        auto& ball = scene.CreateObject("Ball");
        ball.transform().localPosition = {-0.45f, 0.55f, 0.0f};
        auto& ballRenderer = ball.AddComponent<engine::MeshRenderer>();
        ballRenderer.mesh = engine::MakeSphere(0.42f);
        ballRenderer.material.color = {0.55f, 0.78f, 0.45f, 1.0f};
        ballRenderer.material.SetTexture("_MainTex", "Collection/icons/counting.png");
        controller.ball = &ball;

        // Anchored to the top centre of the canvas, so the negative y moves it down from the edge.
        auto& title = Element(scene, "Title", canvasObject, {0.5f, 1.0f}, {1000, 160}, {0, -220});
        Label(title.gameObject(), "Hello! I'm Pelko", 96, {0.15f, 0.25f, 0.45f, 1.0f});
        auto& subtitle =
            Element(scene, "Subtitle", canvasObject, {0.5f, 1.0f}, {1000, 120}, {0, -360});
        Label(subtitle.gameObject(), "¡Hola! Soy Pelko, ¿jugamos?", 64,
              {0.35f, 0.30f, 0.55f, 1.0f});

        // The dial is a child of this disc and shares its centre, so moving the disc moves both.
        // At 205 inside 240 the dial leaves a rim of 17.5 all round.
        auto& dialBack =
            Element(scene, "DialBack", canvasObject, {0.5f, 0.5f}, {240, 240}, {260, 300});
        auto& dialBackImage = dialBack.gameObject().AddComponent<engine::ui::Image>();
        dialBackImage.color = {1.0f, 1.0f, 1.0f, 0.7f};
        dialBackImage.round = true;
        dialBackImage.raycastTarget = false;
        auto& dial = Element(scene, "Dial", dialBack.gameObject(), {0.5f, 0.5f}, {205, 205});
        auto& dialImage = dial.gameObject().AddComponent<engine::ui::Image>();
        dialImage.color = {0.98f, 0.66f, 0.25f, 1.0f};
        dialImage.radialFill = true;
        dialImage.round = true;
        dialImage.raycastTarget = false;

        auto& button =
            Element(scene, "TapButton", canvasObject, {0.5f, 0.5f}, {800, 200}, {0, -40});
        auto& buttonImage = button.gameObject().AddComponent<engine::ui::Image>();
        buttonImage.color = {0.36f, 0.72f, 0.42f, 1.0f};
        auto& buttonComponent = button.gameObject().AddComponent<engine::ui::Button>();
        auto& buttonLabel = Element(scene, "Label", button.gameObject(), {0.5f, 0.5f}, {780, 180});
        Label(buttonLabel.gameObject(), "Tap me! ¡Tócame!", 64, {1.0f, 1.0f, 1.0f, 1.0f});

        auto& counter =
            Element(scene, "Counter", canvasObject, {0.5f, 0.5f}, {1000, 120}, {0, -210});
        // This text stays until the first tap, so it must keep the same wording as the one Tapped
        // builds.
        controller.counter =
            &Label(counter.gameObject(), "Taps: 0  ·  Toques: 0", 56, {0.2f, 0.2f, 0.25f, 1.0f});
        controller.dial = &dialImage;

        // A slider that sets the dial's colour from orange to pink.
        auto& slider = Element(scene, "Slider", canvasObject, {0.5f, 0.5f}, {800, 60}, {0, -340});
        // The track stays a raycast target, unlike the fill and the handle, so presses land on the
        // object that carries the Slider.
        auto& track = slider.gameObject().AddComponent<engine::ui::Image>();
        track.color = {1.0f, 1.0f, 1.0f, 0.8f};
        auto& sliderComponent = slider.gameObject().AddComponent<engine::ui::Slider>();
        auto& fill = Element(scene, "Fill", slider.gameObject(), {0.0f, 0.0f}, {0, 0});
        fill.gameObject().AddComponent<engine::ui::Image>().color = {0.98f, 0.66f, 0.25f, 1.0f};
        fill.gameObject().GetComponent<engine::ui::Image>()->raycastTarget = false;
        auto& handle = Element(scene, "Handle", slider.gameObject(), {0.0f, 0.5f}, {90, 90});
        auto& handleImage = handle.gameObject().AddComponent<engine::ui::Image>();
        handleImage.color = {0.15f, 0.25f, 0.45f, 1.0f};
        handleImage.round = true;
        handleImage.raycastTarget = false;
        sliderComponent.fillRect = &fill;
        sliderComponent.handleRect = &handle;
        // Set before the listener is added, so this first value does not recolour the dial, which
        // keeps the orange given above until the slider next reports a value.
        sliderComponent.SetValue(0.3f);
        // Red stays fixed while green falls and blue rises with the value: 0 gives the dial's own
        // orange (0.66, 0.25), 0.5 gives 0.51 and 0.475, and 1 gives the pink end at 0.36 and
        // 0.70.
        sliderComponent.AddListener([&dialImage](float value) {
            dialImage.color = {0.98f, 0.66f - 0.3f * value, 0.25f + 0.45f * value, 1.0f};
        });

        // A row of the promoted apps' icons that scrolls sideways.
        auto& strip = Element(scene, "Strip", canvasObject, {0.5f, 0.5f}, {1000, 180}, {0, -520});
        auto& stripImage = strip.gameObject().AddComponent<engine::ui::Image>();
        stripImage.color = {1.0f, 1.0f, 1.0f, 0.5f};
        strip.gameObject().AddComponent<engine::ui::Mask>();
        auto& scroll = strip.gameObject().AddComponent<engine::ui::ScrollRect>();
        // The width is one step of 200 per icon plus the left margin of 20, 1220 in all, against
        // 1000 for the strip, which leaves 220 to scroll. A change in the number of icons must
        // change this 6 and the loop's together.
        auto& content =
            Element(scene, "Content", strip.gameObject(), {0.0f, 0.5f}, {6 * 200 + 20, 180});
        // With the pivot on the left edge, the row starts flush with the strip's left side and its
        // extra width runs off to the right.
        content.pivot = {0.0f, 0.5f};
        scroll.content = &content;
        const char* icons[] = {"paint", "puzzles", "stories", "counting", "drums", "ocean"};
        for (int i = 0; i < 6; ++i) {
            // Cells are 160 wide every 200, so the gaps are 40. The first starts at 20 and the
            // last, at 1020, ends at 1180, inside the content's 1220.
            auto& cell =
                Element(scene, std::string("Icon_") + icons[i], content.gameObject(), {0.0f, 0.5f},
                        {160, 160}, {static_cast<float>(20 + i * 200), 0.0f});
            cell.pivot = {0.0f, 0.5f};
            auto& picture = cell.gameObject().AddComponent<engine::ui::Image>();
            picture.sprite =
                engine::ui::Sprite{icons[i], std::string("Collection/icons/") + icons[i] + ".png"};
        }

        // Three toggles drawn from the sprite sheet: a tap swaps "_off" and "_on".
        const auto sheet = engine::ui::SpriteSheet::Load(platform::DeviceInfo().streamingDataPath(),
                                                         "Sprite/normal_sprite");
        // The sheet is tested in the loop condition, so if it does not load the scene simply has
        // no toggles and the rest still works.
        for (int i = 0; i < 3 && sheet; ++i) {
            // Subtracting 1 from the index centres the row: the three toggles stand at x = -260, 0
            // and 260.
            auto& toggle =
                Element(scene, "Toggle" + std::to_string(i + 1), canvasObject, {0.5f, 0.0f},
                        {200, 200}, {static_cast<float>(i - 1) * 260.0f, 200.0f});
            auto& toggleImage = toggle.gameObject().AddComponent<engine::ui::Image>();
            const std::string name = "button_" + std::to_string(i + 1);
            toggleImage.sprite = sheet->Find(name + "_off");
            auto& toggleButton = toggle.gameObject().AddComponent<engine::ui::Button>();
            // A white tint, so that the swap of sprites is what shows the tap.
            toggleButton.pressedTint = {1.0f, 1.0f, 1.0f, 1.0f};
            // The callback keeps its own copies of sheet and name, since both locals are gone by
            // the time of a tap; the image is held by reference.
            toggleButton.onClick.push_back([&toggleImage, sheet, name] {
                // The sprite's name is the toggle's only state, with no separate flag.
                // "button_1_on" goes to "button_1_off"; any other name, or no sprite, counts as
                // off and goes to "button_1_on".
                const bool on = toggleImage.sprite && toggleImage.sprite->name == name + "_on";
                toggleImage.sprite = sheet->Find(name + (on ? "_off" : "_on"));
            });
        }
        buttonComponent.onClick.push_back([&controller] { controller.Tapped(); });
    });
}

}  // namespace pelko::demo
