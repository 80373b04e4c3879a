#include "app/qa_monkey.h"

#include <glm/common.hpp>
#include <utility>

#include "app/screen_elements.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace pelko {
namespace {

// After each step of the opening, time for what it started (a scene's build, a panel's slide).
constexpr float kOpeningPause = 2.0f;
// How long a step waits for its element to come on the screen.
constexpr float kOpeningWait = 15.0f;

}  // namespace

QaMonkey::QaMonkey(std::uint64_t seed, std::vector<std::string> scenes,
                   std::vector<std::string> opening)
    : random_(seed), scenes_(std::move(scenes)), opening_(std::move(opening)) {
    // The first move comes soon after the opening, so that what a first scene change starts
    // (and keeps) has also happened early.
    untilSceneChange_ = std::uniform_real_distribution<float>(3.0f, 6.0f)(random_);
}

bool QaMonkey::PlayOpening(engine::FrameInput& input, engine::Engine& engine, float seconds) {
    if (openingStep_ >= opening_.size()) {
        return false;
    }
    if (touching_) {  // the opening's tap lifts on the frame after it went down
        input.pointers.push_back({0, engine::PointerAction::Up, position_});
        touching_ = false;
    }
    stepSeconds_ += seconds;
    const std::string& step = opening_[openingStep_];
    if (!stepActed_) {
        if (engine.scenes().IsRegistered(step)) {
            engine::log::Info("QA monkey: opening, to " + step);
            engine.scenes().LoadScene(step);
            stepActed_ = true;
            stepSeconds_ = 0.0f;
        } else if (const auto centre = CentreOnScreen(engine, FindPath(engine, step))) {
            engine::log::Info("QA monkey: opening, a tap on " + step);
            touching_ = true;
            position_ = *centre;
            input.pointers.push_back({0, engine::PointerAction::Down, position_});
            stepActed_ = true;
            stepSeconds_ = 0.0f;
        } else if (stepSeconds_ > kOpeningWait) {
            engine::log::Error("QA monkey: the opening's \"" + step +
                               "\" is no scene and was not on the screen; skipped");
            stepActed_ = true;
            stepSeconds_ = kOpeningPause;
        }
    }
    if (stepActed_ && stepSeconds_ >= kOpeningPause && !touching_) {
        ++openingStep_;
        stepActed_ = false;
        stepSeconds_ = 0.0f;
        if (openingStep_ == opening_.size()) {
            engine::log::Info("QA monkey: opening done");
        }
    }
    return true;
}

void QaMonkey::Play(engine::FrameInput& input, engine::Engine& engine, float seconds) {
    if (PlayOpening(input, engine, seconds)) {
        return;
    }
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
        engine.scenes().LoadScene(next);
    }
}

}  // namespace pelko
