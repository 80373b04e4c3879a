// The key-value preference store: integers by string key, kept across runs.
#pragma once

#include <string_view>

namespace platform {

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    // The value under `key`, or `defaultValue` when there is none.
    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    // Stored before it returns; how soon it reaches the disk is the store's affair.
    virtual void SetInt(std::string_view key, int value) = 0;
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace platform
