// The main scene laid out on the play areas of a phone (540x960), a landscape window (whose
// portrait play area is 304x540) and a tall phone (1080x2400): every interface element and
// every part of the character and the frog is on the screen, and none of them overlaps an
// interface element; with the tuning panel too.
#include <gmock/gmock.h>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_view.h"
#include "engine/ui/rect_transform.h"
#include "scenes/talking/talking_scene.h"
#include "support/headless_test.h"

namespace {

using engine::ui::Rect;

// One test case: the screen size in pixels, and whether the scene is registered with the tuning
// panel, which also changes the set of interface elements that the test looks up.
struct Screen {
    glm::ivec2 size;
    bool tuningPanel = false;
};

class TalkingLayoutTest : public testing_support::HeadlessTest,
                          public testing::WithParamInterface<Screen> {};

// The screen rectangle that the meshes under `root` cover, from their vertices.
Rect ProjectedBounds(engine::Engine& engine, engine::GameObject& root, glm::vec2 screen) {
    // Walks the tree under `root` and projects each vertex through the main camera, so the result
    // follows the current pose and scale rather than a stored bounding box.
    const engine::Camera* camera = engine::MainCamera(engine);
    const glm::mat4 viewProjection =
        camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix();
    // Starts inverted, so that the first projected vertex sets both corners.
    Rect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
    // The lambda takes itself as `self` because it has no name it could call from inside its own
    // body.
    auto visit = [&](auto& self, engine::GameObject& object) -> void {
        // Returning here skips the children too, so an inactive object hides its whole subtree.
        if (!object.activeInHierarchy()) {
            return;
        }
        if (const auto* renderer = object.GetComponent<engine::MeshRenderer>();
            renderer != nullptr && renderer->isActiveAndEnabled() && renderer->mesh) {
            const glm::mat4 mvp = viewProjection * object.transform().LocalToWorld();
            for (const engine::MeshVertex& vertex : renderer->mesh->vertices) {
                const glm::vec4 clip = mvp * glm::vec4(vertex.position, 1.0f);
                // The division by w gives -1..1, which is then mapped to 0..screen: 0.5 on a width
                // of 540 becomes (0.5 + 1) * 0.5 * 540 = 405.
                const glm::vec2 point = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * screen;
                bounds.min = glm::min(bounds.min, point);
                bounds.max = glm::max(bounds.max, point);
            }
        }
        for (engine::GameObject* child : object.children()) {
            self(self, *child);
        }
    };
    visit(visit, root);
    return bounds;
}

// The comparisons are strict, so rectangles that only share an edge, such as one ending at x = 100
// and one starting there, do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Edges are inclusive: a rectangle flush with the screen border is still inside.
bool Inside(const Rect& inner, glm::vec2 screen) {
    return inner.min.x >= 0.0f && inner.min.y >= 0.0f && inner.max.x <= screen.x &&
           inner.max.y <= screen.y;
}

std::string Show(const Rect& rect) {
    return "(" + std::to_string(rect.min.x) + ", " + std::to_string(rect.min.y) + ")-(" +
           std::to_string(rect.max.x) + ", " + std::to_string(rect.max.y) + ")";
}

TEST_P(TalkingLayoutTest, NothingLeavesTheScreenOrOverlapsTheInterface) {
    // Converted to float here so that the aspect ratio is not an integer division: 540 / 960 must
    // give 0.5625, not 0.
    const glm::vec2 screen(GetParam().size);
    // The scene has to be registered before LoadSceneNow can find it by name.
    pelko::RegisterTalkingScene(engine().scenes(), {GetParam().tuningPanel});
    driver.SetScreenSize(GetParam().size.x, GetParam().size.y);
    services.device.systemHeight = GetParam().size.y;  // the system keeps no part of the screen
    driver.Step();
    engine().scenes().LoadSceneNow(pelko::kTalkingScene);
    driver.Step(2);

    std::vector<std::pair<std::string, Rect>> interface;
    std::vector<const char*> names = {"Caption", "DressLeft", "DressRight"};
    if (GetParam().tuningPanel) {
        names.push_back("DebugTalking");
    } else {
        names.push_back("GamesButton");
        names.push_back("CollectionButton");
    }
    for (const char* name : names) {
        // Each name must exist in the loaded scene and carry a RectTransform, as both pointers are
        // used directly.
        const auto* rect = engine().Find(name)->GetComponent<engine::ui::RectTransform>();
        interface.emplace_back(name, rect->ScreenRect());
        EXPECT_TRUE(Inside(interface.back().second, screen))
            << name << " " << Show(interface.back().second);
    }
    for (std::size_t a = 0; a < interface.size(); ++a) {
        // Starting at a + 1 tests each pair once and never an element against itself: five
        // elements give ten pairs.
        for (std::size_t b = a + 1; b < interface.size(); ++b) {
            EXPECT_FALSE(Overlap(interface[a].second, interface[b].second))
                << interface[a].first << " and " << interface[b].first;
        }
    }
    for (const char* name : {"Pelko", "Frog"}) {
        const Rect figure = ProjectedBounds(engine(), *engine().Find(name), screen);
        EXPECT_TRUE(Inside(figure, screen)) << name << " " << Show(figure);
        // The figure counts as its whole bounding box, so an element in an empty corner of that
        // box is reported as well. The two figures are not compared with each other.
        for (const auto& [element, rect] : interface) {
            EXPECT_FALSE(Overlap(figure, rect))
                << name << " " << Show(figure) << " and " << element << " " << Show(rect);
        }
    }
}

// Where the flag is left out, tuningPanel stays false. The width 304 is 540 * 9 / 16 = 303.75,
// rounded.
INSTANTIATE_TEST_SUITE_P(PlayAreas, TalkingLayoutTest,
                         testing::Values(Screen{{540, 960}}, Screen{{304, 540}},
                                         Screen{{1080, 2400}}, Screen{{540, 960}, true},
                                         Screen{{1080, 2400}, true}),
                         [](const testing::TestParamInfo<Screen>& param) {
                             // GoogleTest needs unique names of letters, digits and underscores,
                             // so the suffix tells apart the cases that share a size.
                             return std::to_string(param.param.size.x) + "x" +
                                    std::to_string(param.param.size.y) +
                                    (param.param.tuningPanel ? "WithTuningPanel" : "");
                         });

}  // namespace
