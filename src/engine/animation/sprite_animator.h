// Frame animation of a sprite renderer: named states, each a list of pictures shown for
// `frameSeconds` apiece, looping or going on to `next` when done. The first state is the
// default; Play switches at once. While the animator is disabled it writes nothing, so a
// picture set by hand stays; enabling it again starts the default state afresh.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ui/sprite.h"

namespace engine {

class SpriteRenderer;

struct SpriteAnimationState {
    std::string name;
    std::vector<ui::Sprite> frames;
    float frameSeconds = 0.1f;
    bool loop = true;
    // Played when a state that does not loop has shown its last frame; "" stays on it.
    std::string next;
};

class SpriteAnimator : public Component {
  public:
    std::vector<SpriteAnimationState> states;
    // Where the frames go; the object's own renderer when not set.
    SpriteRenderer* renderer = nullptr;

    // Unknown names are logged and ignored.
    void Play(std::string_view state);
    [[nodiscard]] const std::string& CurrentStateName() const;
    [[nodiscard]] int CurrentFrame() const { return frame_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    [[nodiscard]] const SpriteAnimationState* Current() const;
    void Enter(std::size_t state);
    void Write() const;

    std::size_t state_ = 0;
    int frame_ = 0;
    float seconds_ = 0.0f;
};

}  // namespace engine
