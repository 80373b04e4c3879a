// The opacity of an interface element together with everything below it: setting it writes
// the alpha of every image and text of the element's subtree, keeping their colours.
#pragma once

#include "engine/component.h"

namespace pelko {

class GroupOpacity : public engine::Component {
  public:
    [[nodiscard]] float alpha() const { return alpha_; }
    void SetAlpha(float value);

  private:
    float alpha_ = 1.0f;
};

}  // namespace pelko
