// A diagnostic receiver of the age gate's result: one log line per answer.
#pragma once

#include "engine/component.h"

namespace pelko::AgeGate {

class DebugAgeData : public engine::Component {
  public:
    void AgeGateReciver(bool v);
};

}  // namespace pelko::AgeGate
