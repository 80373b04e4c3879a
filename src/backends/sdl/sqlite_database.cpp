/*
 * Opens SQLite stores so that the app keeps running when a file is damaged, locked or not
 * writable, and wraps prepared statements. Open tries the file, then chooses by the kind of
 * failure: damage goes to Replace, a lock goes to memory, and other failures try reading before
 * memory. TryOpen does one complete attempt and closes its handle when it fails, so an Attempt
 * carries either a ready connection or a reason. Every route ends in a SqliteDatabase object,
 * whose Storage value tells which kind of store was obtained.
 */
#include "backends/sdl/sqlite_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>

#include "engine/log.h"

namespace desktop {
namespace {

// WAL with synchronous=NORMAL: a commit is in the operating system's hands when it returns,
// so a crash of the app loses nothing committed; only a power cut or an OS crash can take
// back the last commits. Reads never block the single writer.
constexpr std::string_view kPragmas =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;";

// SQLite leaves the handle null when it cannot allocate one, so a null handle is reported as lack
// of memory.
std::string ErrorOf(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

// One try at opening and preparing a file. On failure `db` is null, and either `damaged` is
// set (the integrity check found damage) or `code` is the result code of the failing step.
struct Attempt {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    bool damaged = false;
    std::string why;
};

Attempt Failed(sqlite3* db, int code, std::string why) {
    // A failed open usually still yields a handle that has to be closed; closing null does
    // nothing. The reason is passed as a string of its own, so it outlives the connection it was
    // read from.
    sqlite3_close(db);
    Attempt failed;
    failed.code = code;
    failed.why = std::move(why);
    return failed;
}

// Copies SQLite's message into `why` before freeing it. On success `why` is left as it was.
int Exec(sqlite3* db, const std::string& sql, std::string& why) {
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        why = message != nullptr ? message : sqlite3_errstr(result);
    }
    sqlite3_free(message);
    return result;
}

Attempt TryOpen(const std::string& name, int flags, std::string_view schema,
                std::chrono::milliseconds busyWait) {
    sqlite3* db = nullptr;
    // NOMUTEX takes away SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    if (const int result = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        result != SQLITE_OK) {
        return Failed(db, result, ErrorOf(db));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(busyWait.count()));
    // A file the system lets us only read opens read-only even when writing was asked for.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    std::string why;
    if (!readOnly) {
        // The first statement to read the file, so one that is not a database can already fail
        // here; its result code then marks it as damaged.
        if (const int result = Exec(db, std::string(kPragmas), why); result != SQLITE_OK) {
            return Failed(db, result, why);
        }
    }
    sqlite3_stmt* check = nullptr;
    int result = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(check);
    }
    // A healthy check also returns a row, so anything else means the check could not run. The
    // message is read before finalising, and the result code lets the caller tell a lock from
    // damage.
    if (result != SQLITE_ROW) {
        why = ErrorOf(db);
        sqlite3_finalize(check);
        return Failed(db, result, why);
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    // Copied because finalising the statement frees the column's text.
    const std::string checked = verdict != nullptr ? verdict : "";
    sqlite3_finalize(check);
    if (checked != "ok") {
        // The finding is cut to 200 characters and put on one line for the log.
        std::string oneLine = checked.substr(0, 200);
        std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
        Attempt failed = Failed(db, SQLITE_CORRUPT, "integrity check failed: " + oneLine);
        failed.damaged = true;
        return failed;
    }
    if (!readOnly) {
        if (const int made = Exec(db, std::string(schema), why); made != SQLITE_OK) {
            return Failed(db, made, why);
        }
    }
    Attempt opened;
    opened.db = db;
    return opened;
}

// Damage shows in two ways: the integrity check reported it, or an earlier step failed with a code
// that FaultOf counts as damage.
bool IsDamaged(const Attempt& attempt) {
    return attempt.damaged ||
           (attempt.db == nullptr && FaultOf(attempt.code) == OpenFault::Damaged);
}

// "file:" URI of a path that no process is writing, so SQLite reads it without locks or
// journal files: the way to read a WAL file in a folder where its -shm cannot be made.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : file.string()) {
        // As an unsigned value, a byte above 127 is valid for isalnum and shifts to an index from
        // 0 to 15.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += ch;
        } else {
            // Other bytes are percent-encoded: a space, 0x20, becomes "%20". A bare "?" in the
            // path would otherwise begin the URI's parameters.
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name next to `file` that nothing uses yet.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string stem = file.string() + ".corrupt-" + Timestamp();
    std::filesystem::path aside = stem;
    std::error_code ignored;
    // The "-wal" name has to be free too, because Replace moves the journal along under the same
    // name. If the plain name is taken, "-2" is tried, then "-3" and so on.
    for (int n = 2; std::filesystem::exists(aside, ignored) ||
                    std::filesystem::exists(aside.string() + "-wal", ignored);
         ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    // The length is passed because a string_view need not end in a zero byte. The persistent flag
    // tells SQLite that the statement will be kept and reused.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement_, nullptr) != SQLITE_OK) {
        error_ = ErrorOf(db);
        // Step and Run return false for a null statement without clearing error_, so the reason
        // for the failed prepare stays readable.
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
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller may pass a
    // temporary.
    sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

// True means a row is ready for the Column methods. False means either the end or a failure;
// error() is empty at the end and filled after a failure of the step.
bool SqliteStatement::Step() {
    if (statement_ == nullptr) {
        return false;
    }
    error_.clear();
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
    error_.clear();
    const int result = sqlite3_step(statement_);
    // A statement that returns a row counts as a success too, but its rows are dropped.
    const bool ok = result == SQLITE_DONE || result == SQLITE_ROW;
    if (!ok) {
        error_ = ErrorOf(db_);
    }
    // Done after the error text is copied. Resetting ends the statement, so it holds no lock
    // between runs.
    Reset();
    return ok;
}

void SqliteStatement::Reset() {
    if (statement_ != nullptr) {
        sqlite3_reset(statement_);
        // sqlite3_reset keeps bound values. Clearing them makes a parameter left unbound next time
        // NULL, not the last run's value.
        sqlite3_clear_bindings(statement_);
    }
}

// The Column methods need a current row, that is, a Step that has just returned true.
int SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int(statement_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    // Asked after the text, so the length is that of the UTF-8 form. Using it keeps text with zero
    // bytes inside whole; a NULL column becomes an empty string.
    const int length = sqlite3_column_bytes(statement_, column);
    return text != nullptr
               ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length))
               : std::string();
}

OpenFault FaultOf(int sqliteResultCode) {
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_RECOVERY, 261, gives 261 &
    // 0xFF = 5, which is SQLITE_BUSY.
    switch (sqliteResultCode & 0xFF) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return OpenFault::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenFault::Busy;
        default:
            return OpenFault::Unavailable;
    }
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file,
                                                     std::string_view schema, std::string_view what,
                                                     SqliteOpenOptions options) {
    const std::string store(what);
    std::error_code error;
    // A failure here is not handled on its own: without the folder, the open below fails and takes
    // the fallback route.
    std::filesystem::create_directories(file.parent_path(), error);
    Attempt attempt;
    // Only a lock is worth another try; success, damage and other failures leave the loop at once.
    // There is at least one attempt, even for a count of 0. Three attempts pause twice for 100 ms,
    // on top of busyWait for each wait on a lock.
    for (int tried = 0; tried < std::max(1, options.attempts); ++tried) {
        if (tried > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        attempt = TryOpen(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, schema,
                          options.busyWait);
        if (attempt.db != nullptr || attempt.damaged || FaultOf(attempt.code) != OpenFault::Busy) {
            break;
        }
    }
    if (attempt.db != nullptr) {
        // options.busyWait covers the opening alone; from here on, statements wait up to two
        // seconds for a lock.
        sqlite3_busy_timeout(attempt.db, 2000);
        if (sqlite3_db_readonly(attempt.db, "main") == 1) {
            engine::log::Warning("The " + store + " " + file.string() +
                                 " can be read but not written; it is read, and "
                                 "changes last only until the app closes");
            return std::unique_ptr<SqliteDatabase>(
                new SqliteDatabase(attempt.db, file, Storage::ReadOnlyFile));
        }
        return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(attempt.db, file, Storage::File));
    }
    // Tested before the other failures because this is the one case in which the user's file is
    // moved.
    if (IsDamaged(attempt)) {
        return Replace(file, schema, store, attempt.why);
    }
    const bool present = std::filesystem::is_regular_file(file, error);
    // A lock says nothing against the file's contents, so it is neither moved nor read around;
    // this run works in memory.
    if (FaultOf(attempt.code) == OpenFault::Busy) {
        engine::log::Error("The " + store + " " + file.string() + " is held by another program (" +
                           attempt.why + "); it is left untouched and the app keeps the " + store +
                           " in memory until it closes");
        return OpenInMemory(schema, what);
    }
    if (present) {
        // Opening for writing failed for another reason, so reading is tried: first the normal
        // way, then as an immutable file, which needs no -shm beside it. Damage found by the first
        // reader skips the second and goes to Replace.
        Attempt reader = TryOpen(file.string(), SQLITE_OPEN_READONLY, schema, options.busyWait);
        if (reader.db == nullptr && !IsDamaged(reader)) {
            reader = TryOpen(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, schema,
                             options.busyWait);
        }
        if (reader.db != nullptr) {
            engine::log::Warning("The " + store + " " + file.string() +
                                 " can be read but not written (" + attempt.why +
                                 "); it is read, and changes last only until the app "
                                 "closes");
            return std::unique_ptr<SqliteDatabase>(
                new SqliteDatabase(reader.db, file, Storage::ReadOnlyFile));
        }
        if (IsDamaged(reader)) {
            return Replace(file, schema, store, reader.why);
        }
    }
    // Reached when the file is absent and cannot be created, or is present and cannot be read
    // either.
    engine::log::Error("The " + store + " cannot be kept at " + file.string() + " (" + attempt.why +
                       ")" + (present ? "; the file is left untouched" : "") +
                       "; it lasts only until the app closes");
    return OpenInMemory(schema, what);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Replace(const std::filesystem::path& file,
                                                        std::string_view schema,
                                                        const std::string& store,
                                                        const std::string& why) {
    // Chosen once, so the file and its journals end up under the same base name.
    const std::filesystem::path aside = AsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    // Nothing has been moved yet, so the original stays in place and the store lives in memory.
    if (error) {
        engine::log::Error("The " + store + " " + file.string() + " could not be read (" + why +
                           ") and could not be moved aside (" + error.message() +
                           "); it is left as it is and the app keeps the " + store +
                           " in memory until it closes");
        return OpenInMemory(schema, store);
    }
    // Its journal belongs to the damaged file: a fresh file must not start with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + suffix;
        if (!std::filesystem::exists(from, error)) {
            continue;
        }
        // SQLite finds a journal by adding the suffix to the database's name, so the files moved
        // aside still belong together.
        std::filesystem::rename(from, aside.string() + suffix, error);
        if (error) {
            engine::log::Error("The " + store + " " + file.string() + " could not be read (" + why +
                               "); it was moved aside to " + aside.string() + ", but " +
                               from.string() + " could not be (" + error.message() +
                               "), so the app keeps the " + store + " in memory until it closes");
            // The main file has gone by now, but creating a new one beside the leftover journal
            // would join the two.
            return OpenInMemory(schema, store);
        }
    }
    engine::log::Error("The " + store + " " + file.string() + " could not be read (" + why +
                       "); moved aside to " + aside.string() + " and starting afresh");
    // A single attempt: a failure here falls back to memory and does not call Replace again, so
    // the recovery cannot loop.
    Attempt fresh = TryOpen(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, schema,
                            std::chrono::milliseconds(2000));
    if (fresh.db != nullptr) {
        return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(fresh.db, file, Storage::File));
    }
    engine::log::Error("The " + store + " cannot be made afresh at " + file.string() + " (" +
                       fresh.why + "); it lasts only until the app closes");
    return OpenInMemory(schema, store);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenInMemory(std::string_view schema,
                                                             std::string_view what) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* message = nullptr;
    // If the schema fails this is logged and the object is still returned, so callers meet the
    // problem when they prepare or run statements.
    if (sqlite3_exec(db, std::string(schema).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        engine::log::Error("The in-memory " + std::string(what) +
                           " failed: " + (message != nullptr ? message : "unknown error"));
        sqlite3_free(message);
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, ":memory:", Storage::Memory));
}

SqliteDatabase::~SqliteDatabase() {
    // SqliteStatement objects made on this connection must be destroyed first: sqlite3_close
    // refuses while one is open, and the connection would stay open.
    sqlite3_close(db_);
}

std::string SqliteDatabase::lastError() const {
    // SQLite keeps one message per connection, so read it before making another call on the same
    // handle.
    return ErrorOf(db_);
}

bool SqliteDatabase::Exec(std::string_view sql) {
    char* message = nullptr;
    // Copied into a string because sqlite3_exec needs a terminating zero. The text may hold
    // several statements: the first failure stops the rest, and those already run stay in effect
    // unless the text opened a transaction.
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        engine::log::Error(std::string("SQLite: ") + (message != nullptr ? message : "error"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace desktop
