/*
 * Keeps integer preferences in a table through three prepared statements, with an in-memory
 * overlay for what the file did not take. A lookup tries the overlay first, then the flag of an
 * outstanding erase, and the table last. A successful write drops the overlay's entry for that
 * key, and a successful erase leaves both overlay and flag cleared.
 */
#include "backends/sdl/sqlite_preference_store.h"

#include <string>

#include "backends/sdl/sqlite_database.h"
#include "engine/log.h"

namespace desktop {
namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value INTEGER NOT NULL"
    ") WITHOUT ROWID;";

}  // namespace

// The statements are prepared on db_, so it must stay declared before them. Members are destroyed
// in reverse order, which also releases the statements before the database.
SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& file,
                                             SqliteOpenOptions options)
    : db_(SqliteDatabase::Open(file, kSchema, "preference store", options)),
      select_(std::make_unique<SqliteStatement>(db_->handle(),
                                                "SELECT value FROM preferences WHERE key = ?1")),
      upsert_(std::make_unique<SqliteStatement>(
          db_->handle(),
          "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
          "ON CONFLICT (key) DO UPDATE SET value = excluded.value")),
      deleteAll_(std::make_unique<SqliteStatement>(db_->handle(), "DELETE FROM preferences")) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
        return it->second;
    }
    if (unsavedErase_) {
        return defaultValue;
    }
    select_->Bind(1, key);
    const int value = select_->Step() ? select_->ColumnInt(0) : defaultValue;
    // The reset ends the read and lets the next call bind a key; SQLite refuses to bind a
    // statement that is mid-run.
    select_->Reset();
    return value;
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    // While an erase is outstanding, even a successful write goes into unsaved_, because lookups
    // then ignore the table.
    if (upsert_->Bind(1, key).Bind(2, value).Run() && !unsavedErase_) {
        if (auto it = unsaved_.find(key); it != unsaved_.end()) {
            unsaved_.erase(it);
        }
        return;
    }
    unsaved_.insert_or_assign(std::string(key), value);
    if (!upsert_->error().empty()) {
        engine::log::Error("Preference \"" + std::string(key) + "\" could not be saved (" +
                           upsert_->error() + "); it is kept until the app closes");
    }
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    if (unsaved_.contains(key)) {
        return true;
    }
    if (unsavedErase_) {
        return false;
    }
    select_->Bind(1, key);
    const bool found = select_->Step();
    select_->Reset();
    return found;
}

void SqlitePreferenceStore::DeleteAll() {
    unsaved_.clear();
    if (deleteAll_->Run()) {
        unsavedErase_ = false;
        return;
    }
    unsavedErase_ = true;
    engine::log::Error("Preferences could not be erased (" + deleteAll_->error() +
                       "); they read as erased until the app closes");
}

}  // namespace desktop
