/*
 * Checks how SqlitePreferenceStore keeps integers in a database file and what it falls back to
 * when that file is damaged, locked, read-only or cannot be opened. A typical test prepares the
 * file, opens a store on it, then compares the storage mode, the values, the log lines and the
 * file's bytes with what was there before. Small helpers supply the bytes, the copies set aside
 * and the line counts, and ForeignLock plays another program. The last test kills a writing
 * process and looks for the values it had reported.
 */
#include "backends/sdl/sqlite_preference_store.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "backends/sdl/sqlite_database.h"
#include "engine/log.h"
#include "support/read_only_path.h"
#include "support/temp_folder.h"

namespace {

using desktop::OpenFault;
using desktop::SqliteDatabase;
using desktop::SqliteOpenOptions;
using desktop::SqlitePreferenceStore;

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Finds the files beside the original whose names start with its own name and ".corrupt-". The
// parent folder must exist, or the iterator throws.
std::vector<std::filesystem::path> SavedCopies(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".corrupt-")) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

int LinesWith(const engine::LogCapture& logs, const std::string& text) {
    const auto lines = logs.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

// A second connection that holds the file's write lock, as another program would.
class ForeignLock {
  public:
    // BEGIN EXCLUSIVE takes the lock at once and not at the first write. With a write-ahead log it
    // would still let readers in, which the exclusive locking mode prevents.
    explicit ForeignLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                     nullptr);
    }
    ~ForeignLock() { Release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    // In exclusive locking mode a commit keeps the file lock, so it takes the close to let others
    // in. Clearing db_ makes a second call, such as the destructor's, do nothing.
    void Release() {
        if (db_ != nullptr) {
            sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

  private:
    sqlite3* db_ = nullptr;
};

class SqlitePreferenceStoreTest : public testing::Test {
  protected:
    SqlitePreferenceStoreTest() { engine::log::SetConsoleEnabled(false); }
    testing_support::TempFolder folder;
    std::filesystem::path file = folder / "pelko" / "preferences.db";
    engine::LogCapture logs;
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopeningAndDeleteAllErases) {
    {
        SqlitePreferenceStore store(file);
        EXPECT_EQ(store.GetInt("BEST_SCORE", 7), 7);
        EXPECT_FALSE(store.HasKey("BEST_SCORE"));
        store.SetInt("BEST_SCORE", 41);
        store.SetInt("BEST_SCORE", 42);
        store.SetInt("talking_analytics_enabled", 1);
    }
    EXPECT_TRUE(std::filesystem::exists(file)) << "the folder and file are created";
    {
        SqlitePreferenceStore store(file);
        EXPECT_FALSE(store.database().inMemory());
        EXPECT_EQ(store.GetInt("BEST_SCORE", 0), 42);
        EXPECT_EQ(store.GetInt("talking_analytics_enabled", 0), 1);
        store.DeleteAll();
        EXPECT_EQ(store.GetInt("BEST_SCORE", 0), 0);
    }
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("talking_analytics_enabled", 0), 0);
}

TEST_F(SqlitePreferenceStoreTest, KeysAreDataNotSql) {
    SqlitePreferenceStore store(file);
    // Pasted into SQL text, this key would end the statement and drop the table. Both keys must
    // come back intact, and "x", the part before the quote, must not exist as a key.
    const std::string hostile = "x'); DROP TABLE preferences; --";
    store.SetInt(hostile, 5);
    store.SetInt("plain", 6);
    EXPECT_EQ(store.GetInt(hostile, 0), 5);
    EXPECT_EQ(store.GetInt("plain", 0), 6);
    EXPECT_EQ(store.GetInt("x", 0), 0);
}

TEST(SqliteOpenFaultTest, OnlyDamageMovesAFileAside) {
    const std::pair<int, OpenFault> cases[] = {
        {SQLITE_CORRUPT, OpenFault::Damaged},
        {SQLITE_NOTADB, OpenFault::Damaged},
        {SQLITE_CORRUPT_INDEX, OpenFault::Damaged},
        {SQLITE_BUSY, OpenFault::Busy},
        {SQLITE_LOCKED, OpenFault::Busy},
        {SQLITE_BUSY_SNAPSHOT, OpenFault::Busy},
        {SQLITE_READONLY, OpenFault::Unavailable},
        {SQLITE_READONLY_DBMOVED, OpenFault::Unavailable},
        {SQLITE_CANTOPEN, OpenFault::Unavailable},
        {SQLITE_PERM, OpenFault::Unavailable},
        {SQLITE_IOERR, OpenFault::Unavailable},
        {SQLITE_IOERR_SHORT_READ, OpenFault::Unavailable},
        {SQLITE_FULL, OpenFault::Unavailable},
        {SQLITE_NOMEM, OpenFault::Unavailable},
        {SQLITE_AUTH, OpenFault::Unavailable},
        {SQLITE_ERROR, OpenFault::Unavailable},
    };
    // Extended codes such as SQLITE_CORRUPT_INDEX carry the primary code in their low byte, and
    // they must be sorted like it.
    for (const auto& [code, fault] : cases) {
        EXPECT_EQ(desktop::FaultOf(code), fault) << sqlite3_errstr(code) << " (" << code << ")";
    }
}

// Bytes that are no database, and a database whose table pages were overwritten.
TEST_F(SqlitePreferenceStoreTest, ADamagedFileIsMovedAsideUnderTheNameTheLogGives) {
    for (const bool pagesOverwritten : {false, true}) {
        SCOPED_TRACE(pagesOverwritten ? "overwritten pages" : "not a database");
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        if (pagesOverwritten) {
            {
                SqlitePreferenceStore store(file);
                for (int i = 0; i < 400; ++i) {
                    store.SetInt("key_" + std::to_string(i), i);
                }
            }
            std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
            // Overwrites bytes 4104 to 7103. The first 4096, with the SQLite header, stay as they
            // were, so the file still looks like a database and the damage shows only when later
            // pages are read.
            bytes.seekp(4096 + 8);
            bytes << std::string(3000, '\x5a');
        } else {
            std::ofstream(file) << "this is not a database, just some bytes that were left";
        }
        const std::string damaged = Bytes(file);
        logs.Clear();
        SqlitePreferenceStore store(file);
        EXPECT_EQ(store.database().storage(), SqliteDatabase::Storage::File);
        EXPECT_EQ(store.GetInt("key_5", -1), -1);
        store.SetInt("BEST_SCORE", 3);
        // A second store opens the same path while the first is still open, so the 3 must be in
        // the new file and not just in the first store's memory.
        EXPECT_EQ(SqlitePreferenceStore(file).GetInt("BEST_SCORE", 0), 3);

        const auto copies = SavedCopies(file);
        ASSERT_EQ(copies.size(), 1u) << "the damaged file is kept for inspection";
        EXPECT_EQ(Bytes(copies[0]), damaged);
        EXPECT_EQ(LinesWith(logs, "moved aside to " + copies[0].string() + " and starting afresh"),
                  1);
    }
}

// A lock held by another program is no damage: the child's best score must survive it.
TEST_F(SqlitePreferenceStoreTest, ALockedFileIsWaitedForAndOtherwiseLeftUntouched) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("BEST_SCORE", 42);
        store.SetInt("NOT_FIRST_TIME", 1);
    }
    const std::string before = Bytes(file);
    // These options bound how long an open keeps trying. The first block below waits that time
    // out; the second needs it to be longer than the 250 ms after which the lock is released.
    const SqliteOpenOptions quick{4, std::chrono::milliseconds(100)};
    {
        // Declared before the store, so the lock is held until the store is destroyed and the 1
        // set below has no chance to reach the file.
        ForeignLock lock(file);
        SqlitePreferenceStore store(file, quick);
        EXPECT_TRUE(store.database().inMemory());
        EXPECT_TRUE(logs.Contains("The preference store " + file.string() +
                                  " is held by another program (database is locked); it is left "
                                  "untouched and the app keeps the preference store in memory "
                                  "until it closes"));
        store.SetInt("BEST_SCORE", 1);
    }
    EXPECT_EQ(Bytes(file), before);
    EXPECT_TRUE(SavedCopies(file).empty());
    {
        // Released while the store is still trying: the file itself is opened.
        auto lock = std::make_unique<ForeignLock>(file);
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            lock->Release();
        });
        SqlitePreferenceStore store(file, quick);
        // Joined before the lock goes out of scope: Release and the destructor use db_ without a
        // mutex, so they must not overlap.
        release.join();
        EXPECT_EQ(store.database().storage(), SqliteDatabase::Storage::File);
        EXPECT_EQ(store.GetInt("BEST_SCORE", 0), 42);
        EXPECT_EQ(store.GetInt("NOT_FIRST_TIME", 0), 1);
    }
}

// A store that can be read but not written, whether the folder or the file refuses writes.
TEST_F(SqlitePreferenceStoreTest, AReadOnlyStoreIsReadAndEachFailedWriteSaysSoOnce) {
    for (const bool folderReadOnly : {true, false}) {
        SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
        std::filesystem::remove_all(file.parent_path());
        {
            SqlitePreferenceStore store(file);
            store.SetInt("TIMES_APP_OPENED", 10);
            store.SetInt("BEST_SCORE", 42);
        }
        const std::string before = Bytes(file);
        // Made read-only after the first store has closed, so that the setup writes succeed. The
        // store below is declared later and is therefore closed before this object is destroyed.
        testing_support::ReadOnlyPath readOnly(folderReadOnly ? file.parent_path() : file);
        // Permission bits do not bind every user, root for one; without a real refusal the checks
        // below would mean nothing.
        if (!readOnly.active()) {
            GTEST_SKIP() << "this file system lets this user write anything";
        }
        logs.Clear();
        SqlitePreferenceStore store(file);
        EXPECT_EQ(store.database().storage(), SqliteDatabase::Storage::ReadOnlyFile);
        EXPECT_EQ(store.GetInt("TIMES_APP_OPENED", 0), 10);
        store.SetInt("TIMES_APP_OPENED", 11);
        store.SetInt("TIMES_APP_OPENED", 12);
        store.SetInt("CURRENT_DRESS", 2);
        EXPECT_EQ(store.GetInt("TIMES_APP_OPENED", 0), 12) << "kept for the rest of the run";
        EXPECT_EQ(store.GetInt("CURRENT_DRESS", 0), 2);
        EXPECT_EQ(store.GetInt("BEST_SCORE", 0), 42);
        // One line per failed SetInt, so the key set twice gives two. Counted before DeleteAll, so
        // that nothing it may log is included.
        EXPECT_EQ(LinesWith(logs, "could not be saved"), 3);
        EXPECT_EQ(logs.Count("Preference \"CURRENT_DRESS\" could not be saved (attempt to write "
                             "a readonly database); it is kept until the app closes"),
                  1);
        store.DeleteAll();
        EXPECT_EQ(store.GetInt("BEST_SCORE", 0), 0);
        EXPECT_FALSE(store.HasKey("TIMES_APP_OPENED"));
        // The 11, the 12 and the deletion stayed in memory; the file still holds 10 and 42.
        EXPECT_EQ(Bytes(file), before);
        EXPECT_TRUE(SavedCopies(file).empty());
    }
}

// Never report a move that did not happen: a damaged file in a folder that refuses the rename.
TEST_F(SqlitePreferenceStoreTest, ADamagedFileThatCannotBeMovedIsLeftAsItIs) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "this is not a database either";
    // A rename needs write permission on the folder, not on the file, so this blocks the move
    // while the file stays readable.
    testing_support::ReadOnlyPath readOnly(file.parent_path());
    if (!readOnly.active()) {
        GTEST_SKIP() << "this file system lets this user write anything";
    }
    SqlitePreferenceStore store(file);
    EXPECT_TRUE(store.database().inMemory());
    store.SetInt("BEST_SCORE", 4);
    EXPECT_EQ(store.GetInt("BEST_SCORE", 0), 4);
    EXPECT_EQ(Bytes(file), "this is not a database either");
    EXPECT_TRUE(SavedCopies(file).empty());
    EXPECT_EQ(LinesWith(logs, "moved aside to"), 0);
    EXPECT_EQ(LinesWith(logs, "The preference store " + file.string() +
                                  " could not be read (file is not a database) and could not be "
                                  "moved aside ("),
              1);
}

TEST_F(SqlitePreferenceStoreTest, WhatCannotHoldAStoreIsLeftAloneAndMemoryUsed) {
    // A regular file where the folder should be, and a folder where the file should be.
    std::ofstream(folder / "blocker") << "x";
    std::filesystem::create_directories(file / "inside");
    for (const auto& path : {folder / "blocker" / "preferences.db", file}) {
        SCOPED_TRACE(path.string());
        SqlitePreferenceStore store(path);
        EXPECT_TRUE(store.database().inMemory());
        store.SetInt("CURRENT_DRESS", 2);
        EXPECT_EQ(store.GetInt("CURRENT_DRESS", 0), 2);
    }
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_EQ(Bytes(folder / "blocker"), "x");
    EXPECT_TRUE(SavedCopies(file).empty());
}

// A child process sets values as fast as it can and reports each one after SetInt returned;
// it is killed mid-stream. Every reported value must be in the reopened database.
TEST_F(SqlitePreferenceStoreTest, AKilledWriterLosesNoValueWhoseSetIntReturned) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // Forked before a store exists: an open SQLite connection must not be carried into a child
    // process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Otherwise the child would hold a reader of its own pipe, and would block for good on a
        // full pipe if the parent died.
        close(pipeFds[0]);
        SqlitePreferenceStore store(file);
        for (int i = 0;; ++i) {
            store.SetInt("key_" + std::to_string(i % 500), i);
            // A write this small to a pipe is atomic, so the parent never reads half a number.
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                _exit(1);
            }
        }
    }
    // As long as the parent kept a write end open, its reads would never see the end of the pipe
    // and the second loop would hang.
    close(pipeFds[1]);
    int acknowledged = -1;
    int value = 0;
    while (acknowledged < 1500 && read(pipeFds[0], &value, sizeof value) == sizeof value) {
        acknowledged = value;
    }
    kill(child, SIGKILL);
    // Values acknowledged while the kill was in flight count too.
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) {
        acknowledged = value;
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Values 0 to 1500 go three times round the 500 keys, so updates are tested along with
    // inserts.
    ASSERT_GE(acknowledged, 1500);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    // An intact file gives a single row, "ok"; otherwise the rows describe the damage.
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    SqlitePreferenceStore reopened(file);
    // The last 500 acknowledged writes are the latest value of each of the 500 keys.
    for (int i = std::max(0, acknowledged - 499); i <= acknowledged; ++i) {
        // A stored value may be newer than the one reported. With 1700 acknowledged, key_201 is
        // checked against 1201, but holds 1701 if that write finished just before the kill and was
        // not reported.
        const int stored = reopened.GetInt("key_" + std::to_string(i % 500), -1);
        ASSERT_GE(stored, i) << "the write of " << i << " returned but was lost";
    }
}

}  // namespace
