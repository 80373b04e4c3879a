// The two photo scenes as built for the app, on the headless platform: the test-pattern
// cameras, captures painted on the CPU and a gallery in memory.
#include <gmock/gmock.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "backends/headless/test_pattern_camera.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "photo/external_cam.h"
#include "photo/pelko_photo_images.h"
#include "photo/photo_transform.h"
#include "photo/wear_the_verisse.h"
#include "scenes/photo/photos_scene.h"
#include "scenes/photo/portrait_scene.h"
#include "support/headless_test.h"
#include "ui/message_window.h"

namespace {

using headless::TestPatternCameras;
using pelko::ExternalCam;
using pelko::WearTheVerisse;
using testing::Contains;
using testing::ElementsAre;
using testing::SizeIs;

// Returns the first match in the order of the active scene's objects, or nullptr. The component
// belongs to its scene, so the pointer must not be used after another scene has been loaded.
template <class T>
T* Find(engine::Engine& engine) {
    for (const auto& object : engine.scenes().active().objects()) {
        if (auto* component = object->GetComponent<T>()) {
            return component;
        }
    }
    return nullptr;
}

// Opens the real photo scenes with two pattern cameras, one at the back and one at the front.
// Tests call the controllers as the buttons would and let the driver run the frames that flashes,
// camera switches and file writes need.
class PhotoScenesTest : public testing_support::HeadlessTest {
  protected:
    PhotoScenesTest() {
        // Must come before a scene opens, since the controllers look for their cameras then. Tests
        // that need other cameras install them before loading the scene.
        services.InstallCameras(cameras);
        pelko::RegisterPortraitScene(engine().scenes());
        pelko::RegisterPhotosScene(engine().scenes());
        // Empty scenes under these names, so that leaving a photo scene has somewhere to go.
        engine().scenes().Register("AdsScene", [](engine::Scene&) {});
        engine().scenes().Register("TalkingScene", [](engine::Scene&) {});
        pelko::LanguageTexts texts;
        // Set here so that the toast checks compare against known words.
        texts.SAVING = "Saving...";
        texts.SAVED = "Saved!";
        pelko::DataManager::Manager().text = texts;
        pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
        // The expected values further down depend on this size, for example the photo width of 540
        // and the sticker limit of 540 / 960.
        driver.SetScreenSize(540, 960);
        services.device.systemHeight = 960;  // a desktop window: nothing reserved
    }

    template <class Controller>
    Controller& Open(const char* scene) {
        // ASSERT macros return without a value, which a function returning a reference cannot do,
        // so the checks here are EXPECT.
        EXPECT_TRUE(engine().scenes().LoadSceneNow(scene));
        driver.Step(2);
        Controller* controller = Find<Controller>(engine());
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    // Shutter, then the flash's two halves: review mode.
    template <class Controller>
    void TakeAndWait(Controller& flow) {
        flow.TakePhoto();
        // Long enough for both halves of the flash. A failed ASSERT below leaves only this helper,
        // not the test that called it.
        driver.StepFor(0.8f);
        ASSERT_TRUE(flow.isSaving);
    }
    // Reads the Text on the last child of the message window, so it relies on the order of the
    // children and on the window being in the active scene.
    std::string ToastText() {
        auto* window = Find<pelko::MessageWindow>(engine());
        auto& text = *window->gameObject().children().back()->GetComponent<engine::ui::Text>();
        return text.text;
    }

    // Takes its time from the engine clock, so the cameras advance with the driver's steps and not
    // with real time.
    TestPatternCameras cameras{TestPatternCameras::BackAndFront(),
                               [this] { return static_cast<double>(engine().clock().time()); }};
};

// Saving takes until the next frame, and only then does isSaved become true. While it is true
// another press writes nothing; changing the outfit makes the picture count as new, so the next
// press writes a second file.
TEST_F(PhotoScenesTest, SavingTwiceWritesOnePhotoAndAnOutfitChangeBetweenWritesASecond) {
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    EXPECT_FALSE(studio.contenedorBotones->gameObject().activeSelf());
    TakeAndWait(studio);
    ASSERT_TRUE(studio.contenedorBotones->gameObject().activeSelf());
    EXPECT_EQ(studio.contenedorBotones->ScreenRect().min.y, 0.0f) << "the strip sits at the bottom";
    studio.SavePhoto();
    EXPECT_EQ(ToastText(), "Saving...");
    EXPECT_FALSE(studio.isSaved) << "saved only once the file is complete";
    driver.Step(1);
    EXPECT_TRUE(studio.isSaved);
    // The photo is already saved, so this press must add no file; the count of one below depends
    // on it.
    studio.SavePhoto();
    driver.Step(1);
    EXPECT_EQ(ToastText(), "Saved!");
    ASSERT_THAT(services.gallery.photos, SizeIs(1));
    const auto& [name, photo] = *services.gallery.photos.begin();
    EXPECT_EQ(name,
              "TalkingGallery/TalkingPhoto_202612231030"
              "0.jpg");
    EXPECT_EQ(photo.quality, 75);
    EXPECT_EQ(photo.image.width, 540);
    // 960 - 115 = 845 rows: the capture starts above the strip of buttons at the bottom of the
    // screen.
    EXPECT_EQ(photo.image.height, 960 - 115) << "the strip of item buttons is left out";

    studio.ChangeDress();
    studio.SavePhoto();
    EXPECT_EQ(ToastText(), "Saving...");
    driver.Step(1);
    EXPECT_THAT(services.gallery.photos, SizeIs(2)) << "the same second gets its own name";
    // Both saves fall in the same second and would share a name, so the second file gets the
    // suffix _1.
    EXPECT_TRUE(
        services.gallery.photos.contains("TalkingGallery/TalkingPhoto_2026122310300_1.jpg"));
}

// Share on an unsaved photo starts the save itself. Review mode ends at once, while the file is
// handed to the share service only when the write finishes a frame later.
TEST_F(PhotoScenesTest, ShareBeforeSaveWritesOnePhotoSharesItAndReturnsToTakeMode) {
    auto& stickers = Open<ExternalCam>(pelko::kPhotosScene);
    TakeAndWait(stickers);
    stickers.Share();
    EXPECT_FALSE(stickers.isSaving);
    EXPECT_TRUE(services.share.shared.empty()) << "the file is shared once it is written";
    driver.Step(1);
    ASSERT_THAT(services.gallery.photos, SizeIs(1));
    // Compares with the gallery's own key, so what is shared is the file that was written and not
    // a second copy.
    EXPECT_THAT(services.share.shared,
                ElementsAre(std::filesystem::path(services.gallery.photos.begin()->first)));
    EXPECT_THAT(services.analytics.designEvents,
                Contains("Interaction:Photos:ButtonPressed:SharePhoto"));
}

TEST_F(PhotoScenesTest, AFailedSaveLeavesNothingAndTheNextPressTriesAgain) {
    auto& stickers = Open<ExternalCam>(pelko::kPhotosScene);
    TakeAndWait(stickers);
    services.gallery.refuse = true;
    stickers.SavePhoto();
    driver.Step(1);
    // Has to stay false after a failed write; were it true, the next press would be taken for a
    // repeat and write nothing.
    EXPECT_FALSE(stickers.isSaved);
    EXPECT_TRUE(services.gallery.photos.empty());
    services.gallery.refuse = false;
    stickers.SavePhoto();
    driver.Step(1);
    EXPECT_TRUE(stickers.isSaved);
    EXPECT_THAT(services.gallery.photos, SizeIs(1));
}

TEST_F(PhotoScenesTest, TheStickerReportsCameraAndPictureAndCyclesItsPictures) {
    auto& stickers = Open<ExternalCam>(pelko::kPhotosScene);
    EXPECT_FALSE(stickers.isFrontCam) << "the back camera comes first";
    auto& images = *stickers.pelkoPhotoImages;
    ASSERT_THAT(images.images, SizeIs(4));
    // With four pictures the valid indexes are 0 to 3, so Next from 3 wraps to 0 and Prev from 0
    // wraps back to 3.
    images.currentImage = 3;
    stickers.Next();
    EXPECT_EQ(images.currentImage, 0);
    stickers.Prev();
    EXPECT_EQ(images.currentImage, 3);
    // The index goes into the report unchanged, so picture 2 is sent as Image_2.
    images.currentImage = 2;
    stickers.TakePhoto();
    EXPECT_THAT(services.analytics.designEvents,
                Contains("Interaction:Photos:PhotoTaken:BackCamera:Image_2"));
    EXPECT_FALSE(stickers.buttonBack->gameObject().activeSelf()) << "no button during the flash";
}

TEST_F(PhotoScenesTest, TheStudioReportsTakePhoto) {
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    // The report is sent by the press itself; no frame has to run before the check.
    studio.TakePhoto();
    EXPECT_THAT(services.analytics.designEvents,
                Contains("Interaction:Portrait:ButtonPressed:Take Photo"));
}

TEST_F(PhotoScenesTest, LeavingDuringTheFlashReleasesTheCameraAndAVisitLaterOpensItAgain) {
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    const std::string back = "Test pattern (back)";
    ASSERT_TRUE(cameras.isOpen(back));
    studio.TakePhoto();
    // A few frames only, so the flash is still under way when the scene is left.
    driver.Step(3);
    ASSERT_TRUE(studio.isBlinking);
    // `studio` belongs to the scene being left and is not used after this line.
    ASSERT_TRUE(engine().scenes().LoadSceneNow("TalkingScene"));
    EXPECT_FALSE(cameras.isOpen(back));
    auto& again = Open<WearTheVerisse>(pelko::kPortraitScene);
    EXPECT_TRUE(cameras.isOpen(back));
    // One opening for each visit. A count of 1 would mean that the second visit reused a camera
    // the first should have released.
    EXPECT_EQ(cameras.opens(back), 2);
    ASSERT_NE(again.cameraSource(), nullptr);
    EXPECT_TRUE(again.cameraSource()->isPlaying());
}

TEST_F(PhotoScenesTest, SwitchingTakesThreeStepsIgnoresASecondPressAndTheShutterMeanwhile) {
    auto& stickers = Open<ExternalCam>(pelko::kPhotosScene);
    stickers.SwitchCam();
    // Stops partway through the switch, so that the two presses below arrive while it is still
    // running.
    driver.StepFor(0.35f);
    stickers.SwitchCam();  // ignored: one switch at a time
    stickers.TakePhoto();  // ignored: the shutter waits for the switch
    EXPECT_FALSE(stickers.isBlinking);
    // By 0.95 seconds in total the front camera has taken over and the back one is released. The
    // switch as a whole is checked for its end only after another 0.3 seconds.
    driver.StepFor(0.6f);
    EXPECT_TRUE(stickers.isFrontCam);
    EXPECT_TRUE(cameras.isOpen("Test pattern (front)"));
    EXPECT_FALSE(cameras.isOpen("Test pattern (back)"));
    driver.StepFor(0.3f);
    EXPECT_FALSE(stickers.switching());
    // Had the second press been queued, the view would be turning back to the back camera by now.
    EXPECT_TRUE(stickers.isFrontCam) << "the second press started no second switch";
    stickers.TakePhoto();
    EXPECT_TRUE(stickers.isBlinking);
}

TEST_F(PhotoScenesTest, WithOneCameraTheSwitchDoesNothing) {
    // The only device faces the front, so isFrontCam must come from the device and not from the
    // usual start with the back camera.
    TestPatternCameras one({TestPatternCameras::Device{{"Only", true}}}, [] { return 0.0; });
    services.InstallCameras(one);
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    EXPECT_TRUE(studio.isOnlyOneCam);
    EXPECT_TRUE(studio.isFrontCam);
    studio.SwitchCam();
    driver.StepFor(1.0f);
    EXPECT_TRUE(one.isOpen("Only"));
    // The count shows that the press did not even close and reopen the same camera.
    EXPECT_EQ(one.opens("Only"), 1);
}

TEST_F(PhotoScenesTest, WithNoCameraTheShutterDoesNothingAndTheSceneLeaves) {
    services.InstallCameras(services.noCameras);
    // Open() is not used because it runs two frames, and by then the scene has already left and
    // there would be no controller to find.
    ASSERT_TRUE(engine().scenes().LoadSceneNow(pelko::kPhotosScene));
    auto* stickers = Find<ExternalCam>(engine());
    ASSERT_NE(stickers, nullptr);
    // Pressed before the first frame, while the controller still exists; `stickers` must not be
    // used after the steps below.
    stickers->TakePhoto();
    EXPECT_FALSE(stickers->isBlinking);
    driver.Step(2);
    EXPECT_EQ(pelko::DataManager::Manager().nextScene, "TalkingScene");
    EXPECT_EQ(Find<ExternalCam>(engine()), nullptr) << "the scene has been left";
}

// Pausing stops the source and resuming starts the same one again, without a new opening and
// without dropping into review mode.
TEST_F(PhotoScenesTest, PausingTheAppStopsTheCameraAndTheStudioComesBackInTakeMode) {
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    TakeAndWait(studio);
    studio.BackAction();  // back to take mode with a fresh source
    ASSERT_TRUE(studio.cameraSource()->isPlaying());
    driver.Pause();
    driver.Step(1);
    EXPECT_FALSE(studio.cameraSource()->isPlaying());
    driver.Resume();
    driver.Step(1);
    EXPECT_TRUE(studio.cameraSource()->isPlaying());
    EXPECT_FALSE(studio.isSaving);
    // The scene opened the camera once and BackAction once more. Pause and resume add nothing to
    // the count.
    EXPECT_EQ(cameras.opens("Test pattern (back)"), 2) << "resumed, not opened again";
}

// Crowns have one state more than they have pictures: with three of them, index 3 means none is
// worn, and both the crown and its button picture turn transparent. The next press wraps to 0 and
// shows the first crown again.
TEST_F(PhotoScenesTest, ItemButtonsHideAndWrap) {
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    studio.crowns.resize(3);
    studio.currentcrown = 2;
    studio.ChangeCrown();
    EXPECT_EQ(studio.currentcrown, 3);
    EXPECT_FLOAT_EQ(studio.crown->color.a, 0.0f);
    EXPECT_FLOAT_EQ(studio.imageCrownButton->color.a, 0.0f);
    studio.ChangeCrown();
    EXPECT_EQ(studio.currentcrown, 0);
    EXPECT_FLOAT_EQ(studio.crown->color.a, 1.0f);
    EXPECT_EQ(studio.crown->sprite->texture, studio.crowns[0].texture);

    studio.skins.push_back(studio.skins[0]);
    studio.skins.push_back(studio.skins[1]);
    studio.currentSkin = 3;
    // Skins have no empty state: index 3 is followed directly by 0, and the skin stays opaque.
    studio.ChangeSkin();
    EXPECT_EQ(studio.currentSkin, 0);
    EXPECT_FLOAT_EQ(studio.skin->color.a, 1.0f);
}

TEST_F(PhotoScenesTest, GesturesInReviewMode) {
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    TakeAndWait(studio);
    auto& placement = *studio.photoTransform->photoTransform;
    const glm::vec2 start = placement.anchoredPosition;
    // Two fingers down in one frame: the pinch reports 0, then +10 pixels of spread.
    driver.TouchDown(0, {200.0f, 500.0f});
    driver.TouchDown(1, {300.0f, 500.0f});
    driver.Step(1);
    // The first frame with two fingers only records their distance. Counting the whole 100 pixels
    // as spread would make the photo jump in size.
    EXPECT_FLOAT_EQ(studio.photoTransform->transform().localScale.x, 1.0f);
    driver.TouchMove(1, {310.0f, 500.0f});
    driver.Step(1);
    // The distance grows from 100 to 110 pixels, and each pixel adds 1 / 1080 to the scale, giving
    // about 1.00926.
    EXPECT_NEAR(studio.photoTransform->transform().localScale.x, 1.0f + 10.0f / 1080.0f, 1e-5f);
    const glm::vec2 beforeLift = placement.anchoredPosition;
    // Going from two fingers to one moves the point being followed to the finger that stays. The
    // drag must start anew from there, or the photo would leap by the difference.
    driver.TouchUp(0, {200.0f, 500.0f});
    driver.Step(1);
    EXPECT_EQ(placement.anchoredPosition, beforeLift) << "lifting a finger moves nothing";
    driver.TouchMove(1, {320.0f, 510.0f});
    driver.Step(1);
    // The finger goes from 310 to 320, and the photo follows by the same 10 units.
    EXPECT_NEAR(placement.anchoredPosition.x - beforeLift.x, 10.0f, 1e-4f)
        << "the remaining finger carries on without a jump";
    driver.TouchUp(1, {320.0f, 510.0f});
    driver.Step(2);
    // Two fingers on one spot turn by a finite angle.
    driver.TouchDown(0, {250.0f, 400.0f});
    // The vector between the fingers is zero. A NaN from it would stick in the photo's rotation or
    // scale, since later gestures build on the current values.
    driver.TouchDown(1, {250.0f, 400.0f});
    driver.Step(1);
    driver.TouchMove(0, {250.0f, 400.0f});
    driver.Step(1);
    EXPECT_TRUE(std::isfinite(studio.photoTransform->RotationDegrees()));
    EXPECT_TRUE(std::isfinite(studio.photoTransform->transform().localScale.x));
    (void)start;
}

// The limits apply to the size of the scale and leave its sign alone, as a negative sign mirrors
// the photo. Shrinking from -1 stops at -0.7, and z stays 1.
TEST_F(PhotoScenesTest, ThePhotoPlacementKeepsMirrorSignsAndStaysInBounds) {
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    pelko::PhotoTransform& target = *studio.photoTransform;
    target.transform().localScale = {-1.0f, -1.0f, 1.0f};
    target.Scale(-1000.0f);
    EXPECT_EQ(target.transform().localScale, glm::vec3(-0.7f, -0.7f, 1.0f));
    target.Position({5000.0f, -5000.0f, 0.0f}, studio.bounds);
    // The horizontal limit is 1080 / 5 = 216 units; the vertical one comes from the studio's
    // bounds.
    EXPECT_FLOAT_EQ(target.photoTransform->anchoredPosition.x, 1080.0f / 5.0f);
    EXPECT_FLOAT_EQ(target.photoTransform->anchoredPosition.y, -studio.bounds.y);
    // An angle that is not a number must leave the rotation finite.
    target.Rotate(std::nanf(""));
    EXPECT_TRUE(std::isfinite(target.RotationDegrees()));
}

TEST_F(PhotoScenesTest, TheStickerStaysInTheViewAndWithinItsScale) {
    auto& stickers = Open<ExternalCam>(pelko::kPhotosScene);
    pelko::PelkoPhotoImages& sticker = *stickers.pelkoPhotoImages;
    EXPECT_EQ(sticker.transform().localScale, glm::vec3(0.5f));
    sticker.Position({100.0f, 0.0f, 0.0f}, stickers.bounds);
    // The limit follows the shape of the screen: 5 * 540 / 960 = 2.8125 units to the side.
    EXPECT_FLOAT_EQ(sticker.transform().localPosition.x, 5.0f * 540.0f / 960.0f);
    driver.Step(1);
    sticker.Scale(-100.0f);
    // The scale is held between 0.1 and 1.0, so a step far beyond either end stops exactly at the
    // limit.
    EXPECT_FLOAT_EQ(sticker.transform().localScale.x, 0.1f);
    sticker.Scale(100.0f);
    EXPECT_FLOAT_EQ(sticker.transform().localScale.x, 1.0f);
}

TEST_F(PhotoScenesTest, AStripAsTallAsTheScreenRefusesTheCapture) {
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    TakeAndWait(studio);
    // Far taller than the 960 rows of the screen, so no picture would be left above the strip. The
    // save gives up without writing a file and leaves isSaved false.
    studio.contenedorBotones->sizeDelta.y = 5000.0f;
    studio.SavePhoto();
    driver.Step(1);
    EXPECT_TRUE(services.gallery.photos.empty());
    EXPECT_FALSE(studio.isSaved);
}

}  // namespace

namespace {

// Leaving review mode starts a new camera source. It has to be opened with the camera chosen
// before the photo, not with the back camera that a fresh visit starts with.
TEST_F(PhotoScenesTest, BackFromReviewKeepsTheCameraTheStudioHad) {
    auto& studio = Open<WearTheVerisse>(pelko::kPortraitScene);
    studio.SwitchCam();
    // One second lets the switch finish; until then the shutter is ignored and TakeAndWait would
    // fail.
    driver.StepFor(1.0f);
    ASSERT_TRUE(studio.isFrontCam);
    TakeAndWait(studio);
    studio.BackAction();
    EXPECT_FALSE(studio.isSaving);
    EXPECT_TRUE(studio.isFrontCam);
    EXPECT_EQ(studio.currentCamName, std::optional<std::string>("Test pattern (front)"));
    EXPECT_TRUE(cameras.isOpen("Test pattern (front)"));
    EXPECT_FALSE(cameras.isOpen("Test pattern (back)"));
    EXPECT_TRUE(studio.cameraSource()->isPlaying());
}

}  // namespace
