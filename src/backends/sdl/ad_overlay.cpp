/*
 * Builds and runs the two overlays that show a house ad over the game: a full-screen one with a
 * countdown and a close button, and a banner strip. Each build function creates the objects, then
 * gives a component on the root pointers to the parts it drives. From then on the component's
 * per-frame method decides what is visible and where it lies. Neither component removes its
 * overlay; a click only runs the caller's callback, and the returned root is the handle for the
 * rest.
 */
#include "backends/sdl/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace desktop {
namespace {

// Above every scene's own canvases.
constexpr int kFullScreenOrder = 10'000;
// Lower than the full-screen order, so a full-screen ad covers a banner that is still up.
constexpr int kBannerOrder = 9'000;

// Anchors and pivot share one point, so the element's corner or centre is pinned to the same point
// of its parent and `position` is the offset from there. An anchor of {1, 1} with {-40, -40} lies
// 40 units in from the top-right corner.
engine::ui::RectTransform& Element(engine::Engine& engine, const char* name,
                                   engine::GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                                   glm::vec2 position = {}) {
    auto& rect = engine.CreateObject(name, &parent).AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

engine::ui::Image& Fill(engine::GameObject& object, engine::Color color, bool round = false) {
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = color;
    image.round = round;
    return image;
}

engine::ui::Text& Caption(engine::GameObject& object, std::string text, float size,
                          engine::Color color) {
    auto& caption = object.AddComponent<engine::ui::Text>();
    caption.text = std::move(text);
    caption.fontSize = size;
    caption.color = color;
    return caption;
}

engine::ui::Sprite PictureSprite(const OverlayPicture& picture) {
    engine::ui::Sprite sprite;
    sprite.name = "creative";
    sprite.texture = picture.file;
    sprite.pixelSize = {static_cast<float>(picture.width), static_cast<float>(picture.height)};
    return sprite;
}

engine::ui::Canvas& OverlayCanvas(engine::GameObject& root, int order) {
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = order;
    return canvas;
}

}  // namespace

void FullScreenAdOverlay::Start() {
    // The countdown is measured from here in unscaled time, and Update must read the same clock.
    shownAt_ = time().unscaledTime();
}

void FullScreenAdOverlay::Update() {
    const float remaining = closeAfterSeconds - (time().unscaledTime() - shownAt_);
    const bool closable = remaining <= 0.0f;
    if (countdown != nullptr && !closable) {
        // Rounded up, so the number never shows 0: with 5 seconds to wait, 1.2 seconds in leaves
        // 3.8 and shows "4". At zero the badge is hidden instead.
        countdown->text = std::to_string(static_cast<int>(std::ceil(remaining)));
    }
    if (countdownBadge != nullptr) {
        // The badge and the close button sit in the same corner and are switched by opposite
        // values, so one takes the other's place.
        countdownBadge->SetActive(!closable);
    }
    if (closeButton != nullptr) {
        closeButton->SetActive(closable);
    }
    // The picture as large as fits between the badge row and the bottom, its shape kept.
    if (pictureRect != nullptr && picture.width > 0 && picture.height > 0) {
        const auto* canvas = gameObject().GetComponent<engine::ui::Canvas>();
        const glm::vec2 screen = canvas != nullptr ? canvas->rect().size() : glm::vec2(1080, 1920);
        // On a 1080x1920 canvas the room is 993.6x1600. A 1000x1500 picture gets the smaller of
        // 0.9936 and 1.067 as its scale and becomes 993.6x1490.4. This is worked out again on
        // every update, so it follows a canvas that changes size.
        const glm::vec2 room{screen.x * 0.92f, screen.y - 320.0f};
        const float scale = std::min(room.x / static_cast<float>(picture.width),
                                     room.y / static_cast<float>(picture.height));
        pictureRect->sizeDelta = {static_cast<float>(picture.width) * scale,
                                  static_cast<float>(picture.height) * scale};
    }
}

engine::GameObject& BuildFullScreenAdOverlay(engine::Engine& engine, OverlayPicture picture,
                                             float closeAfterSeconds, std::function<void()> onClick,
                                             std::function<void()> onClose) {
    auto batch = engine.DeferAwake();
    auto& root = engine.CreateObject("HouseAd");
    engine.DontDestroyOnLoad(root);
    OverlayCanvas(root, kFullScreenOrder);
    auto& overlay = root.AddComponent<FullScreenAdOverlay>();

    // The backdrop takes every touch, so nothing of the scene below reacts.
    auto& backdrop = engine.CreateObject("Backdrop", &root);
    backdrop.AddComponent<engine::ui::RectTransform>().Stretch();
    Fill(backdrop, {0.07f, 0.09f, 0.16f, 1.0f});

    // The size is provisional: Update replaces it as soon as it knows the picture's shape.
    auto& pictureRect = Element(engine, "Picture", backdrop, {0.5f, 0.5f}, {1000, 1000}, {0, -30});
    auto& image = Fill(pictureRect.gameObject(), {1, 1, 1, 1});
    image.sprite = PictureSprite(picture);
    auto& pictureButton = pictureRect.gameObject().AddComponent<engine::ui::Button>();
    // The click belongs to the picture alone; a touch on the backdrop around it opens nothing.
    pictureButton.onClick.push_back(std::move(onClick));

    auto& label = Element(engine, "AdLabel", backdrop, {0.0f, 1.0f}, {260, 76}, {40, -60});
    Fill(label.gameObject(), {1.0f, 0.84f, 0.35f, 1.0f});
    auto& labelText = Element(engine, "Text", label.gameObject(), {0.5f, 0.5f}, {260, 76});
    Caption(labelText.gameObject(), "Ad \xC2\xB7 Anuncio", 34, {0.20f, 0.14f, 0.02f, 1.0f});

    auto& badge = Element(engine, "Countdown", backdrop, {1.0f, 1.0f}, {120, 120}, {-40, -40});
    // The badge is no target for touches, so it does not block what lies under it.
    Fill(badge.gameObject(), {1.0f, 1.0f, 1.0f, 0.22f}, true).raycastTarget = false;
    auto& count = Element(engine, "Seconds", badge.gameObject(), {0.5f, 0.5f}, {120, 120});
    overlay.countdown = &Caption(count.gameObject(), "", 60, {1, 1, 1, 1});

    auto& close = Element(engine, "Close", backdrop, {1.0f, 1.0f}, {130, 130}, {-36, -36});
    Fill(close.gameObject(), {1.0f, 1.0f, 1.0f, 1.0f}, true);
    auto& closeText = Element(engine, "Cross", close.gameObject(), {0.5f, 0.5f}, {130, 130});
    Caption(closeText.gameObject(), "\xE2\x9C\x95", 64, {0.12f, 0.14f, 0.22f, 1.0f});
    auto& closeButton = close.gameObject().AddComponent<engine::ui::Button>();
    closeButton.onClick.push_back(std::move(onClose));
    // The same rule as in Update, applied early so that the button does not flash up before the
    // first update when there is a wait.
    close.gameObject().SetActive(closeAfterSeconds <= 0.0f);

    // Moved from only now, because the sprite above copied the file and size out of it.
    overlay.picture = std::move(picture);
    overlay.closeAfterSeconds = closeAfterSeconds;
    overlay.pictureRect = &pictureRect;
    overlay.countdownBadge = &badge.gameObject();
    overlay.closeButton = &close.gameObject();
    return root;
}

void BannerAdOverlay::LateUpdate() {
    if (strip == nullptr) {
        return;
    }
    // Without a `visible` callback the strip stays hidden.
    const bool show = visible && visible();
    // Only the strip is switched. This component sits on the root, which stays active, so it keeps
    // running and can show the strip again.
    strip->SetActive(show);
    const auto* canvas = gameObject().GetComponent<engine::ui::Canvas>();
    auto* rect = strip->GetComponent<engine::ui::RectTransform>();
    if (!show || canvas == nullptr || rect == nullptr) {
        return;
    }
    // Turns screen pixels into canvas units: at a scale factor of 2, a height of 100 pixels is 50
    // units. The lower bound avoids dividing by a scale of zero.
    const float unitsPerPixel = 1.0f / std::max(canvas->scaleFactor(), 1e-3f);
    const float height = heightPixels * unitsPerPixel;
    const BannerPlacement where = placement ? placement() : BannerPlacement{};
    // The anchors span the parent from 0 to 1, so an extra width of 0 means exactly the full
    // width.
    rect->sizeDelta = {0.0f, height};
    rect->anchorMin.x = 0.0f;
    rect->anchorMax.x = 1.0f;
    if (where.custom) {
        // From dp to pixels to canvas units: a y of 20 at 320 dpi is 40 pixels, or 20 units at a
        // scale factor of 2. It is negated below because y grows upwards from the top anchor.
        const float fromTop = static_cast<float>(where.y) * dpi / 160.0f * unitsPerPixel;
        rect->anchorMin.y = rect->anchorMax.y = rect->pivot.y = 1.0f;
        rect->anchoredPosition = {static_cast<float>(where.x) * dpi / 160.0f * unitsPerPixel,
                                  -fromTop};
    } else {
        // The pivot lies on the same edge as the anchors, so the strip extends inwards from the
        // top or bottom whatever its height.
        const float edge = where.top ? 1.0f : 0.0f;
        rect->anchorMin.y = rect->anchorMax.y = rect->pivot.y = edge;
        rect->anchoredPosition = {0.0f, 0.0f};
    }
}

engine::GameObject& BuildBannerAdOverlay(engine::Engine& engine, OverlayPicture picture,
                                         float heightPixels, float dpi,
                                         std::function<bool()> visible,
                                         std::function<BannerPlacement()> placement,
                                         std::function<void()> onClick) {
    auto batch = engine.DeferAwake();
    auto& root = engine.CreateObject("HouseBanner");
    engine.DontDestroyOnLoad(root);
    OverlayCanvas(root, kBannerOrder);
    auto& banner = root.AddComponent<BannerAdOverlay>();
    auto& strip = engine.CreateObject("Strip", &root);
    strip.AddComponent<engine::ui::RectTransform>();
    auto& image = Fill(strip, {1, 1, 1, 1});
    image.sprite = PictureSprite(picture);
    strip.AddComponent<engine::ui::Button>().onClick.push_back(std::move(onClick));
    // Starts hidden, so nothing appears before LateUpdate has asked `visible` and placed the
    // strip.
    strip.SetActive(false);
    banner.heightPixels = heightPixels;
    banner.dpi = dpi;
    banner.visible = std::move(visible);
    banner.placement = std::move(placement);
    banner.strip = &strip;
    return root;
}

}  // namespace desktop
