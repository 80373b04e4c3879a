// The age gate's panel as the splash shows it: a question, the year wheel between its two
// hold-to-repeat arrows, and the accept button.
#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace pelko::AgeGate {
class UiAgeGate;
}

namespace pelko::splash {

// Builds the panel under `parent` (a canvas or a panel that fills it); the caller connects
// the gate's ageEvent.
AgeGate::UiAgeGate& BuildAgeGatePanel(engine::GameObject& parent);

}  // namespace pelko::splash
