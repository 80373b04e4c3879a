// The desktop preference store: one SQLite file. Every SetInt is its own committed
// transaction before it returns, so a crash loses no value that was set.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/preference_store.h"

namespace desktop {

class SqliteDatabase;
class SqliteStatement;

class SqlitePreferenceStore final : public platform::PreferenceStore {
  public:
    explicit SqlitePreferenceStore(const std::filesystem::path& file);
    ~SqlitePreferenceStore() override;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteAll() override;

    [[nodiscard]] const SqliteDatabase& database() const { return *db_; }

  private:
    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteStatement> select_;
    std::unique_ptr<SqliteStatement> upsert_;
    std::unique_ptr<SqliteStatement> deleteAll_;
};

}  // namespace desktop
