#include "app/qa_monkey.h"

#include <glm/common.hpp>
#include <utility>

#include "engine/log.h"

namespace pelko {

QaMonkey::QaMonkey(std::uint64_t seed, std::vector<std::string> scenes)
    : random_(seed), scenes_(std::move(scenes)) {
    untilSceneChange_ = std::uniform_real_distribution<float>(15.0f, 40.0f)(random_);
}

void QaMonkey::Play(engine::FrameInput& input, engine::SceneManager& scenes, float seconds) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec2 screen(static_cast<float>(input.screenWidth),
                           static_cast<float>(input.screenHeight));
    if (touching_) {
        holdLeft_ -= seconds;
        position_ = glm::clamp(position_ + drift_ * seconds, glm::vec2(0.0f), screen - 1.0f);
        const bool lift = holdLeft_ <= 0.0f;
        input.pointers.push_back(
            {0, lift ? engine::PointerAction::Up : engine::PointerAction::Move, position_});
        touching_ = !lift;
    } else if (unit(random_) < 2.0f * seconds) {  // about two touches a second
        touching_ = true;
        position_ = glm::vec2(unit(random_), unit(random_)) * (screen - 1.0f);
        // Mostly quick taps; some long presses and some drags.
        holdLeft_ = unit(random_) < 0.8f ? 0.05f + 0.1f * unit(random_) : 0.3f + unit(random_);
        drift_ = unit(random_) < 0.7f ? glm::vec2(0.0f)
                                      : (glm::vec2(unit(random_), unit(random_)) - 0.5f) * screen;
        input.pointers.push_back({0, engine::PointerAction::Down, position_});
    }
    if (unit(random_) < 0.3f * seconds) {
        const std::string key = unit(random_) < 0.5f ? "Left" : "Right";
        input.keys.push_back({key, true});
        input.keys.push_back({key, false});
    }
    untilSceneChange_ -= seconds;
    if (untilSceneChange_ <= 0.0f && !scenes_.empty()) {
        untilSceneChange_ = std::uniform_real_distribution<float>(15.0f, 40.0f)(random_);
        const std::string& next =
            scenes_[std::uniform_int_distribution<std::size_t>(0, scenes_.size() - 1)(random_)];
        engine::log::Info("QA monkey: to " + next);
        scenes.LoadScene(next);
    }
}

}  // namespace pelko
