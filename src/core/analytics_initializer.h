// Scene component: when created, makes sure the analytics manager exists and initialises the
// analytics SDK (whether or not consent is on).
#pragma once

#include "engine/component.h"

namespace pelko {

class AnalyticsInitializer : public engine::Component {
  protected:
    void Awake() override;
};

}  // namespace pelko
