// The committed character models hold what the scenes ask of them: a clip for every state of
// each figure's animator graph (as long as the state), the partner clips the companion is
// sent, and the joints the procedural layers and touch zones move.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "scenes/talking/talking_scene.h"
#include "support/headless_test.h"
#include "talking/animation_config.h"

namespace {

const std::filesystem::path kModels = PELKO_CHARACTERS_DIR;

// The JSON chunk of a glTF binary, or null when the file is not one.
nlohmann::json ReadGlbJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        if (at + 4 <= bytes.size()) {
            std::memcpy(&value, bytes.data() + at, 4);
        }
        return value;
    };
    const std::uint32_t length = word(12);
    if (bytes.size() < 20 || word(0) != 0x46546C67u || word(4) != 2 || word(16) != 0x4E4F534Au ||
        20 + std::size_t{length} > bytes.size()) {
        return nullptr;
    }
    return nlohmann::json::parse(bytes.begin() + 20, bytes.begin() + 20 + length, nullptr, false);
}

struct Model {
    std::map<std::string, float> clips;  // name to length in seconds
    std::set<std::string> nodes;
    std::size_t joints = 0;
};

Model Load(const char* name) {
    const nlohmann::json doc = ReadGlbJson(kModels / name);
    Model model;
    if (!doc.is_object()) {
        ADD_FAILURE() << name << " is not a glTF binary";
        return model;
    }
    for (const auto& node : doc.value("nodes", nlohmann::json::array())) {
        model.nodes.insert(node.value("name", ""));
    }
    for (const auto& skin : doc.value("skins", nlohmann::json::array())) {
        model.joints = std::max(model.joints, skin["joints"].size());
    }
    for (const auto& animation : doc.value("animations", nlohmann::json::array())) {
        float end = 0.0f;
        for (const auto& sampler : animation["samplers"]) {
            const auto& input = doc["accessors"][sampler["input"].get<std::size_t>()];
            end = std::max(end, input["max"][0].get<float>());
        }
        model.clips[animation.value("name", "")] = end;
    }
    return model;
}

class CharacterModelsTest : public testing_support::HeadlessTest {
  protected:
    CharacterModelsTest() {
        pelko::RegisterTalkingScene(engine().scenes());
        engine().scenes().LoadSceneNow(pelko::kTalkingScene);
        driver.Step();
    }
    const engine::AnimatorController& GraphOf(const char* object) {
        const auto* animator = engine().Find(object)->GetComponent<engine::Animator>();
        return *animator->controller;
    }
    // Every state of the graph has a clip of its length (to one 20 fps frame).
    static void ExpectClipsForEveryState(const engine::AnimatorController& graph,
                                         const Model& model, const char* file) {
        for (const auto& layer : graph.layers) {
            for (const auto& state : layer.states) {
                const auto clip = model.clips.find(state.name);
                if (clip == model.clips.end()) {
                    ADD_FAILURE() << file << " has no clip \"" << state.name << "\"";
                    continue;
                }
                EXPECT_NEAR(clip->second, state.length, 0.051f)
                    << file << ": \"" << state.name << "\" is not as long as its state";
            }
        }
    }
};

TEST_F(CharacterModelsTest, PelkoHasAClipOfTheRightLengthForEveryStateOfItsGraph) {
    const Model pelko = Load("pelko.glb");
    ExpectClipsForEveryState(GraphOf("Pelko"), pelko, "pelko.glb");
    // The music scenes' dances, and the poses the mouth and eyelid layers blend toward.
    for (const char* clip : {"Vals", "Dance_Piano", "Pose_JawOpen", "Pose_EyesClosed"}) {
        EXPECT_TRUE(pelko.clips.contains(clip)) << "pelko.glb has no clip " << clip;
    }
    // Every touch reaction the zones can fire is a clip too.
    const auto* config = engine().FindObjectOfType<pelko::AnimationConfig>();
    ASSERT_NE(config, nullptr);
    for (const auto& touch : config->animationTouches) {
        for (const auto& trigger : touch.animations) {
            EXPECT_TRUE(pelko.clips.contains(trigger)) << "no clip for reaction " << trigger;
        }
    }
}

TEST_F(CharacterModelsTest, TheFrogHasItsGraphsClipsAndEveryPartnerClip) {
    const Model frog = Load("frog.glb");
    ExpectClipsForEveryState(GraphOf("Frog"), frog, "frog.glb");
    const auto* config = engine().FindObjectOfType<pelko::AnimationConfig>();
    ASSERT_NE(config, nullptr);
    ASSERT_FALSE(config->multipleAnimations.empty());
    for (const auto& partner : config->multipleAnimations) {
        EXPECT_TRUE(frog.clips.contains(partner.eventAnimation))
            << "the frog is sent \"" << partner.eventAnimation << "\" but has no such clip";
    }
}

TEST(CharacterModels, HoldTheJointsTheLayersAndTouchZonesMove) {
    // Touch zones follow Head, Body, the arms and the legs; the mouth opens with Jaw; the
    // lids blink with the eyelids; the pacifier is a node of its own under the head.
    const std::vector<std::string> figure = {"Root",   "Body",   "Head",     "Jaw",
                                             "Arm_L",  "Arm_R",  "Leg_L",    "Leg_R",
                                             "Foot_L", "Foot_R", "Eyelid_L", "Eyelid_R"};
    const std::map<std::string, std::vector<std::string>> extra = {
        {"pelko.glb", {"Hand_L", "Hand_R", "Ear_L", "Ear_R", "Pacifier", "Pelko"}},
        {"frog.glb", {"Frog"}}};
    for (const auto& [file, more] : extra) {
        const Model model = Load(file.c_str());
        for (const auto& names : {figure, more}) {
            for (const auto& name : names) {
                EXPECT_TRUE(model.nodes.contains(name)) << file << " has no node " << name;
            }
        }
        EXPECT_GT(model.joints, 0u) << file << " is not skinned";
        EXPECT_LE(model.joints, 64u) << file << " has more joints than the skinning shader takes";
    }
}

TEST(CharacterModels, AreSmallAndTheRoomIsThere) {
    for (const char* file : {"pelko.glb", "frog.glb", "playroom.glb"}) {
        ASSERT_TRUE(std::filesystem::exists(kModels / file)) << file;
        EXPECT_LE(std::filesystem::file_size(kModels / file), 512u * 1024u) << file;
    }
    const Model room = Load("playroom.glb");
    for (const char* node : {"Floor", "Wall", "Sky", "WindowFrame", "Rug"}) {
        EXPECT_TRUE(room.nodes.contains(node)) << "playroom.glb has no " << node;
    }
}

}  // namespace
