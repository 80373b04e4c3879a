// A SQLite database file for the app's own small stores. Opening never fails: a file that is
// not a readable database is moved aside (with a log line) and a fresh one is made; when no
// file can be made at all, the store lives in memory for this run.
#pragma once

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

class SqliteDatabase {
  public:
    // `schema` is run on every open (CREATE ... IF NOT EXISTS). `what` names the store in logs.
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file,
                                                std::string_view schema, std::string_view what);
    static std::unique_ptr<SqliteDatabase> OpenInMemory(std::string_view schema,
                                                        std::string_view what);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    [[nodiscard]] sqlite3* handle() const { return db_; }
    [[nodiscard]] bool inMemory() const { return inMemory_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] std::string lastError() const;
    bool Exec(std::string_view sql);

  private:
    SqliteDatabase(sqlite3* db, std::filesystem::path file, bool inMemory)
        : db_(db), file_(std::move(file)), inMemory_(inMemory) {}

    sqlite3* db_;
    std::filesystem::path file_;
    bool inMemory_;
};

}  // namespace desktop
