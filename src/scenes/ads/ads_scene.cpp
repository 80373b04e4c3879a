/*
 * Builds the waiting scene shown between two others. RegisterAdsScene hands the scene manager a
 * builder that makes a canvas, a plain background under it, a spinner under that, and a separate
 * object whose AdsTransition leads on to the next scene. The spinner is three stacked discs, of
 * which only the middle one is animated.
 */
#include "scenes/ads/ads_scene.h"

#include "ads/ads_transition.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "ui/loading.h"

namespace pelko {
namespace {

constexpr engine::Color kCalmBackground{0.85f, 0.91f, 0.98f, 1.0f};
constexpr engine::Color kSpinnerTrack{1.0f, 1.0f, 1.0f, 0.55f};
constexpr engine::Color kSpinnerArc{0.45f, 0.58f, 0.86f, 1.0f};

engine::GameObject& FullScreen(engine::Scene& scene, engine::GameObject& canvas) {
    auto& object = scene.CreateObject("Background", &canvas);
    object.AddComponent<engine::ui::RectTransform>().Stretch();
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = kCalmBackground;
    return object;
}

// The waiting spinner: a round track with an arc that fills once a second.
void AddSpinner(engine::Scene& scene, engine::GameObject& parent) {
    auto& track = scene.CreateObject("Spinner", &parent);
    auto& trackRect = track.AddComponent<engine::ui::RectTransform>();
    trackRect.sizeDelta = {220.0f, 220.0f};
    auto& trackImage = track.AddComponent<engine::ui::Image>();
    trackImage.color = kSpinnerTrack;
    trackImage.round = true;
    // The spinner is decoration, so none of its three discs takes touches.
    trackImage.raycastTarget = false;
    auto& arcObject = scene.CreateObject("Arc", &track);
    arcObject.AddComponent<engine::ui::RectTransform>().sizeDelta = {180.0f, 180.0f};
    auto& arc = arcObject.AddComponent<engine::ui::Image>();
    arc.color = kSpinnerArc;
    arc.round = true;
    arc.radialFill = true;
    arc.raycastTarget = false;
    // The arc fills as a solid sector, so this disc in the background's own colour covers its
    // middle and makes it look like a ring. The band left is (180 - 130) / 2 = 25 units wide, with
    // (220 - 180) / 2 = 20 units of track outside it.
    auto& hole = scene.CreateObject("Hole", &track);
    hole.AddComponent<engine::ui::RectTransform>().sizeDelta = {130.0f, 130.0f};
    auto& holeImage = hole.AddComponent<engine::ui::Image>();
    holeImage.color = kCalmBackground;
    holeImage.round = true;
    holeImage.raycastTarget = false;
    auto& spinner = arcObject.AddComponent<Loading>();
    // Loading works on the image it is given, so the arc is set before Play.
    spinner.image = &arc;
    spinner.Play();
}

}  // namespace

void RegisterAdsScene(engine::SceneManager& scenes) {
    scenes.Register(kAdsScene, [](engine::Scene& scene) {
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        // Touches for a full-screen ad shown over this scene.
        canvas.AddComponent<engine::ui::EventSystem>();
        auto& background = FullScreen(scene, canvas);
        AddSpinner(scene, background);
        scene.CreateObject("AdsTransition").AddComponent<AdsTransition>();
    });
}

}  // namespace pelko
