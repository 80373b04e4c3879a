/*
 * Keeps integers in a map whose transparent comparator finds a string_view without building a
 * string; reading a missing key gives the caller's default and adds nothing.
 */
#include "backends/headless/memory_preference_store.h"

namespace headless {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
}

}  // namespace headless
