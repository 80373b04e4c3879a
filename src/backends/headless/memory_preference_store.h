// A preference store in memory: what a test or scripted run starts from, nothing kept.
#pragma once

#include <map>
#include <string>

#include "platform/preference_store.h"

namespace headless {

class MemoryPreferenceStore final : public platform::PreferenceStore {
  public:
    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteAll() override;

    [[nodiscard]] const std::map<std::string, int, std::less<>>& values() const { return values_; }

  private:
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace headless
