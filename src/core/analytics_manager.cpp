/*
 * Builds event names and passes reports to the analytics SDK while the stored consent value is 1.
 * Scene, design and interaction events share SendDesign and its consent check, while progression
 * and resource events make the same check themselves. The single instance is made on first use and
 * holds no state, since consent lives in the preferences.
 */
#include "core/analytics_manager.h"

#include "platform/analytics_sdk.h"
#include "platform/preference_store.h"
#include "platform/services.h"

namespace pelko {

// Returns the owning pointer by reference, so it can be reset; Manager makes a new instance
// whenever it finds it empty.
std::unique_ptr<AnalyticsManager>& AnalyticsManager::Instance() {
    static std::unique_ptr<AnalyticsManager> instance;
    return instance;
}

AnalyticsManager& AnalyticsManager::Manager() {
    auto& instance = Instance();
    if (!instance) {
        // The constructor is private, which std::make_unique could not reach.
        instance.reset(new AnalyticsManager());
    }
    return *instance;
}

void AnalyticsManager::Initialize() {
    platform::Analytics().Initialize();
}

bool AnalyticsManager::IsAnalyticsActive() const {
    // The default of 0 means that consent is off until it has been stored.
    return platform::Prefs().GetInt(ANALYTICS_ENABLED_TAG, 0) == 1;
}

void AnalyticsManager::ToggleAnalytics(bool active) {
    platform::Prefs().SetInt(ANALYTICS_ENABLED_TAG, active ? 1 : 0);
}

void AnalyticsManager::SendDesign(const std::string& name) const {
    if (IsAnalyticsActive()) {
        platform::Analytics().DesignEvent(name);
    }
}

void AnalyticsManager::SendEnterSceneEvent(Scene scene) {
    // Scene::Music gives "EnterScene:Music"; a value outside the enumeration leaves nothing after
    // the colon.
    SendDesign("EnterScene:" + std::string(SceneName(scene)));
}

void AnalyticsManager::SendDesignEvent(std::string_view eventName, Scene scene) {
    SendDesign(std::string(eventName) + ":" + std::string(SceneName(scene)));
}

void AnalyticsManager::SendInteractionEvent(Scene scene, InteractionType interactionType,
                                            std::string_view interaction) {
    // A video button in the collection gives "Interaction:Collection:ButtonPressed:Youtube_Drums".
    SendDesign("Interaction:" + std::string(SceneName(scene)) + ":" +
               std::string(InteractionTypeName(interactionType)) + ":" + std::string(interaction));
}

void AnalyticsManager::SendProgressionEvent(std::string progressionStatus,
                                            std::string progression01, std::string progression02,
                                            std::string progression03, int score) {
    if (!IsAnalyticsActive()) {
        return;
    }
    // The braces fill the report by position, so the order of these values matters; the strings
    // are moved because they are this call's own copies.
    platform::Analytics().Progression({std::move(progressionStatus), std::move(progression01),
                                       std::move(progression02), std::move(progression03), score});
}

void AnalyticsManager::SendResourceEvent(std::string flowType, std::string currency, float amount,
                                         std::string itemType, std::string itemId) {
    if (!IsAnalyticsActive()) {
        return;
    }
    platform::Analytics().Resource(
        {std::move(flowType), std::move(currency), amount, std::move(itemType), std::move(itemId)});
}

}  // namespace pelko
