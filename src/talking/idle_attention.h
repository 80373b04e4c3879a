// Keeps an idle character attentive. The voice loop listens only in "Idle" and the listening
// states, so in its classic idle ("Idle_clasic", where it waits to nod off) the character would
// be deaf. While it stands there, a sound in the running capture that is loud enough to start
// a phrase fires "Attention", which the character's graph takes back to "Idle"; in the next
// frame the voice loop hears the phrase, whose cut reaches back to where it began.
#pragma once

#include "engine/component.h"

namespace engine {
class Animator;
}

namespace pelko {

class Talking;

class IdleAttention : public engine::Component {
  public:
    static constexpr const char* kTrigger = "Attention";

    Talking* talking = nullptr;
    engine::Animator* animator = nullptr;

  protected:
    void Update() override;
};

}  // namespace pelko
