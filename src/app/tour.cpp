/*
 * Walks the app through a fixed list of steps by adding touches and Escape presses to the engine's
 * input. Build makes the list; Feed, meant to be called once per frame, waits for the current
 * step's condition, lets the screen settle, queues a screenshot, acts and moves on. A press made
 * in one frame is released in the next, and nothing new is pressed in that frame. A step that
 * times out ends the tour. TakeShot hands over the queued picture's file name.
 */
#include "app/tour.h"

#include <array>

#include "app/screen_elements.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace pelko {
namespace {

constexpr int kSecond = 60;  // the tour's frames are a sixtieth of a second each
constexpr const char* kDropStart = "Canvas/Panels/StartMenu/StartButton";

// Searches depth first and returns the first active match, or null. An inactive child is skipped
// with everything below it, and the root itself is not tested.
engine::GameObject* FindBelow(engine::GameObject& root, std::string_view name) {
    for (engine::GameObject* child : root.children()) {
        if (!child->activeInHierarchy()) {
            continue;
        }
        if (child->name() == name) {
            return child;
        }
        if (engine::GameObject* found = FindBelow(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

auto InScene(std::string name) {
    return [name](engine::Engine& engine) { return engine.scenes().activeName() == name; };
}

// The path is captured by value, because the returned check is stored in a step and runs after
// Build has returned.
auto OnScreen(std::string path) {
    return [path](engine::Engine& engine) {
        return CentreOnScreen(engine, FindPath(engine, path)).has_value();
    };
}

}  // namespace

Tour::Tour() {
    Build();
}

// Each entry gives the step's name, the condition to wait for, the frames to settle after it, the
// screenshot's name (empty for none) and the action (empty for none).
void Tour::Build() {
    auto tap = [](std::string path) {
        return [path](engine::Engine& engine, engine::FrameInput& input) {
            TapOn(engine, path, input);
        };
    };
    auto back = [](engine::Engine&, engine::FrameInput& input) {
        input.keys.push_back({"Escape", true});
    };
    auto both = [](auto first, auto second) {
        return [first, second](engine::Engine& engine) { return first(engine) && second(engine); };
    };

    // The first run: a grown-up's year (the wheel starts on the youngest that passes), then
    // yes to the analytics question.
    steps_.push_back(
        {"the age gate", OnScreen("AgeGate/Accept"), kSecond, "age-gate", tap("AgeGate/Accept")});
    steps_.push_back({"the consent question", OnScreen("Consent/Accept"), kSecond, "consent",
                      tap("Consent/Accept")});
    steps_.push_back({"the main scene", InScene("TalkingScene"), 3 * kSecond, "main-scene", {}});
    const std::array<const char*, 5> activities = {"Game_Drop", "Pelko_Music", "Scene_Vals",
                                                   "Portrait", "Photos"};
    bool selectorShot = false;
    for (const char* activity : activities) {
        const std::string name = activity;
        const std::string tile = "GameSelector/Card/Games/" + name;
        steps_.push_back({"open the selector",
                          both(InScene("TalkingScene"), OnScreen("GamesButton")), 2 * kSecond, "",
                          tap("GamesButton")});
        steps_.push_back(
            {"choose " + name, OnScreen(tile), kSecond, selectorShot ? "" : "selector", tap(tile)});
        selectorShot = true;
        steps_.push_back({name, InScene(name), 3 * kSecond, name, {}});
        if (name == "Game_Drop") {
            // A game under way: the start button, the count, then play.
            steps_.push_back({"start the catching game", OnScreen(kDropStart), kSecond / 2, "",
                              tap(kDropStart)});
            steps_.push_back({"the countdown",
                              OnScreen("Canvas/Panels/CountDown"),
                              kSecond / 3,
                              "Game_Drop-countdown",
                              {}});
            // The scene is already active, so the condition holds at once and the 6 * 60 = 360
            // settling frames are the playing time.
            steps_.push_back(
                {"the catching game played", InScene(name), 6 * kSecond, "Game_Drop-play", {}});
        }
        if (name == "Portrait" || name == "Photos") {
            steps_.push_back({"take a photo in " + name, OnScreen("ButtonTakePhoto"), kSecond / 2,
                              "", tap("ButtonTakePhoto")});
            steps_.push_back({"the photo in " + name, OnScreen("ButtonSave"), kSecond / 2,
                              name + "-photo", tap("ButtonSave")});
            steps_.push_back({"saved in " + name, InScene(name), 2 * kSecond, name + "-saved", {}});
        }
        // Back, as often as it takes (a photo's review goes back to the camera first).
        Step leave{"back from " + name, InScene("TalkingScene"), kSecond, "", {}};
        leave.retry = back;
        steps_.push_back(std::move(leave));
    }
    steps_.push_back({"open the collection",
                      both(InScene("TalkingScene"), OnScreen("CollectionButton")), 2 * kSecond, "",
                      tap("CollectionButton")});
    steps_.push_back({"the collection", OnScreen("Collection/Cabecera/ExitCollection"), kSecond,
                      "collection", tap("Collection/Cabecera/ExitCollection")});
    // Also true when the element is gone or inactive, not just when it has slid off the screen.
    steps_.push_back({"the collection closed",
                      [](engine::Engine& engine) {
                          return !OnScreen("Collection/Cabecera/ExitCollection")(engine);
                      },
                      kSecond,
                      "main-scene-again",
                      {}});
}

bool Tour::TapOn(engine::Engine& engine, const std::string& path, engine::FrameInput& input) {
    const auto centre = CentreOnScreen(engine, FindPath(engine, path));
    if (!centre) {
        return false;
    }
    input.pointers.push_back({9, engine::PointerAction::Down, *centre});
    return true;
}

// After a tap it sits out kSecond / 2 = 30 calls, which gives the ad time to go before it is
// looked for again.
void Tour::CloseAds(engine::Engine& engine, engine::FrameInput& input) {
    if (adCloseCooldown_ > 0) {
        --adCloseCooldown_;
        return;
    }
    engine::GameObject* ad = engine.Find("HouseAd");
    if (ad == nullptr) {
        return;
    }
    if (const auto centre = CentreOnScreen(engine, FindBelow(*ad, "Close"))) {
        input.pointers.push_back({9, engine::PointerAction::Down, *centre});
        journal_.push_back("frame " + std::to_string(frame_) + ": closed a full-screen ad");
        adCloseCooldown_ = kSecond / 2;
    }
}

// Resets the counters for the next step; -1 in `settled_` means that its condition has not been
// met yet.
void Tour::Advance(std::string line) {
    journal_.push_back("frame " + std::to_string(frame_) + ": " + std::move(line));
    ++step_;
    waited_ = 0;
    settled_ = -1;
}

bool Tour::Feed(engine::Engine& engine, engine::FrameInput& input) {
    ++frame_;
    // A finger put down last frame lifts now, where it went down; nothing new goes down
    // in that frame.
    const bool lifting = pendingLift_.has_value() || pendingKeyUp_;
    // Comes before the finished check, so that a press made by the last step is still released.
    if (pendingLift_) {
        input.pointers.push_back(*pendingLift_);
        pendingLift_.reset();
    }
    if (pendingKeyUp_) {
        input.keys.push_back({"Escape", false});
        pendingKeyUp_ = false;
    }
    if (finished() || failed_) {
        return false;
    }
    // Growth past this count means an ad was tapped in this frame, which holds back the step's own
    // retry and action.
    const std::size_t pointersBefore = input.pointers.size();
    if (!lifting) {
        CloseAds(engine, input);
    }
    Step& step = steps_[step_];
    // The condition has to hold only once; after that the settling count runs without testing it
    // again.
    if (settled_ < 0) {
        if (step.ready(engine)) {
            settled_ = 0;
        } else if (++waited_ > step.timeoutFrames) {
            failed_ = true;
            journal_.push_back("frame " + std::to_string(frame_) + ": " + step.name +
                               " did not happen within " +
                               std::to_string(step.timeoutFrames / kSecond) + " s");
            return false;
        } else if (step.retry && !lifting && input.pointers.size() == pointersBefore &&
                   waited_ % step.retryEvery == 1) {
            // Fires on the first waiting frame and then every `retryEvery` frames: a value of 60
            // would give 1, 61 and 121. A turn that falls on a lift or an ad tap is skipped.
            step.retry(engine, input);
        }
    }
    // With 60 settling frames the action comes 60 frames after the condition was met. The count
    // goes on while a lift or an ad tap blocks the action, which then comes in the next free
    // frame.
    if (settled_ >= 0 && settled_++ >= step.settleFrames && !lifting &&
        input.pointers.size() == pointersBefore) {
        if (!step.shot.empty()) {
            pendingShot_ = step.shot;
        }
        if (step.act) {
            step.act(engine, input);
        }
        Advance(step.name);
    }
    // A finger put down by an ad tap or a step is copied whole, so its lift has the same id and
    // position.
    for (std::size_t i = pointersBefore; i < input.pointers.size(); ++i) {
        engine::PointerEvent lift = input.pointers[i];
        lift.action = engine::PointerAction::Up;
        pendingLift_ = lift;
    }
    for (const auto& key : input.keys) {
        if (key.down && key.key == "Escape") {
            pendingKeyUp_ = true;
        }
    }
    return true;
}

// Gives each queued name out once. The two-digit number keeps the files in order: the fourth is
// "04-selector.png".
std::optional<std::string> Tour::TakeShot() {
    if (!pendingShot_) {
        return std::nullopt;
    }
    ++shotCount_;
    std::string name =
        (shotCount_ < 10 ? "0" : "") + std::to_string(shotCount_) + "-" + *pendingShot_ + ".png";
    pendingShot_.reset();
    return name;
}

}  // namespace pelko
