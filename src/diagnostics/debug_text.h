// An app-wide text of debug lines shown in a text element of the scene. The lines outlive
// the scenes: what is written while no element shows them (or after the element's scene has
// gone) is kept and appears in the next DebugText's element.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace pelko {

class DebugText : public engine::Component {
  public:
    static inline std::string stringText;
    // Held weakly: the element goes with its scene while the text stays.
    static inline engine::Handle<engine::ui::Text> text;

    static void Write(const std::string& t);
    static void ClearAndWrite(const std::string& t);
    static void Clear();
    static void Show();

  protected:
    void Awake() override;
};

}  // namespace pelko
