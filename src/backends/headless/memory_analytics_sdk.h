// An analytics SDK that keeps every event in memory, in order, for tests to read.
#pragma once

#include <string>
#include <vector>

#include "platform/analytics_sdk.h"

namespace headless {

class MemoryAnalyticsSdk final : public platform::AnalyticsSdk {
  public:
    void Initialize() override { ++initializeCount; }
    void DesignEvent(std::string_view eventName) override { designEvents.emplace_back(eventName); }
    void Progression(const platform::ProgressionEvent& event) override {
        progressionEvents.push_back(event);
    }
    void Resource(const platform::ResourceEvent& event) override {
        resourceEvents.push_back(event);
    }

    int initializeCount = 0;
    std::vector<std::string> designEvents;
    std::vector<platform::ProgressionEvent> progressionEvents;
    std::vector<platform::ResourceEvent> resourceEvents;
};

}  // namespace headless
