// The desktop preference store: one SQLite file. Every SetInt is its own committed
// transaction before it returns, so a crash loses no value that was set. A value that cannot
// be saved (a read-only file, a full disk) says so in the log and is kept for this run.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "backends/sdl/sqlite_database.h"
#include "platform/preference_store.h"

namespace desktop {

class SqlitePreferenceStore final : public platform::PreferenceStore {
  public:
    explicit SqlitePreferenceStore(const std::filesystem::path& file,
                                   SqliteOpenOptions options = {});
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
    // Values set in this run that the file did not take; and whether an erase did not reach
    // it, so that what the file still holds no longer counts.
    std::map<std::string, int, std::less<>> unsaved_;
    bool unsavedErase_ = false;
};

}  // namespace desktop
