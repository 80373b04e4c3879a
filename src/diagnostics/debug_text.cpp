/*
 * Collects debug lines in one static string and copies the whole of it to the current element
 * after each change.
 */
#include "diagnostics/debug_text.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace pelko {

void DebugText::Awake() {
    engine::ui::Text* element = gameObject().GetComponent<engine::ui::Text>();
    // Without a Text on this object the handle is emptied, so Show does nothing until a later
    // Awake finds one.
    text = element != nullptr ? element->HandleAs<engine::ui::Text>()
                              : engine::Handle<engine::ui::Text>();
    Show();
}

void DebugText::Show() {
    if (engine::ui::Text* element = text.Get()) {
        element->text = stringText;
    }
}

void DebugText::Write(const std::string& t) {
    stringText += t + "\n";
    Show();
}

void DebugText::ClearAndWrite(const std::string& t) {
    stringText = t + "\n";
    Show();
}

void DebugText::Clear() {
    stringText.clear();
    Show();
}

}  // namespace pelko
