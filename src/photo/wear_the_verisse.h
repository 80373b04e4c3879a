// The dress-up studio's controller: take a photo of the child, then dress the figure over it
// (skin, dress, crown, necklace, earrings, background), adjust the photo's placement with the
// gestures, and save or share. The photo leaves out the strip of item buttons.
#pragma once

#include <vector>

#include "engine/ui/sprite.h"
#include "photo/photo_flow.h"

namespace engine::ui {
class RectTransform;
}

namespace pelko {

class PhotoTransform;

// The element pointers are not owned: nothing here deletes them. Any of them may be null, and the
// methods then skip that element.
class WearTheVerisse : public PhotoFlow {
  public:
    using Sprites = std::vector<engine::ui::Sprite>;

    WearTheVerisse();

    engine::ui::Image* skin = nullptr;
    // The button shows the same picture as the item it changes, and turns transparent with it.
    engine::ui::Image* imageSkinButton = nullptr;
    engine::ui::Image* dress = nullptr;
    engine::ui::Image* imageDressButton = nullptr;
    engine::ui::Image* crown = nullptr;
    engine::ui::Image* imageCrownButton = nullptr;
    engine::ui::Image* necklace = nullptr;
    engine::ui::Image* imageNecklaceButton = nullptr;
    engine::ui::Image* earring_1 = nullptr;
    engine::ui::Image* earring_2 = nullptr;
    engine::ui::Image* imageEarringButton = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* imageBackgroundButton = nullptr;
    // Visible only while ShowOutfit has the outfit hidden.
    engine::ui::Image* silueta = nullptr;
    // Each list must be longer than its starting index below.
    Sprites skins, dresses, crowns, necklaces, earrings, backgrounds;
    // Button icons, matched to backgrounds by index.
    Sprites backgroundsDetails;
    // AcceptsMove1 takes only touches inside this rectangle.
    engine::ui::RectTransform* touchBounds = nullptr;
    PhotoTransform* photoTransform = nullptr;
    // Its height is what BottomStrip reports, so resizing it changes that value too.
    engine::ui::RectTransform* contenedorBotones = nullptr;
    engine::GameObject* conjunto = nullptr;
    // Indices into the lists above. For the skin and background they stay within the list; for the
    // dress, crown, necklace and earrings, Change also uses the list's size to mean that nothing
    // is worn, so check the range before indexing.
    int currentSkin = 1;
    int currentDress = 5;
    int currentcrown = 4;
    int currentnecklace = 0;
    int currentearring = 5;
    int currentBackground = 0;
    // Kept by OnAsignCamera so that BackFromReview can assign the same camera again.
    std::optional<std::string> currentCamName;
    // Handed out by reference through ShutterReady, so a caller there can change it as well as
    // read it.
    bool areButtonActive = false;

    void ChangeSkin();
    void ChangeDress();
    void ChangeCrown();
    void ChangeNecklace();
    void ChangeEarrings();
    void ChangeBackground();
    void Change(engine::ui::Image* image, engine::ui::Image* imageButton, int& current,
                const Sprites& sprites);
    void Change(engine::ui::Image* image, engine::ui::Image* image2,
                engine::ui::Image* imageButton, int& current, const Sprites& sprites);
    void Change(engine::ui::Image* image, engine::ui::Image* imageButton, int& current,
                const Sprites& sprites, const Sprites* spritesButton);
    void Change(engine::ui::Image* image, engine::ui::Image* image2,
                engine::ui::Image* imageButton, int& current, const Sprites& sprites,
                const Sprites* spritesButton);
    void InitVerisseWear();

    // The picture lists are long enough for the starting outfit; logged when not.
    [[nodiscard]] bool ListsValid() const;

  protected:
    void Awake() override;
    void ComputeBounds() override;
    bool& ShutterReady() override { return areButtonActive; }
    Scene AnalyticsScene() const override { return Scene::Portrait; }
    GestureTarget* Target() override;
    // The photo can be moved only while isSaving is set, not while it is being taken.
    bool GesturesActive() const override { return isSaving; }
    // Gestures are measured directly in screen coordinates, with z fixed at 0.
    glm::vec3 ToGestureSpace(glm::vec2 screen) const override { return {screen, 0.0f}; }
    bool AcceptsMove1(const engine::Touch& touch) const override;
    int BottomStrip() const override;
    void OnAsignCamera(const std::optional<std::string>& name) override { currentCamName = name; }
    bool SwitchWaitsForShutter() const override { return true; }
    void OnShowTake() override;
    void OnShowSaving() override;
    void ReportPhotoTaken() override;
    void BackFromReview() override;
    void OnAppResumed() override;

  private:
    void ShowOutfit(bool shown);
    // False until Awake has run ListsValid; while false, InitVerisseWear does nothing.
    bool listsValid_ = false;
};

}  // namespace pelko
