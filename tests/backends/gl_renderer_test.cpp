// The real renderer under SDL's offscreen video driver (Mesa's llvmpipe): what is drawn lands
// in the right pixels, and the toolkit demonstration shows its texts.
#include "backends/sdl/gl_renderer.h"

#include <gmock/gmock.h>
#include <stdlib.h>

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <set>

#include "backends/headless/headless_driver.h"
#include "backends/sdl/gl_render_target.h"
#include "backends/sdl/jpeg_codec.h"
#include "backends/sdl/sdl_window.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "scenes/toolkit/toolkit_demo.h"
#include "support/headless_test.h"
#include "support/temp_folder.h"

namespace {

// Builds render lists, by hand or from objects in the engine, draws them with a GL context current
// and compares the pixels read back with the expected colours. The window is opened before the
// renderer or a render target is made, because GL calls need a current context. Read-back rows run
// from the bottom up as tightly packed RGB bytes, so the checks index them as (y * width + x) * 3.
// Two tests draw into an offscreen target instead of the window and must read before unbinding it.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// SDL chooses its video driver when its video part starts, so the variable has to be set before a
// test body opens a window. The destructor removes it so that later tests in the same process do
// not inherit the setting.
class GlRendererTest : public testing_support::HeadlessTest {
  protected:
    GlRendererTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    ~GlRendererTest() override { unsetenv("SDL_VIDEODRIVER"); }
};

// Two quads in opposite corners, red at the bottom left and blue at the top right, tell a flipped
// image from a correct one; a single centred shape would look the same either way up.
TEST_F(GlRendererTest, AQuadInTheBottomLeftCornerLandsInTheFirstRowsReadBack) {
    desktop::SdlWindow window({"test", 64, 64, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont);
    ASSERT_TRUE(renderer.ready());
    engine::RenderList list;
    list.clear = {0.0f, 0.0f, 0.0f, 1.0f};
    auto quad = [](glm::vec2 min, glm::vec2 max, engine::Color color) {
        engine::QuadItem item;
        item.min = min;
        item.max = max;
        item.color = color;
        return engine::DrawItem(item);
    };
    list.items.push_back(quad({0, 0}, {10, 10}, {1.0f, 0.0f, 0.0f, 1.0f}));
    list.items.push_back(quad({54, 54}, {64, 64}, {0.0f, 0.0f, 1.0f, 1.0f}));
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    // The index arithmetic below takes a row to be 64 pixels, so a drawable of another width would
    // make the later checks meaningless.
    ASSERT_EQ(width, 64);
    renderer.Draw(list, width, height);
    const auto rgb = renderer.ReadPixels(0, 0, 64, 64);
    auto pixel = [&](int x, int y) {  // y counts rows from the bottom
        // The last pixel, (63, 63), starts at byte (63 * 64 + 63) * 3 = 12285, the final three
        // bytes of the 12288 read.
        const std::size_t at = static_cast<std::size_t>((y * 64 + x) * 3);
        return std::array<int, 3>{rgb[at], rgb[at + 1], rgb[at + 2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::array<int, 3>{255, 0, 0})) << "first byte: bottom-left";
    EXPECT_EQ(pixel(9, 9), (std::array<int, 3>{255, 0, 0}));
    // The quad's far edge is exclusive: pixel 9 has its centre at 9.5, inside the edge at 10,
    // while pixel 10 has its centre at 10.5, outside it.
    EXPECT_EQ(pixel(10, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(0, 63), (std::array<int, 3>{0, 0, 0})) << "the last row is the top";
    EXPECT_EQ(pixel(63, 63), (std::array<int, 3>{0, 0, 255}));
    const auto corner = renderer.ReadPixels(54, 54, 10, 10);
    // A row of ten pixels takes 30 bytes, which is not a multiple of GL's default pack alignment
    // of four. Exactly 10 * 10 * 3 bytes leaves no room for row padding.
    ASSERT_EQ(corner.size(), 300u);
    EXPECT_EQ(corner[2], 255) << "a sub-rectangle reads from its own bottom-left";
}

TEST_F(GlRendererTest, TheToolkitDemonstrationShowsItsTextsAndShapes) {
    desktop::SdlWindow window({"test", 540, 960, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont, services.device.dataPath);
    ASSERT_TRUE(renderer.ready());
    pelko::demo::RegisterToolkitDemo(engine().scenes());
    engine().scenes().LoadSceneNow(pelko::demo::kToolkitDemoScene);
    // The size given to the engine must match the one passed to Draw, because the layout rectangle
    // is used below as pixel coordinates.
    driver.SetScreenSize(540, 960);
    driver.Step(30);
    renderer.Draw(engine::ui::BuildRenderList(engine(), {}), 540, 960);

    const auto* title = engine().Find("Title")->GetComponent<engine::ui::RectTransform>();
    // The rectangle goes to ReadPixels without turning y over, since both count from the
    // bottom-left corner. Fractions are cut off, so the area read may be off by less than a pixel.
    const engine::ui::Rect box = title->ScreenRect();
    const int x = static_cast<int>(box.min.x), y = static_cast<int>(box.min.y);
    const int w = static_cast<int>(box.size().x), h = static_cast<int>(box.size().y);
    const auto rgb = renderer.ReadPixels(x, y, w, h);
    int inked = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        // Both conditions are needed: low red alone would also count black, and blue alone would
        // also count white.
        inked += rgb[i] < 100 && rgb[i + 2] > 90 ? 1 : 0;  // the title's dark blue
    }
    EXPECT_GT(inked, 500) << "the title's letters are drawn";

    const auto all = renderer.ReadPixels(0, 0, 540, 960);
    std::set<int> colours;
    // Reads every 97th pixel, about 5300 of the 518400. As 97 shares no factor with the width of
    // 540, the samples drift across the columns instead of staying in a few of them.
    for (std::size_t i = 0; i + 2 < all.size(); i += 3 * 97) {
        // Packs the three bytes into one integer, so that the set counts distinct colours and not
        // distinct channel values.
        colours.insert(all[i] << 16 | all[i + 1] << 8 | all[i + 2]);
    }
    EXPECT_GT(colours.size(), 4u) << "not a blank frame";

    // The first toggle shows the sheet's soft orange "button_1_off" at its centre.
    const auto* toggle = engine().Find("Toggle1")->GetComponent<engine::ui::RectTransform>();
    const glm::vec2 centre = toggle->ScreenRect().center();
    const auto sprite =
        renderer.ReadPixels(static_cast<int>(centre.x), static_cast<int>(centre.y), 1, 1);
    EXPECT_GT(sprite[0], 200);
    EXPECT_GT(sprite[0], sprite[2] + 60) << "orange, from the sprite sheet";
    const auto lines = logs.Lines();
    // The pixel checks look at a few places only, so the log is searched as well for a picture
    // that failed to load elsewhere on the screen.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("cannot be read") != std::string::npos;
    })) << "every picture was found";
}

}  // namespace

namespace {

// Goes from engine objects to pixels: AddSceneView gathers the camera and the mesh renderers into
// the list, which is then drawn. The camera stands at z = 5 and sees the sphere at 0 in front of
// the box at -2.
TEST_F(GlRendererTest, TheMainCameraSeesTheNearestMeshLit) {
    desktop::SdlWindow window({"test", 128, 128, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont, services.device.dataPath);
    auto& cameraObject = Object("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.background = {0.0f, 0.0f, 0.0f, 1.0f};
    cameraObject.transform().localPosition = {0.0f, 0.0f, 5.0f};
    auto& front = Object("Front");
    auto& frontRenderer = front.AddComponent<engine::MeshRenderer>();
    frontRenderer.mesh = engine::MakeSphere(0.5f);
    frontRenderer.material.color = {1.0f, 0.0f, 0.0f, 1.0f};
    auto& behind = Object("Behind");  // larger, further away, created last: depth must win
    behind.transform().localPosition = {0.0f, 0.0f, -2.0f};
    auto& behindRenderer = behind.AddComponent<engine::MeshRenderer>();
    behindRenderer.mesh = engine::MakeBox({3.0f, 3.0f, 0.2f});
    behindRenderer.material.color = {0.0f, 0.0f, 1.0f, 1.0f};
    driver.SetScreenSize(128, 128);
    driver.Step();

    engine::RenderList list;
    engine::AddSceneView(engine(), 1.0f, list);
    ASSERT_TRUE(list.scene.present);
    // Checking the gathered list first separates a mesh lost on the way from the engine from one
    // that was drawn wrongly.
    ASSERT_EQ(list.scene.meshes.size(), 2u);
    renderer.Draw(list, 128, 128);
    const auto centre = renderer.ReadPixels(64, 64, 1, 1);
    // The material is lit, so its full red of 255 is not expected; the limits only need to tell
    // red from blue.
    EXPECT_GT(centre[0], 120) << "the red sphere in front";
    EXPECT_LT(centre[2], 40) << "the blue box behind it is hidden";
    const auto aside = renderer.ReadPixels(64 + 25, 64, 1, 1);
    EXPECT_GT(aside[2], 100) << "the box shows around the sphere";
    const auto corner = renderer.ReadPixels(0, 0, 1, 1);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << "the camera's background";
    // Lit from above: the sphere's top is brighter than its bottom.
    EXPECT_GT(renderer.ReadPixels(64, 72, 1, 1)[0], renderer.ReadPixels(64, 56, 1, 1)[0]);
}

}  // namespace

namespace {

// Follows one image from the target through the encoder, the disk and the decoder. The target is
// larger than the 64 x 64 window, so a full read-back cannot come from the window by accident.
TEST_F(GlRendererTest, ARenderTargetOfItsOwnSizeBecomesARealJpegFile) {
    desktop::SdlWindow window({"test", 64, 64, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont);
    desktop::GlRenderTarget target(320, 180);
    ASSERT_TRUE(target.complete());
    engine::RenderList list;
    list.clear = {0.0f, 0.0f, 1.0f, 1.0f};
    engine::QuadItem corner;
    corner.max = {40, 40};
    corner.color = {1.0f, 1.0f, 0.0f, 1.0f};
    list.items.emplace_back(corner);
    // Drawing and reading both act on the bound framebuffer, so the two calls must stay between
    // Bind and Unbind.
    target.Bind();
    renderer.Draw(list, target.width(), target.height());
    const auto rgb = renderer.ReadPixels(0, 0, target.width(), target.height());
    desktop::GlRenderTarget::Unbind();
    ASSERT_EQ(rgb.size(), 320u * 180u * 3u);
    EXPECT_EQ(rgb[0], 255) << "yellow in the bottom-left corner of the target";
    EXPECT_EQ(rgb[2], 0);

    // The rows go in bottom first and come back from the decoder top first, which is what the
    // corner checks further down rely on.
    const auto jpeg = desktop::EncodeJpeg(rgb, 320, 180, 90);
    ASSERT_GT(jpeg.size(), 100u);
    const testing_support::TempFolder folder;
    const auto file = folder / "TalkingPhoto_test.jpg";
    ASSERT_TRUE(desktop::WriteFileAtomically(file, jpeg));
    std::ifstream in(file, std::ios::binary);
    // The empty braces make a default iterator, which marks the end of the stream, so the whole
    // file is read.
    const std::vector<std::uint8_t> back((std::istreambuf_iterator<char>(in)), {});
    const auto decoded = desktop::DecodeJpeg(back);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 320);
    EXPECT_EQ(decoded->height, 180);
    // Top row first in the file: the yellow corner is in the last rows, on the left.
    const std::size_t bottomLeft = static_cast<std::size_t>((179 * 320 + 5) * 3);
    // JPEG is lossy, so the decoded colours are held to limits and not to exact values. The sample
    // lies five pixels in from the left on row 179, the last one.
    EXPECT_GT(decoded->rgb[bottomLeft], 200);
    EXPECT_LT(decoded->rgb[bottomLeft + 2], 80);
    EXPECT_GT(decoded->rgb[2], 200) << "blue at the top-left";
    EXPECT_LT(desktop::EncodeJpeg(rgb, 320, 180, 10).size(), jpeg.size()) << "quality matters";
}

}  // namespace

namespace {

// A square skinned wholly to joint 1, which moves it to the right half and turns it: the GPU
// draws it where the joint matrix says, with its slanted edges smoothed by multisampling.
TEST_F(GlRendererTest, ASkinnedMeshIsDrawnWhereItsJointPutsItWithSmoothEdges) {
    desktop::SdlWindow window({"test", 64, 64, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont);
    desktop::GlRenderTarget target(128, 128);
    ASSERT_TRUE(target.complete());
    // The smoothing check at the end depends on this: with one sample per pixel, the edges would
    // have no colours in between.
    EXPECT_EQ(target.samples(), 4);
    auto square = std::make_shared<engine::Mesh>();
    const glm::vec3 facing{0.0f, 0.0f, 1.0f};
    square->vertices = {{{-0.25f, -0.25f, 0.0f}, facing, {0, 0}},
                        {{0.25f, -0.25f, 0.0f}, facing, {1, 0}},
                        {{0.25f, 0.25f, 0.0f}, facing, {1, 1}},
                        {{-0.25f, 0.25f, 0.0f}, facing, {0, 1}}};
    square->indices = {0, 1, 2, 0, 2, 3};
    engine::SkinInfluence onJoint1;
    onJoint1.joints = {1, 0, 0, 0};
    // One influence per vertex, in the same order as the four vertices.
    square->skin.assign(4, onJoint1);
    engine::RenderList list;
    list.clear = {0.0f, 0.0f, 0.0f, 1.0f};
    list.scene.present = true;
    // This maps x from -1..1 onto 128 pixels, so x lands at (x + 1) * 64: 0.5 at pixel 96, -0.5 at
    // 32 and 0 at 64.
    list.scene.projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -10.0f, 10.0f);
    engine::MeshItem item;
    item.mesh = square;
    item.color = {1.0f, 0.0f, 0.0f, 1.0f};
    item.unlit = true;
    item.model = glm::translate(glm::mat4(1.0f), {-0.5f, 0.0f, 0.0f});  // left out when skinned
    // The rotation applies first, so the square turns about its own centre and is then moved.
    // Joint 0 stays at identity: vertices bound to it by mistake would cover the centre, which is
    // expected to be black.
    item.joints = {glm::mat4(1.0f), glm::rotate(glm::translate(glm::mat4(1.0f), {0.5f, 0.0f, 0.0f}),
                                                glm::radians(30.0f), facing)};
    list.scene.meshes.push_back(item);
    target.Bind();
    renderer.Draw(list, target.width(), target.height());
    EXPECT_GT(renderer.ReadPixels(96, 64, 1, 1)[0], 250) << "at x = 0.5, where joint 1 put it";
    EXPECT_EQ(renderer.ReadPixels(32, 64, 1, 1)[0], 0) << "not where the rigid model would be";
    EXPECT_EQ(renderer.ReadPixels(64, 64, 1, 1)[0], 0);
    // Across the slanted edges, pixels part covered come out in between.
    const auto row = renderer.ReadPixels(64, 70, 64, 1);
    // The row crosses the square's left and right edges. With four samples, a partly covered pixel
    // resolves to about 64, 128 or 191, well inside the limits of 20 and 235.
    int between = 0;
    for (std::size_t x = 0; x < 64; ++x) {
        between += row[x * 3] > 20 && row[x * 3] < 235 ? 1 : 0;
    }
    desktop::GlRenderTarget::Unbind();
    EXPECT_GE(between, 2) << "both edges are smoothed";
}

}  // namespace

namespace {

// The still set is drawn once and reused, but never shown stale: a change to it, or to the
// camera, draws it again; moving meshes are drawn over it every frame.
TEST_F(GlRendererTest, TheStillSetIsRedrawnWhenItChangesAndMovingMeshesGoOnTop) {
    desktop::SdlWindow window({"test", 64, 64, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont);
    engine::RenderList list;
    list.scene.present = true;
    list.scene.projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -10.0f, 10.0f);
    engine::MeshItem wall;
    // At two units wide and high the wall fills the whole view. The figure, half a unit across at
    // the origin, covers pixels 24 to 40 and is nearer than the wall at z = -1.
    wall.mesh = engine::MakeBox({2.0f, 2.0f, 0.1f});
    wall.model = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -1.0f});
    wall.color = {1.0f, 0.0f, 0.0f, 1.0f};
    wall.unlit = true;
    wall.still = true;
    engine::MeshItem figure;
    figure.mesh = engine::MakeBox({0.5f, 0.5f, 0.5f});
    figure.color = {0.0f, 1.0f, 0.0f, 1.0f};
    figure.unlit = true;
    list.scene.meshes = {wall, figure};
    const auto colourAt = [&renderer](int x, int y) { return renderer.ReadPixels(x, y, 1, 1); };
    // The first frame has to draw the still set and the second can reuse it; both must look the
    // same.
    for (int frame = 0; frame < 2; ++frame) {
        renderer.Draw(list, 64, 64);
        EXPECT_GT(colourAt(4, 4)[0], 250) << "the wall, frame " << frame;
        EXPECT_GT(colourAt(32, 32)[1], 250) << "the figure over it, frame " << frame;
    }
    // The list holds copies, so the changes are made to its entries and not to wall and figure.
    list.scene.meshes[0].color = {0.0f, 0.0f, 1.0f, 1.0f};
    // The move takes the figure to pixels 40 to 56, which uncovers the centre and puts it over
    // (48, 48).
    list.scene.meshes[1].model = glm::translate(glm::mat4(1.0f), {0.5f, 0.5f, 0.0f});
    renderer.Draw(list, 64, 64);
    EXPECT_GT(colourAt(4, 4)[2], 250) << "the wall's new colour";
    EXPECT_GT(colourAt(32, 32)[2], 250) << "where the figure was, the wall shows again";
    EXPECT_GT(colourAt(48, 48)[1], 250) << "the figure where it moved";
    // Only the view changes here, not the wall's own item. Shifted by 1.5, the wall starts at x =
    // 0.5, pixel 48, so pixel 4 is left bare.
    list.scene.view = glm::translate(glm::mat4(1.0f), {1.5f, 0.0f, 0.0f});
    renderer.Draw(list, 64, 64);
    EXPECT_LT(colourAt(4, 4)[2], 10) << "the camera moved: the wall no longer covers the left";
}

}  // namespace
