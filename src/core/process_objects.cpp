/*
 * Empties the holder of each process-wide object in turn.
 */
#include "core/process_objects.h"

#include "ads/ads_loader.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "ui/talking_utils.h"

namespace pelko {

void ResetProcessObjects() {
    // References obtained earlier from EventManager::Manager() dangle after this.
    EventManager::Instance().reset();
    DataManager::Instance().reset();
    AnalyticsManager::Instance().reset();
    AdsLoader::Instance().reset();
    TalkingUtils::Instance().reset();
}

}  // namespace pelko
