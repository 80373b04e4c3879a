// The analytics service the app reports to. Events arrive already named; the SDK only
// records or transmits them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct ProgressionEvent {
    std::string progressionStatus;
    std::string progression01;
    std::string progression02;
    std::string progression03;
    int score = 0;
};

struct ResourceEvent {
    std::string flowType;
    std::string currency;
    float amount = 0.0f;
    std::string itemType;
    std::string itemId;
};

class AnalyticsSdk {
  public:
    virtual ~AnalyticsSdk() = default;

    virtual void Initialize() = 0;
    virtual void DesignEvent(std::string_view eventName) = 0;
    virtual void Progression(const ProgressionEvent& event) = 0;
    virtual void Resource(const ResourceEvent& event) = 0;
};

}  // namespace platform
