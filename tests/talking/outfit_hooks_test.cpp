/*
 * Checks outfit changes and the small effect hooks around the character on a headless engine. The
 * outfit tests save an index in the preferences, create the component that reads it, and look at
 * the texture names on a material shared with the test. Presses change the index and the saved
 * value at once but the texture only later, so the tests step time between checks. The last test
 * sends a partner event to companions and calls the pacifier and particle hooks directly.
 */
#include <gmock/gmock.h>

#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "support/headless_test.h"
#include "talking/dress_init.h"
#include "talking/dress_selection.h"
#include "talking/effect_hooks.h"
#include "talking/frog_animation_controller.h"

namespace {

using pelko::DataField;

class OutfitTest : public testing_support::HeadlessTest {
  protected:
    // Builds the scene on request rather than in a constructor, because a test has to save its
    // outfit index before the component wakes and reads it. The batch ends on return, so the
    // caller gets a component that woke with its fields set.
    pelko::DressSelection& Selection() {
        auto batch = engine().DeferAwake();
        auto& pelkoObject = Object("Pelko");
        animator = &pelkoObject.AddComponent<engine::Animator>();
        // This controller has no layers, so no transition uses up a trigger and a test can still
        // find it set after a press.
        animator->controller = std::make_shared<engine::AnimatorController>();
        auto& selection = Object("Dress").AddComponent<pelko::DressSelection>();
        selection.dressMaterial = material;
        selection.textures = textures;
        selection.animator = animator;
        particles = &Object("Stars").AddComponent<engine::ParticleSystem>();
        selection.particulas = particles;
        return selection;
    }
    [[nodiscard]] std::string Worn() const { return material->GetTexture("_MainTex"); }

    // The components hold this same material, so a texture they set shows up in Worn.
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
    std::vector<std::string> textures = {"Outfits/outfit_0.png", "Outfits/outfit_1.png",
                                         "Outfits/outfit_2.png"};
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* particles = nullptr;
};

TEST_F(OutfitTest, TheSavedOutfitIsWornAndAnOutOfRangeOneStartsAtZero) {
    struct Case {
        int saved;
        const char* worn;
    };
    // With three textures the valid indices are 0 to 2, so 5 and -2 both fall back to 0. The 1
    // comes first, which means the 5 has to change the texture from outfit_1 to pass.
    for (const Case& c : {Case{1, "Outfits/outfit_1.png"}, Case{5, "Outfits/outfit_0.png"},
                          Case{-2, "Outfits/outfit_0.png"}}) {
        services.prefs.SetInt("CURRENT_DRESS", c.saved);
        {
            // DressInit wakes when this scope closes, with its material and textures assigned. The
            // checks follow without a step, so the outfit has to be on by then.
            auto batch = engine().DeferAwake();
            auto& init = Object("Init").AddComponent<pelko::DressInit>();
            init.dressMaterial = material;
            init.textures = textures;
        }
        EXPECT_EQ(Worn(), c.worn) << "saved " << c.saved;
        EXPECT_EQ(material->GetTexture("_EmissionMap"), c.worn);
    }
    services.prefs.SetInt("CURRENT_DRESS", 5);
    auto& selection = Selection();
    EXPECT_EQ(selection.currentDress, 0);
    // The index falls back to 0 in memory only; the saved 5 stays until a press writes a new one.
    EXPECT_EQ(services.prefs.GetInt("CURRENT_DRESS", -1), 5) << "nothing is saved at creation";
}

TEST_F(OutfitTest, OutfitsWrapBothWaysAndSwapHalfASecondAfterThePress) {
    services.prefs.SetInt("CURRENT_DRESS", 2);
    auto& selection = Selection();
    driver.Step();
    // From 2, the last of three, the next index wraps to 0; Prev further down goes from 0 back to
    // 2.
    selection.Next();
    EXPECT_EQ(selection.currentDress, 0) << "from the last to the first";
    EXPECT_EQ(services.prefs.GetInt("CURRENT_DRESS", -1), 0) << "saved at once";
    EXPECT_TRUE(animator->IsTriggerSet("LookingFlowers"));
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(Worn(), "Outfits/outfit_2.png") << "the swap waits half a second";
    // Just past the half second, so the delayed swap has happened.
    driver.StepFor(0.55f);
    EXPECT_EQ(Worn(), "Outfits/outfit_0.png");
    selection.Prev();
    EXPECT_EQ(selection.currentDress, 2) << "from the first to the last";
}

TEST_F(OutfitTest, PressesWhileTalkingDoNothingAndTwoQuickPressesBothSwap) {
    auto& selection = Selection();
    driver.Step();
    animator->SetBool("IsTalking", true);
    selection.Next();
    EXPECT_EQ(selection.currentDress, 0);
    // Talking has to be switched off again, or the presses below would be ignored too.
    animator->SetBool("IsTalking", false);

    selection.Next();  // to 1
    driver.StepFor(0.2f);
    selection.Next();  // to 2, 0.2 s later
    // Now 0.55 s after the first press but only 0.35 s after the second. The first swap must put
    // on outfit 1, its own choice, although the current index is already 2.
    driver.StepFor(0.35f);
    EXPECT_EQ(Worn(), "Outfits/outfit_1.png") << "the first press's swap";
    // This brings the second press to 0.55 s, so its swap is due as well.
    driver.StepFor(0.2f);
    EXPECT_EQ(Worn(), "Outfits/outfit_2.png") << "the second press's swap";
    EXPECT_EQ(services.prefs.GetInt("CURRENT_DRESS", -1), 2);
}

TEST_F(OutfitTest, CompanionsJoinInAndHooksDriveTheirEffects) {
    auto graph = std::make_shared<engine::AnimatorController>();
    graph->layers.push_back(
        {"Base", "Idle", {{"Idle", 1.0f}, {"Wave", 1.0f}}, {{"", "Wave", "Wave", {}, {}}}});
    auto& frogObject = Object("Frog");
    auto& frogAnimator = frogObject.AddComponent<engine::Animator>();
    frogAnimator.controller = graph;
    // The controller was assigned after the animator was added, so it is rebound to start from the
    // new graph.
    frogAnimator.Rebind();
    frogObject.AddComponent<pelko::FrogAnimationController>();
    // A companion whose controller has gone ignores the partner trigger.
    auto& goneObject = Object("GoneFrog");
    auto& goneAnimator = goneObject.AddComponent<engine::Animator>();
    goneObject.AddComponent<pelko::FrogAnimationController>();
    engine().Destroy(goneAnimator);
    driver.Step();
    // The event carries the trigger's name, which the companion fires on its own animator; the
    // step after it lets the transition to Wave happen.
    pelko::EventManager::Manager().Send(pelko::Evento::ANIMATION_MULTIPLE, std::string("Wave"));
    driver.Step();
    EXPECT_EQ(frogAnimator.CurrentStateName(0), "Wave");

    auto& pacifierObject = Object("Pacifier");
    auto& pacifier = pacifierObject.AddComponent<engine::MeshRenderer>();
    auto& hooks = Object("Hooks").AddComponent<pelko::Pacifier_Fix>();
    hooks.DisableChupete();  // no pacifier set yet: nothing happens
    // The hook works on the renderer's enabled flag, so the pacifier object stays in place and can
    // be shown again.
    hooks.pacifier = &pacifier;
    hooks.DisableChupete();
    EXPECT_FALSE(pacifier.enabled());
    hooks.EnableChupete();
    EXPECT_TRUE(pacifier.enabled());

    auto& effects = Object("Effects").AddComponent<pelko::Activa_Particulas>();
    effects.Particle_Stars = &Object("Stars").AddComponent<engine::ParticleSystem>();
    effects.ActivarStar();
    EXPECT_TRUE(effects.Particle_Stars->isPlaying());
    effects.ActivarSalto();  // no dust set: nothing happens
    driver.StepFor(1.0f);
    EXPECT_FALSE(effects.Particle_Stars->isPlaying()) << "the burst fades out";
}

}  // namespace
