// Loaded models: a skinned vertex goes where the joint matrices of the playing clip put it,
// the three interpolations give their own in-betweens, and a bad file is refused with one log
// line and no crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/model/gltf_loader.h"
#include "engine/model/model_instance.h"
#include "engine/model/pose.h"
#include "engine/render/camera.h"
#include "engine/render/scene_view.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "support/headless_test.h"
#include "support/temp_folder.h"
#include "tiny_gltf_file.h"

namespace {

class ModelTest : public testing_support::HeadlessTest {};

// Compares axis by axis, so a failure names the axis that is off; what says which vertex and
// moment were being checked.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Runs the whole path from file bytes to drawn vertex: parse the figure, let an Animator play its
// clip on the instance's nodes, collect the scene's mesh items, then skin single vertices on the
// CPU with the joints and morph weights the renderer would receive.
TEST_F(ModelTest, ASkinnedVertexGoesWhereTheClipsJointMatricesPutIt) {
    const auto bytes = testing_support::TwoJointFigure().Glb();
    const engine::ModelLoadResult loaded = engine::ParseGltf(bytes, "figure");
    ASSERT_TRUE(loaded.model) << loaded.error;
    ASSERT_EQ(loaded.model->skins.size(), 1u);
    ASSERT_NE(loaded.model->FindClip("Bend"), nullptr);

    Object("Main Camera").AddComponent<engine::Camera>().transform().localPosition = {0, 1, 8};
    auto& figure = Object("Figure");
    auto graph = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    // The default state must name an entry of states. With just this one state the clip plays from
    // the first frame and no transition is needed.
    layer.defaultState = "Bend";
    layer.states = {{"Bend", 1.0f, {}, "Bend", 1.0f, false}};
    graph->layers.push_back(layer);
    figure.AddComponent<engine::Animator>().controller = graph;
    auto& instance = figure.AddComponent<engine::ModelInstance>();
    // The model is set before Instantiate, which builds from it the node objects and renderers
    // checked next.
    instance.model = loaded.model;
    instance.Instantiate();
    ASSERT_NE(instance.Node("Tip"), nullptr);
    ASSERT_EQ(instance.renderers().size(), 1u);

    // Root slides to x = t and Tip, one unit above it, turns t quarter turns about z.
    const float h = 0.70710678f;
    // At t = 0.5 Tip's joint is at (0.5, 1) and its vertex, one unit above it, swings to (0.5 - h,
    // 1 + h). The shared vertex rests at y = 1.5 and takes half of each joint's result: at t = 1
    // Root puts it at (1, 1.5) and Tip at (0.5, 1), so it ends at (0.75, 1.25). The Open morph
    // moves just the vertex on Root, by 1 in z.
    const struct {
        float time;
        float open;
        glm::vec3 root, tip, between;
    } cases[] = {
        {0.0f, 0.0f, {0, 0, 0}, {0, 2, 0}, {0, 1.5f, 0}},
        {0.5f,
         0.0f,
         {0.5f, 0, 0},
         {0.5f - h, 1 + h, 0},
         {0.5f * (0.5f) + 0.5f * (0.5f - 0.5f * h), 0.5f * 1.5f + 0.5f * (1 + 0.5f * h), 0}},
        {1.0f, 1.0f, {1, 0, 1}, {0, 1, 0}, {0.75f, 1.25f, 0}},
    };
    float at = 0.0f;
    for (const auto& c : cases) {
        // Steps by the difference from the last case, so the clock lands a millionth of a second
        // past each listed time and even the first case gets a step above zero. The resulting
        // error is far below the 1e-4 tolerance.
        driver.Step(1, c.time - at + 1e-6f);
        at = c.time + 1e-6f;
        // The weight is set after the frame has stepped, so ApplyPose is called by hand before the
        // render list is built from the pose.
        instance.SetMorphWeight("Open", c.open);
        instance.ApplyPose();
        // A new list for each case, since AddSceneView adds to what it is given and the check
        // below expects exactly one mesh.
        engine::RenderList list;
        engine::AddSceneView(engine(), 1.0f, list);
        ASSERT_EQ(list.scene.meshes.size(), 1u);
        const engine::MeshItem& item = list.scene.meshes[0];
        ASSERT_EQ(item.joints.size(), 2u);
        const std::vector<float> weights(item.morphWeights.begin(), item.morphWeights.end());
        const std::string when = "at " + std::to_string(c.time) + " s";
        ExpectNear(engine::SkinnedPosition(*item.mesh, 0, item.joints, weights), c.root,
                   "the vertex on Root " + when);
        ExpectNear(engine::SkinnedPosition(*item.mesh, 1, item.joints, weights), c.tip,
                   "the vertex on Tip " + when);
        ExpectNear(engine::SkinnedPosition(*item.mesh, 2, item.joints, weights), c.between,
                   "the vertex shared by both " + when);
    }
    // The node objects carry the pose, so anything riding on a bone follows it.
    ExpectNear(instance.Node("Tip")->transform().position(), {1, 1, 0}, "Tip's object");
}

// Samples hand-built clips without an engine or a file, so a wrong in-between points at the
// sampling itself.
TEST(ModelPoseTest, EachInterpolationGivesItsOwnInBetweens) {
    engine::Model model;
    model.nodes.resize(1);
    // Builds a one-channel clip for node 0 with keys at 0, 1 and 2 seconds. The number of values
    // must suit the interpolation: three floats per key, or nine for the cubic spline.
    const auto clipWith = [](engine::Interpolation interpolation, std::vector<float> values) {
        engine::AnimationClip clip;
        engine::AnimationChannel channel;
        channel.node = 0;
        channel.interpolation = interpolation;
        channel.times = {0.0f, 1.0f, 2.0f};
        channel.values = std::move(values);
        clip.channels.push_back(std::move(channel));
        clip.duration = 2.0f;
        return clip;
    };
    // Keys 0, 4, 4 along x; the cubic spline with flat tangents eases in and out.
    const std::vector<float> keys = {0, 0, 0, 4, 0, 0, 4, 0, 0};
    // Each key becomes in-tangent, value, out-tangent, so the three keys take 27 floats instead of
    // 9.
    std::vector<float> cubic;
    for (int k = 0; k < 3; ++k) {
        cubic.insert(cubic.end(), {0, 0, 0});  // in-tangent
        cubic.insert(cubic.end(), keys.begin() + k * 3, keys.begin() + k * 3 + 3);
        cubic.insert(cubic.end(), {0, 0, 0});  // out-tangent
    }
    // Between the first two keys linear gives 4 x 0.25 = 1, while the flat-tangent cubic gives 4 x
    // (3 x 0.25² - 2 x 0.25³) = 0.625. Step holds 0 until the next key's exact time. The last two
    // rows lie outside the keys, where the nearest end key's value is held: 0 before the start and
    // 4 after the end.
    const struct {
        engine::Interpolation interpolation;
        float time;
        float x;
    } cases[] = {
        {engine::Interpolation::Linear, 0.25f, 1.0f},
        {engine::Interpolation::Linear, 1.5f, 4.0f},
        {engine::Interpolation::Step, 0.99f, 0.0f},
        {engine::Interpolation::Step, 1.0f, 4.0f},
        {engine::Interpolation::CubicSpline, 0.25f, 0.625f},
        {engine::Interpolation::CubicSpline, 0.5f, 2.0f},
        {engine::Interpolation::Linear, -1.0f, 0.0f},
        {engine::Interpolation::CubicSpline, 9.0f, 4.0f},
    };
    for (const auto& c : cases) {
        const auto clip = clipWith(
            c.interpolation, c.interpolation == engine::Interpolation::CubicSpline ? cubic : keys);
        // Every case starts from a fresh rest pose, so no result can be left over from the case
        // before.
        engine::Pose pose = engine::RestPose(model);
        engine::SampleClip(model, clip, c.time, pose);
        EXPECT_NEAR(pose.nodes[0].translation.x, c.x, 1e-5f)
            << static_cast<int>(c.interpolation) << " at " << c.time;
    }
}

TEST_F(ModelTest, ABadFileIsRefusedWithOneClearLine) {
    using testing_support::TinyGltf;
    // Each case damages its own new copy of a good figure, so the one change made is the only
    // reason to refuse it. The parameter is a plain function pointer, which means the lambdas
    // passed in cannot capture anything.
    const auto glb = [](void (*change)(TinyGltf&)) {
        TinyGltf gltf = testing_support::TwoJointFigure();
        change(gltf);
        return gltf.Glb();
    };
    // Each row pairs the bytes of a bad file with words that its log line must contain. The node
    // loop makes node 1 a child of node 2, its own descendant, a circle that a plain recursive
    // walk would never leave.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"truncated",
         [] {
             auto bytes = testing_support::TwoJointFigure().Glb();
             bytes.resize(bytes.size() / 2);
             return bytes;
         }(),
         ""},
        {"not a model", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, ""},
        {"accessor out of range", glb([](TinyGltf& g) {
             g.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 99;
         }),
         "accessor 99 does not exist"},
        {"view past its buffer",
         glb([](TinyGltf& g) { g.doc["bufferViews"][0]["byteLength"] = 1 << 20; }),
         "outside the buffer"},
        {"absurd count", glb([](TinyGltf& g) { g.doc["accessors"][0]["count"] = 2000000000; }),
         "elements"},
        {"index past the vertices", glb([](TinyGltf& g) {
             // The mesh has three vertices, so 2 is the highest valid index and 7 points past
             // them.
             g.doc["meshes"][0]["primitives"][0]["indices"] =
                 g.Accessor<std::uint16_t>({0, 1, 7}, "SCALAR", 1, 5123);
         }),
         "has index 7 of 3 vertices"},
        {"too many joints", glb([](TinyGltf& g) {
             // All 65 entries name node 1, which exists, so the number of joints is the only thing
             // wrong.
             g.doc["skins"][0]["joints"] = nlohmann::json::array();
             for (int i = 0; i < 65; ++i)
                 g.doc["skins"][0]["joints"].push_back(1);
         }),
         "65 joints"},
        {"node loop", glb([](TinyGltf& g) { g.doc["nodes"][2]["children"] = {1}; }), "loop"},
        {"key times backwards", glb([](TinyGltf& g) {
             g.doc["animations"][0]["samplers"][0]["input"] = g.Floats({1, 0}, "SCALAR", 1);
         }),
         "go backwards"},
        {"external buffer",
         [] {
             // A JSON model whose data is "elsewhere": nothing outside the file is opened.
             TinyGltf gltf = testing_support::TwoJointFigure();
             // The byte length stays true, leaving the outside reference as the only fault. The
             // text is written as bare JSON, without the binary container the other cases use.
             gltf.doc["buffers"] = {{{"uri", "../../secret.bin"}, {"byteLength", gltf.bin.size()}}};
             const std::string text = gltf.doc.dump();
             return std::vector<std::uint8_t>(text.begin(), text.end());
         }(),
         "secret.bin"},
    };
    const testing_support::TempFolder folder;
    for (const auto& c : cases) {
        // All cases reuse one file name, so the stream truncates: a short case must not keep the
        // tail of a longer one. The temporary stream closes at the end of its statement, before
        // the file is loaded.
        const auto file = folder / "bad.glb";
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        // Emptied for each case so that the count below covers this load alone.
        logs.Clear();
        EXPECT_EQ(engine::LoadModelFile(file), nullptr) << c.name;
        const auto lines = logs.Lines();
        // Stops the test here if the count is wrong, because the checks below index the first
        // line.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("Model " + file.string() + " refused: "), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << c.name << ": " << lines[0];
    }
    // Over 32 MiB: refused before it is read.
    const auto big = folder / "big.glb";
    std::ofstream{big}.put('g');
    // Growing the file sets its size without writing 32 MiB from the test. One byte over the limit
    // is the smallest size that must be refused.
    std::filesystem::resize_file(big, engine::kMaxModelFileBytes + 1);
    logs.Clear();
    EXPECT_EQ(engine::LoadModelFile(big), nullptr);
    EXPECT_EQ(logs.Lines().size(), 1u);
    EXPECT_TRUE(logs.Lines().empty() ||
                logs.Lines()[0].find("more than 33554432") != std::string::npos);
}

}  // namespace
