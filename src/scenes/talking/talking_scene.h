// "TalkingScene", the main scene: the character, made by code, with its animation
// controller, the frog companion, the outfits, the voice loop, the talking output through the voice
// changer and the effects output. The scene values of the voice loop live here.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class SceneManager;
struct AnimatorController;
}  // namespace engine

namespace pelko {

inline constexpr const char* kTalkingScene = "TalkingScene";

struct TalkingSceneOptions {
    // Shows the tuning panel of the voice loop.
    bool tuningPanel = false;
};

void RegisterTalkingScene(engine::SceneManager& scenes, TalkingSceneOptions options = {});

// The character's animation graph: idle, listening, talking and back, the touch reactions,
// falling asleep and waking up.
[[nodiscard]] std::shared_ptr<engine::AnimatorController> MakePelkoAnimatorController();
// The reaction triggers, two per zone: head, body, left arm, right arm, legs.
[[nodiscard]] const std::vector<const char*>& ReactionTriggers();

}  // namespace pelko
