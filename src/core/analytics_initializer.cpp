/*
 * Passes the component's Awake on to the analytics manager's Initialize.
 */
#include "core/analytics_initializer.h"

#include "core/analytics_manager.h"

namespace pelko {

void AnalyticsInitializer::Awake() {
    AnalyticsManager::Manager().Initialize();
}

}  // namespace pelko
