// A SQLite database file for the app's own small stores. Opening never fails and never loses
// a user's file: only a file that SQLite finds damaged is moved aside (the log line names the
// saved copy) and a fresh one made. A file that is busy past the retries, or cannot be opened
// for writing, is left exactly as it is: it is read when it can be read, and otherwise the
// store lives in memory for this run.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace desktop {

class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    [[nodiscard]] bool valid() const { return statement_ != nullptr; }
    // Parameters are numbered from 1, as in the SQL text (?1, ?2, ...).
    SqliteStatement& Bind(int index, int value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view value);
    // True while a row is available; false when done or on error (see error()).
    bool Step();
    // Runs a statement that returns no rows; true on success.
    bool Run();
    void Reset();

    [[nodiscard]] int ColumnInt(int column) const;
    [[nodiscard]] double ColumnDouble(int column) const;
    [[nodiscard]] std::string ColumnText(int column) const;
    [[nodiscard]] const std::string& error() const { return error_; }

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    std::string error_;
};

// What an open failure means for the file, from SQLite's primary result code.
enum class OpenFault {
    Damaged,      // not a database, or a damaged one: move it aside and start afresh
    Busy,         // another connection holds a lock: wait and try again, never move it
    Unavailable,  // no permission, read-only, full disk, I/O error...: leave it alone
};
[[nodiscard]] OpenFault FaultOf(int sqliteResultCode);

struct SqliteOpenOptions {
    int attempts = 3;                          // opens tried while the file stays busy
    std::chrono::milliseconds busyWait{1000};  // SQLite's busy timeout during each attempt
};

class SqliteDatabase {
  public:
    enum class Storage { File, ReadOnlyFile, Memory };

    // `schema` is run on every open (CREATE ... IF NOT EXISTS). `what` names the store in logs.
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file,
                                                std::string_view schema, std::string_view what,
                                                SqliteOpenOptions options = {});
    static std::unique_ptr<SqliteDatabase> OpenInMemory(std::string_view schema,
                                                        std::string_view what);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    [[nodiscard]] sqlite3* handle() const { return db_; }
    [[nodiscard]] Storage storage() const { return storage_; }
    [[nodiscard]] bool inMemory() const { return storage_ == Storage::Memory; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] std::string lastError() const;
    bool Exec(std::string_view sql);

  private:
    // Moves a damaged file aside, saying where, and starts a fresh one in its place.
    static std::unique_ptr<SqliteDatabase> Replace(const std::filesystem::path& file,
                                                   std::string_view schema,
                                                   const std::string& store,
                                                   const std::string& why);
    SqliteDatabase(sqlite3* db, std::filesystem::path file, Storage storage)
        : db_(db), file_(std::move(file)), storage_(storage) {}

    sqlite3* db_;
    std::filesystem::path file_;
    Storage storage_;
};

}  // namespace desktop
