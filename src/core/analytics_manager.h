// The single gateway to the analytics SDK. Every report is dropped unless the stored consent
// switch is on; the switch is read at every call, so a change takes effect at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/analytics_names.h"

namespace pelko {

class AnalyticsManager {
  public:
    static constexpr std::string_view ANALYTICS_ENABLED_TAG = "talking_analytics_enabled";

    static AnalyticsManager& Manager();

    void Initialize();
    [[nodiscard]] bool IsAnalyticsActive() const;
    void ToggleAnalytics(bool active);

    // "EnterScene:" + scene
    void SendEnterSceneEvent(Scene scene);
    // eventName + ":" + scene
    void SendDesignEvent(std::string_view eventName, Scene scene);
    // "Interaction:" + scene + ":" + type + ":" + interaction; the text is sent as it is.
    void SendInteractionEvent(Scene scene, InteractionType interactionType,
                              std::string_view interaction);
    void SendProgressionEvent(std::string progressionStatus, std::string progression01,
                              std::string progression02, std::string progression03, int score);
    void SendResourceEvent(std::string flowType, std::string currency, float amount,
                           std::string itemType, std::string itemId);

  private:
    friend void ResetProcessObjects();

    AnalyticsManager() = default;
    static std::unique_ptr<AnalyticsManager>& Instance();
    void SendDesign(const std::string& name) const;
};

}  // namespace pelko
