// A photo taken for real: the sticker scene and the dress-up studio over the test-pattern
// camera, captured through GL, encoded and written to a gallery folder, and read back.
#include <gmock/gmock.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "backends/headless/test_pattern_camera.h"
#include "backends/sdl/gl_capture.h"
#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/gl_runtime_textures.h"
#include "backends/sdl/jpeg_codec.h"
#include "backends/sdl/pictures_gallery.h"
#include "backends/sdl/sdl_window.h"
#include "engine/engine.h"
#include "engine/render/runtime_texture.h"
#include "engine/scene.h"
#include "photo/external_cam.h"
#include "photo/wear_the_verisse.h"
#include "platform/services.h"
#include "scenes/photo/photos_scene.h"
#include "scenes/photo/portrait_scene.h"
#include "support/headless_test.h"
#include "support/temp_folder.h"

namespace {

using headless::TestPatternCameras;

// The first component of the type in the active scene, or null. The tests dereference the result
// at once, so the scene must be loaded and stepped before the call.
template <class T>
T* Find(engine::Engine& engine) {
    for (const auto& object : engine.scenes().active().objects()) {
        if (auto* component = object->GetComponent<T>()) {
            return component;
        }
    }
    return nullptr;
}

class PhotoCaptureGlTest : public testing_support::HeadlessTest {
  protected:
    // Set before a test creates its window, so GL renders without a display.
    PhotoCaptureGlTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    ~PhotoCaptureGlTest() override { unsetenv("SDL_VIDEODRIVER"); }

    // The saved photo, decoded, once the gallery's worker has written it.
    template <class Controller>
    std::optional<desktop::DecodedImage> SaveAndRead(Controller& flow) {
        flow.TakePhoto();
        // Engine time for the capture to finish: isSaving must be true before SavePhoto is called.
        driver.StepFor(0.8f);
        EXPECT_TRUE(flow.isSaving);
        flow.SavePhoto();
        // The worker writes in real time and its answer arrives on the main loop, so each round
        // both sleeps and steps a frame. 500 rounds of 10 ms allow at least five seconds.
        for (int i = 0; i < 500 && !flow.isSaved; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            driver.Step(1);
        }
        EXPECT_TRUE(flow.isSaved);
        std::ifstream in(flow.savedFile(), std::ios::binary);
        return desktop::DecodeJpeg(
            {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }

    // Goes with the fixture, so the photos of one test are not seen by another.
    testing_support::TempFolder pictures;
    // Portrait frames as large as the screen, so the picture covers it exactly.
    TestPatternCameras cameras{
        {TestPatternCameras::Device{{"Test pattern (back)", false}, 540, 960},
         TestPatternCameras::Device{{"Test pattern (front)", true}, 540, 960}},
        [this] { return static_cast<double>(engine().clock().time()); }};
};

// Pixels are three bytes each, row by row from the top: in a picture 540 wide, (40, 40) starts at
// (40 * 540 + 40) * 3 = 64920. The bound of 225 instead of 255 leaves room for JPEG loss. The
// point must lie inside the picture, as it is not checked.
bool White(const desktop::DecodedImage& image, int x, int yFromTop) {
    const auto at = (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(x)) *
                    3;
    return image.rgb[at] > 225 && image.rgb[at + 1] > 225 && image.rgb[at + 2] > 225;
}

TEST_F(PhotoCaptureGlTest, TheSavedPhotoIsUprightMirroredForTheFrontCameraAndHasNoButtons) {
    // The order matters: the renderer needs the window's GL context and the capture needs the
    // renderer, and they are destroyed in reverse.
    desktop::SdlWindow window({"test", 540, 960, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 PELKO_RUNTIME_DATA_DIR);
    ASSERT_TRUE(renderer.ready());
    desktop::GlCapture capture(renderer);
    desktop::PicturesGallery gallery(pictures.path());
    // Starts from the installed services, so only the cameras, the capture and the gallery are
    // replaced.
    platform::Services installed = platform::Installed();
    installed.cameras = &cameras;
    installed.capture = &capture;
    installed.gallery = &gallery;
    platform::Install(installed);
    // Window, screen and camera frame share one size, so the fixed pixel positions below need no
    // scaling.
    driver.SetScreenSize(540, 960);
    services.device.systemHeight = 960;  // a desktop window: nothing reserved
    pelko::RegisterPhotosScene(engine().scenes());
    pelko::RegisterPortraitScene(engine().scenes());

    ASSERT_TRUE(engine().scenes().LoadSceneNow(pelko::kPhotosScene));
    driver.Step(3);
    auto& stickers = *Find<pelko::ExternalCam>(engine());
    const auto back = SaveAndRead(stickers);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 540);
    EXPECT_EQ(back->height, 960);
    // The marker sits in the top-left corner, where the back button is drawn on the screen.
    EXPECT_TRUE(White(*back, 40, 40));
    EXPECT_TRUE(White(*back, 100, 100));
    // The opposite corner is dark, which shows that the back camera's photo is not mirrored.
    EXPECT_FALSE(White(*back, 500, 40));

    // Leaves the finished photo first, so the next SaveAndRead starts again from the live camera.
    stickers.BackAction();
    stickers.SwitchCam();
    driver.StepFor(1.0f);
    ASSERT_TRUE(stickers.isFrontCam);
    const auto front = SaveAndRead(stickers);
    ASSERT_TRUE(front);
    EXPECT_FALSE(White(*front, 40, 40));
    // Mirrored across a width of 540, the marker moves from x = 40 to about 540 - 40 = 500.
    EXPECT_TRUE(White(*front, 500, 40)) << "the front camera shows as a mirror does";

    // Held sideways: the photo is turned a quarter clockwise, and the (mirrored) marker in the
    // top-right corner turns with it to the bottom-right.
    stickers.BackAction();
    // The sideways part, 0.6, outweighs the upright part, 0.2, so the device counts as held on its
    // side.
    driver.SetAcceleration({0.6f, 0.2f, 0.0f});
    driver.Step(1);
    const auto sideways = SaveAndRead(stickers);
    ASSERT_TRUE(sideways);
    EXPECT_EQ(sideways->width, 960);
    EXPECT_EQ(sideways->height, 540);
    // A clockwise quarter turn takes (x, y) to (959 - y, x), so the marker at (500, 40) lands at
    // (919, 500).
    EXPECT_TRUE(White(*sideways, 920, 500));
    // An unmirrored marker would turn to this corner instead: (40, 40) becomes (919, 40).
    EXPECT_FALSE(White(*sideways, 920, 40));
    EXPECT_FALSE(White(*sideways, 40, 500));
    // Back to no tilt, so the studio photo below is not turned.
    driver.SetAcceleration({0.0f, 0.0f, 0.0f});

    ASSERT_TRUE(engine().scenes().LoadSceneNow(pelko::kPortraitScene));
    driver.Step(3);
    auto& studio = *Find<pelko::WearTheVerisse>(engine());
    const auto portrait = SaveAndRead(studio);
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->width, 540);
    EXPECT_EQ(portrait->height, 960 - 115) << "without the strip of item buttons";
}

}  // namespace

namespace {

// First checks through the renderer that the drawn pixels follow the picture, then counts
// allocations on a separate texture cache.
TEST_F(PhotoCaptureGlTest, ARunTimePictureIsAllocatedOnceAndUploadedAgainWhenItChanges) {
    desktop::SdlWindow window({"test", 64, 64, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(renderer.ready());
    auto picture = std::make_shared<engine::RuntimeTexture>();
    engine::RenderList list;
    engine::QuadItem quad;
    // Covers the whole 64 x 64 target, so the pixel read at (32, 32) belongs to the picture.
    quad.max = {64.0f, 64.0f};
    quad.runtimeTexture = picture;
    list.items.emplace_back(quad);
    // Draws the same list again at each call; only the shared picture's content differs between
    // the calls.
    auto drawnCentre = [&] {
        renderer.Draw(list, 64, 64);
        const auto rgb = renderer.ReadPixels(32, 32, 1, 1);
        return std::array<int, 3>{rgb[0], rgb[1], rgb[2]};
    };
    // Black to begin with: 4 * 4 pixels of three channels make 48 zero bytes, from which both
    // colours are made.
    const std::vector<std::uint8_t> red(4 * 4 * 3, 0);
    std::vector<std::uint8_t> redPixels = red, greenPixels = red;
    for (std::size_t i = 0; i < red.size(); i += 3) {
        redPixels[i] = 255;
        greenPixels[i + 1] = 255;
    }
    ASSERT_TRUE(picture->Set(4, 4, 3, redPixels));
    EXPECT_EQ(drawnCentre(), (std::array<int, 3>{255, 0, 0}));
    ASSERT_TRUE(picture->Set(4, 4, 3, greenPixels));
    EXPECT_EQ(drawnCentre(), (std::array<int, 3>{0, 255, 0})) << "uploaded again on a change";
    // Five bytes cannot fill 4 * 4 * 3 = 48, so the change is refused and the green picture must
    // stay, as the next check shows.
    EXPECT_FALSE(picture->Set(4, 4, 3, std::vector<std::uint8_t>(5))) << "a short buffer";
    EXPECT_EQ(drawnCentre(), (std::array<int, 3>{0, 255, 0}));

    // A cache apart from the renderer's own, so its count starts with this test. It still needs
    // the window's GL context.
    desktop::GlRuntimeTextures textures;
    const unsigned first = textures.TextureFor(picture, 0);
    ASSERT_TRUE(picture->Set(4, 4, 3, redPixels));
    // The content changed but not the size, so the same texture must come back with the new
    // pixels.
    EXPECT_EQ(textures.TextureFor(picture, 0), first);
    EXPECT_EQ(textures.allocations(), 1) << "same size: the storage is reused";
    // Both the size and the number of channels change here, to 2 * 2 * 4 = 16 bytes.
    ASSERT_TRUE(picture->Set(2, 2, 4, std::vector<std::uint8_t>(2 * 2 * 4, 255)));
    (void)textures.TextureFor(picture, 0);
    EXPECT_EQ(textures.allocations(), 2) << "a new size allocates anew";
}

}  // namespace
