/*
 * Stores the requested opacity and writes it through the element's subtree, parents before
 * children.
 */
#include "ui/group_opacity.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pelko {
namespace {

// The value replaces each alpha instead of scaling it: a child drawn at 0.5 becomes fully opaque
// when 1 is applied.
void ApplyAlpha(engine::GameObject& object, float alpha) {
    if (auto* image = object.GetComponent<engine::ui::Image>()) {
        image->color.a = alpha;
    }
    if (auto* text = object.GetComponent<engine::ui::Text>()) {
        text->color.a = alpha;
    }
    for (engine::GameObject* child : object.children()) {
        ApplyAlpha(*child, alpha);
    }
}

}  // namespace

void GroupOpacity::SetAlpha(float value) {
    alpha_ = value;
    ApplyAlpha(gameObject(), value);
}

}  // namespace pelko
