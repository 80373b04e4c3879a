/*
 * Drives the dress-up screen on top of PhotoFlow. Awake checks the picture lists, fits the layout
 * to the display, opens the camera and puts on the starting outfit; from then on each button
 * handler reports the change and steps one item through its list with the six-argument Change. The
 * hooks called by the base class hide the outfit for taking a photo and bring it back for saving.
 * The current indices are the shared state: InitVerisseWear reads them and Change advances them,
 * so the list check has to come before both.
 */
#include "photo/wear_the_verisse.h"

#include <cmath>

#include "ads/ads_loader.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "photo/photo_transform.h"
#include "platform/device.h"
#include "platform/services.h"
#include "ui/talking_utils.h"

namespace pelko {

WearTheVerisse::WearTheVerisse() = default;

// Goes through all the lists even after one fails, so a single run logs each list that is too
// short. A starting index of 5 needs at least six pictures: with five, the size is not greater
// than the index and the list is refused.
bool WearTheVerisse::ListsValid() const {
    struct Need {
        const char* name;
        std::size_t size;
        int start;
    };
    bool ok = true;
    for (const Need& need :
         {Need{"skins", skins.size(), currentSkin}, Need{"dresses", dresses.size(), currentDress},
          Need{"crowns", crowns.size(), currentcrown},
          Need{"necklaces", necklaces.size(), currentnecklace},
          Need{"earrings", earrings.size(), currentearring},
          Need{"backgrounds", backgrounds.size(), currentBackground}}) {
        if (need.start < 0 || need.size <= static_cast<std::size_t>(need.start)) {
            engine::log::Error(std::string("Portrait: the list of ") + need.name + " holds " +
                               std::to_string(need.size) + " pictures, too few to start at " +
                               std::to_string(need.start));
            ok = false;
        }
    }
    // One index serves both lists, in InitVerisseWear as well as in Change, so their sizes have to
    // match.
    if (backgroundsDetails.size() != backgrounds.size()) {
        engine::log::Error("Portrait: every background needs its button icon");
        ok = false;
    }
    return ok;
}

// The layout steps build on each other and their order matters: the first assigns the position of
// mainUi, the later ones add to what is there.
void WearTheVerisse::Awake() {
    PhotoFlow::Awake();
    listsValid_ = ListsValid();
    TalkingUtils& utils = TalkingUtils::Manager();
    auto moveY = [](engine::ui::RectTransform* rect, float dy) {
        if (rect != nullptr) {
            rect->anchoredPosition.y += dy;
        }
    };
    auto* takeRect = buttonTakePhoto != nullptr
                         ? buttonTakePhoto->gameObject().GetComponent<engine::ui::RectTransform>()
                         : nullptr;
    // mainUi is assigned here while the other three are shifted. The banner offset below must
    // therefore come afterwards, or this assignment would wipe it out.
    if (utils.IsIPhoneX()) {
        moveY(contenedorBotones, -utils.IPhoneXdistanceBottom);
        moveY(touchBounds, -utils.IPhoneXdistanceBottom);
        moveY(takeRect, -utils.IPhoneXdistanceBottom);
        if (mainUi != nullptr) {
            mainUi->anchoredPosition.y = utils.IPhoneXdistance;
        }
    }
    if (DataManager::Manager().ShowBanner() && mainUi != nullptr && canvas != nullptr) {
        mainUi->anchoredPosition.y -= utils.DistanceFromPixelsToUi(
            *canvas, static_cast<float>(AdsLoader::Get().GetBannerHeightInPixels()));
    }
    // When the system keeps part of the display, the lower controls are shifted by the missing
    // height, converted to canvas units. With a 2200 px drawing area on a 2340 px display that is
    // the equivalent of 140 px. A reported display height of 0 fails the test and moves nothing.
    const int screenHeight = input().screenHeight();
    const int nativeHeight = platform::DeviceInfo().displaySystemHeight();
    if (screenHeight < nativeHeight && canvas != nullptr) {
        const float d =
            utils.DistanceFromPixelsToUi(*canvas, static_cast<float>(nativeHeight - screenHeight));
        moveY(takeRect, d);
        moveY(touchBounds, d);
        moveY(contenedorBotones, d);
    }
    DiscoverCameras();
    if (photoTransform != nullptr) {
        photoTransform->InitPhotoTransform();
    }
    // The outfit is put on only when WireAndOpen returns true.
    if (WireAndOpen()) {
        InitVerisseWear();
    }
}

// Each bound is a fifth of the canvas size; without a canvas the earlier value stays.
void WearTheVerisse::ComputeBounds() {
    if (canvas != nullptr) {
        bounds = canvas->rect().size() / 5.0f;
    }
}

GestureTarget* WearTheVerisse::Target() {
    return photoTransform;
}

// With no touchBounds assigned, every such move is refused.
bool WearTheVerisse::AcceptsMove1(const engine::Touch& touch) const {
    return touchBounds != nullptr && touchBounds->ScreenContains(touch.position);
}

int WearTheVerisse::BottomStrip() const {
    if (contenedorBotones == nullptr || canvas == nullptr) {
        return 0;
    }
    const float pixels = TalkingUtils::Manager().DistanceFromUiToPixels(
        *canvas, contenedorBotones->CanvasRect().size().y);
    return static_cast<int>(std::nearbyint(pixels));
}

// Switches the outfit and its buttons together, skipping elements that are null. The last step
// gives silueta the opposite state, so it is visible exactly while the rest is hidden.
void WearTheVerisse::ShowOutfit(bool shown) {
    auto show = [shown](engine::GameObject* object) {
        if (object != nullptr) {
            object->SetActive(shown);
        }
    };
    show(contenedorBotones != nullptr ? &contenedorBotones->gameObject() : nullptr);
    show(background != nullptr ? &background->gameObject() : nullptr);
    show(conjunto);
    show(skin != nullptr ? &skin->gameObject() : nullptr);
    show(silueta != nullptr ? &silueta->gameObject() : nullptr);
    if (silueta != nullptr) {
        silueta->gameObject().SetActive(!shown);
    }
}

void WearTheVerisse::OnShowTake() {
    ShowOutfit(false);
}

void WearTheVerisse::OnShowSaving() {
    ShowOutfit(true);
}

void WearTheVerisse::ReportPhotoTaken() {
    AnalyticsManager::Manager().SendInteractionEvent(Scene::Portrait,
                                                     InteractionType::ButtonPressed, "Take Photo");
}

// The source is released before the same camera is assigned again. The name is passed as a local
// copy because OnAsignCamera writes currentCamName, and the argument would otherwise refer to the
// very member being overwritten.
void WearTheVerisse::BackFromReview() {
    if (photoTransform != nullptr) {
        photoTransform->Restart();
    }
    ReleaseSource();
    // The camera it had: a new source for the same device, started at once.
    const std::optional<std::string> camera = currentCamName;
    // Saved here and put back after the assignment, so the facing flag comes out unchanged
    // whatever AsignCamera does to it.
    const bool wasFront = isFrontCam;
    (void)AsignCamera(camera);
    isFrontCam = wasFront;
    ShowTake();
}

// Resuming leads to the taking step, whichever step was active before.
void WearTheVerisse::OnAppResumed() {
    PhotoFlow::OnAppResumed();
    if (photoTransform != nullptr) {
        photoTransform->Restart();
    }
    ShowTake();
}

// Change recognises the skin by its image pointer and wraps its list without an empty step, so the
// figure is never left without one.
void WearTheVerisse::ChangeSkin() {
    PhotoChanged();
    Change(skin, nullptr, imageSkinButton, currentSkin, skins, nullptr);
}
void WearTheVerisse::ChangeDress() {
    PhotoChanged();
    Change(dress, nullptr, imageDressButton, currentDress, dresses, nullptr);
}
void WearTheVerisse::ChangeCrown() {
    PhotoChanged();
    Change(crown, nullptr, imageCrownButton, currentcrown, crowns, nullptr);
}
void WearTheVerisse::ChangeNecklace() {
    PhotoChanged();
    Change(necklace, nullptr, imageNecklaceButton, currentnecklace, necklaces, nullptr);
}
// Both earrings follow one index and so show the same picture.
void WearTheVerisse::ChangeEarrings() {
    PhotoChanged();
    Change(earring_1, earring_2, imageEarringButton, currentearring, earrings, nullptr);
}
// The separate icon list gives the button its own picture, and its presence also tells Change to
// wrap without an empty step.
void WearTheVerisse::ChangeBackground() {
    PhotoChanged();
    Change(background, nullptr, imageBackgroundButton, currentBackground, backgrounds,
           &backgroundsDetails);
}

// The shorter overloads pass null for the second image or the icon list, so the stepping rules
// live only in the six-argument version.
void WearTheVerisse::Change(engine::ui::Image* image, engine::ui::Image* imageButton, int& current,
                            const Sprites& sprites) {
    Change(image, nullptr, imageButton, current, sprites, nullptr);
}

void WearTheVerisse::Change(engine::ui::Image* image, engine::ui::Image* image2,
                            engine::ui::Image* imageButton, int& current, const Sprites& sprites) {
    Change(image, image2, imageButton, current, sprites, nullptr);
}

void WearTheVerisse::Change(engine::ui::Image* image, engine::ui::Image* imageButton, int& current,
                            const Sprites& sprites, const Sprites* spritesButton) {
    Change(image, nullptr, imageButton, current, sprites, spritesButton);
}

// Advances one item by one place. Items that may be taken off have an extra place after the last
// picture, where current equals n and nothing is worn. With three crowns and current at 2, the
// first press gives 3 and hides the crown, and the next gives 4, which becomes 0 and shows the
// first crown again.
void WearTheVerisse::Change(engine::ui::Image* image, engine::ui::Image* image2,
                            engine::ui::Image* imageButton, int& current, const Sprites& sprites,
                            const Sprites* spritesButton) {
    const int n = static_cast<int>(sprites.size());
    // A shorter icon list would be read past its end, so it is refused before current is touched;
    // extra icons do no harm.
    if (n == 0 || (spritesButton != nullptr && spritesButton->size() < sprites.size())) {
        engine::log::Error("Portrait: an item has no pictures to change to");
        return;
    }
    // Hiding works through alpha on the worn images and the button picture alike; the objects stay
    // active and keep their last sprite.
    auto colour = [&](float alpha) {
        for (engine::ui::Image* element : {image, image2, imageButton}) {
            if (element != nullptr) {
                element->color = {1.0f, 1.0f, 1.0f, alpha};
            }
        }
    };
    current = current + 1;
    if (current == n) {
        // The index stays at n here, which is how the next press knows to restore the item.
        if (spritesButton == nullptr && image != skin) {
            colour(0.0f);
            return;
        }
        current = 0;
    }
    // Reached on the press after the empty place, so the images have to be made opaque again along
    // with the new sprite.
    if (current > n) {
        current = 0;
        colour(1.0f);
    }
    const auto at = static_cast<std::size_t>(current);
    if (image != nullptr) {
        image->sprite = sprites[at];
    }
    if (image2 != nullptr) {
        image2->sprite = sprites[at];
    }
    if (imageButton != nullptr) {
        imageButton->sprite = spritesButton != nullptr ? (*spritesButton)[at] : sprites[at];
    }
}

// Indexes the lists directly, relying on the check Awake made against the starting indices. It has
// to run before Change can move an index to n, because n lies one past the last picture. Button
// pictures match the worn item, except that the background button uses its icon list.
void WearTheVerisse::InitVerisseWear() {
    if (!listsValid_) {
        return;
    }
    auto set = [](engine::ui::Image* element, const engine::ui::Sprite& sprite) {
        if (element != nullptr) {
            element->sprite = sprite;
        }
    };
    const auto at = [](int index) { return static_cast<std::size_t>(index); };
    set(skin, skins[at(currentSkin)]);
    set(imageSkinButton, skins[at(currentSkin)]);
    set(dress, dresses[at(currentDress)]);
    set(imageDressButton, dresses[at(currentDress)]);
    set(crown, crowns[at(currentcrown)]);
    set(imageCrownButton, crowns[at(currentcrown)]);
    set(necklace, necklaces[at(currentnecklace)]);
    set(imageNecklaceButton, necklaces[at(currentnecklace)]);
    set(earring_1, earrings[at(currentearring)]);
    set(earring_2, earrings[at(currentearring)]);
    set(imageEarringButton, earrings[at(currentearring)]);
    set(background, backgrounds[at(currentBackground)]);
    set(imageBackgroundButton, backgroundsDetails[at(currentBackground)]);
}

}  // namespace pelko
