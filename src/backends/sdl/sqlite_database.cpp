#include "backends/sdl/sqlite_database.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/log.h"

namespace desktop {
namespace {

// WAL with synchronous=NORMAL: a commit is in the operating system's hands when it returns,
// so a crash of the app loses nothing committed; only a power cut or an OS crash can take
// back the last commits. Reads never block the single writer.
constexpr std::string_view kPragmas =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;";

std::string ErrorOf(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

// Opens and prepares the file; on failure returns nullptr and says why in `why`.
sqlite3* TryOpen(const std::filesystem::path& file, std::string_view schema, std::string& why) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        why = ErrorOf(db);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    const std::string setup = std::string(kPragmas) + "PRAGMA quick_check;";
    std::string check;
    auto collect = [](void* out, int, char** values, char**) -> int {
        if (values[0] != nullptr) {
            *static_cast<std::string*>(out) = values[0];
        }
        return 0;
    };
    if (sqlite3_exec(db, setup.c_str(), collect, &check, &message) != SQLITE_OK ||
        (!check.empty() && check != "ok" && check != "wal")) {
        why = message != nullptr ? message : "integrity check failed: " + check;
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    if (sqlite3_exec(db, std::string(schema).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        why = message != nullptr ? message : "schema failed";
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void MoveAside(const std::filesystem::path& file, const std::filesystem::path& target) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + suffix;
        if (std::filesystem::exists(from, ignored)) {
            std::filesystem::rename(from, target.string() + suffix, ignored);
        }
    }
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement_, nullptr) != SQLITE_OK) {
        error_ = ErrorOf(db);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, int value) {
    sqlite3_bind_int(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
    sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

bool SqliteStatement::Step() {
    if (statement_ == nullptr) {
        return false;
    }
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        error_ = ErrorOf(db_);
    }
    return false;
}

bool SqliteStatement::Run() {
    if (statement_ == nullptr) {
        return false;
    }
    const int result = sqlite3_step(statement_);
    const bool ok = result == SQLITE_DONE || result == SQLITE_ROW;
    if (!ok) {
        error_ = ErrorOf(db_);
    }
    Reset();
    return ok;
}

void SqliteStatement::Reset() {
    if (statement_ != nullptr) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
}

int SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int(statement_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    const int length = sqlite3_column_bytes(statement_, column);
    return text != nullptr
               ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length))
               : std::string();
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file,
                                                     std::string_view schema,
                                                     std::string_view what) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::string why;
    if (sqlite3* db = TryOpen(file, schema, why)) {
        return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, file, false));
    }
    if (std::filesystem::exists(file, error)) {
        const std::filesystem::path aside = file.string() + ".corrupt-" + Timestamp();
        MoveAside(file, aside);
        engine::log::Error("The " + std::string(what) + " " + file.string() +
                           " could not be read (" + why + "); moved aside to " + aside.string() +
                           " and starting afresh");
        if (sqlite3* db = TryOpen(file, schema, why)) {
            return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, file, false));
        }
    }
    engine::log::Error("The " + std::string(what) + " cannot be kept at " + file.string() + " (" +
                       why + "); it lasts only until the app closes");
    return OpenInMemory(schema, what);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenInMemory(std::string_view schema,
                                                             std::string_view what) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* message = nullptr;
    if (sqlite3_exec(db, std::string(schema).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        engine::log::Error("The in-memory " + std::string(what) +
                           " failed: " + (message != nullptr ? message : "unknown error"));
        sqlite3_free(message);
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, ":memory:", true));
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db_);
}

std::string SqliteDatabase::lastError() const {
    return ErrorOf(db_);
}

bool SqliteDatabase::Exec(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        engine::log::Error(std::string("SQLite: ") + (message != nullptr ? message : "error"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace desktop
