// World-space sprites through the real renderer (SDL's offscreen driver, Mesa's llvmpipe):
// mirrored pictures, alpha over what is below, negative orders under the meshes, and how long
// a picture is kept.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/sdl_window.h"
#include "engine/log.h"
#include "engine/render/mesh.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

engine::SpriteItem Item(glm::vec2 at, glm::vec2 size, engine::Color color, int order,
                        std::string texture = {}) {
    engine::SpriteItem item;
    item.model =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(at, 0.0f)), glm::vec3(size, 1.0f));
    item.texture = std::move(texture);
    item.color = color;
    item.sortingOrder = order;
    return item;
}

TEST(GlSprites, PicturesAreMirroredBlendedAndLayeredAroundTheMeshes) {
    engine::log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::TempFolder data;
    // Eight texels: four red on the left, four green on the right.
    unsigned char pixels[32] = {};
    for (int i = 0; i < 8; ++i) {
        pixels[i * 4 + (i < 4 ? 0 : 1)] = 255;
        pixels[i * 4 + 3] = 255;
    }
    ASSERT_NE(stbi_write_png((data / "pair.png").c_str(), 8, 1, 4, pixels, 32), 0);

    desktop::SdlWindow window({"test", 64, 64, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont, data.path());
    ASSERT_TRUE(renderer.ready());

    engine::RenderList list;
    list.clear = {0.0f, 0.0f, 0.0f, 1.0f};
    list.scene.present = true;
    list.scene.view = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));
    list.scene.projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 100.0f);
    // The bottom half: the pair mirrored (scale -1 in x), then half-transparent blue over its
    // right quarter.
    engine::SpriteItem pair = Item({0.0f, -0.5f}, {-2.0f, 1.0f}, {1, 1, 1, 1}, 0, "pair.png");
    list.scene.sprites.push_back(pair);
    list.scene.sprites.push_back(Item({0.75f, -0.5f}, {0.5f, 1.0f}, {0, 0, 1, 0.5f}, 3));
    // The top half: yellow under a mesh, which covers its left half.
    list.scene.sprites.insert(list.scene.sprites.begin(),
                              Item({0.0f, 0.5f}, {2.0f, 1.0f}, {1, 1, 0, 1}, -2));
    engine::MeshItem box;
    box.mesh = engine::MakeBox({1.0f, 1.0f, 0.2f});
    box.model = glm::translate(glm::mat4(1.0f), glm::vec3(-0.5f, 0.5f, 0.0f));
    box.color = {0.0f, 0.0f, 0.0f, 1.0f};
    list.scene.meshes.push_back(box);

    renderer.Draw(list, 64, 64);
    const auto rgb = renderer.ReadPixels(0, 0, 64, 64);
    auto pixel = [&](int x, int y) {
        const std::size_t at = static_cast<std::size_t>((y * 64 + x) * 3);
        return std::array<int, 3>{rgb[at], rgb[at + 1], rgb[at + 2]};
    };
    EXPECT_EQ(pixel(4, 16), (std::array<int, 3>{0, 255, 0})) << "mirrored: green on the left";
    EXPECT_EQ(pixel(36, 16), (std::array<int, 3>{255, 0, 0}));
    const auto blended = pixel(60, 16);
    EXPECT_NEAR(blended[0], 128, 2) << "half blue over red";
    EXPECT_NEAR(blended[2], 128, 2);
    EXPECT_EQ(pixel(48, 48), (std::array<int, 3>{255, 255, 0}));
    EXPECT_EQ(pixel(16, 48), (std::array<int, 3>{0, 0, 0})) << "the mesh covers the yellow";
}

TEST(GlSprites, APictureNotDrawnForAWhileIsLetGoAndReadFromItsFileAgain) {
    engine::log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::TempFolder data;
    const auto writeColour = [&data](unsigned char r, unsigned char g) {
        const unsigned char pixel[4] = {r, g, 0, 255};
        return stbi_write_png((data / "one.png").c_str(), 1, 1, 4, pixel, 4) != 0;
    };
    ASSERT_TRUE(writeColour(255, 0));

    desktop::SdlWindow window({"test", 16, 16, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont, data.path());
    ASSERT_TRUE(renderer.ready());
    engine::RenderList shown;
    shown.clear = {0.0f, 0.0f, 0.0f, 1.0f};
    shown.scene.present = true;
    shown.scene.view = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));
    shown.scene.projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 100.0f);
    shown.scene.sprites.push_back(Item({0.0f, 0.0f}, {2.0f, 2.0f}, {1, 1, 1, 1}, 0, "one.png"));
    engine::RenderList empty = shown;
    empty.scene.sprites.clear();
    const auto centre = [&renderer] {
        const auto rgb = renderer.ReadPixels(8, 8, 1, 1);
        return std::array<int, 3>{rgb[0], rgb[1], rgb[2]};
    };

    renderer.Draw(shown, 16, 16);
    EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
    ASSERT_TRUE(writeColour(0, 255));
    // Within the while, the picture is the one read before.
    for (int frame = 0; frame < desktop::GlRenderer::kPictureFrames; ++frame) {
        renderer.Draw(empty, 16, 16);
    }
    renderer.Draw(shown, 16, 16);
    EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
    // After it, the file is read again.
    for (int frame = 0; frame <= desktop::GlRenderer::kPictureFrames; ++frame) {
        renderer.Draw(empty, 16, 16);
    }
    renderer.Draw(shown, 16, 16);
    EXPECT_EQ(centre(), (std::array<int, 3>{0, 255, 0}));
    // Keeping only what the last two frames drew (the soak's setting), three frames suffice.
    renderer.KeepOnlyRecent(2);
    ASSERT_TRUE(writeColour(255, 0));
    for (int frame = 0; frame < 3; ++frame) {
        renderer.Draw(empty, 16, 16);
    }
    renderer.Draw(shown, 16, 16);
    EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
}

}  // namespace
