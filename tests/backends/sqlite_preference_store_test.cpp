#include "backends/sdl/sqlite_preference_store.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "backends/sdl/sqlite_database.h"
#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

using desktop::SqlitePreferenceStore;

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
    const std::string hostile = "x'); DROP TABLE preferences; --";
    store.SetInt(hostile, 5);
    store.SetInt("plain", 6);
    EXPECT_EQ(store.GetInt(hostile, 0), 5);
    EXPECT_EQ(store.GetInt("plain", 0), 6);
    EXPECT_EQ(store.GetInt("x", 0), 0);
}

TEST_F(SqlitePreferenceStoreTest, ACorruptFileIsMovedAsideAndAFreshStoreUsed) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "this is not a database, just some bytes that were left behind";
    SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.database().inMemory());
    EXPECT_EQ(store.GetInt("BEST_SCORE", 0), 0);
    store.SetInt("BEST_SCORE", 3);
    EXPECT_EQ(store.GetInt("BEST_SCORE", 0), 3);

    int asideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with("preferences.db.corrupt-")) {
            ++asideFiles;
        }
    }
    EXPECT_EQ(asideFiles, 1) << "the unreadable file is kept for inspection, not deleted";
    const auto lines = logs.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("could not be read") != std::string::npos &&
               line.find("moved aside") != std::string::npos;
    }));
}

TEST_F(SqlitePreferenceStoreTest, AnUnwritableFolderFallsBackToMemory) {
    // A regular file where the folder should be: nothing can be created below it.
    std::ofstream(folder / "blocker") << "x";
    SqlitePreferenceStore store(folder / "blocker" / "preferences.db");
    EXPECT_TRUE(store.database().inMemory());
    store.SetInt("CURRENT_DRESS", 2);
    EXPECT_EQ(store.GetInt("CURRENT_DRESS", 0), 2);
}

// A child process sets values as fast as it can and reports each one after SetInt returned;
// it is killed mid-stream. Every reported value must be in the reopened database.
TEST_F(SqlitePreferenceStoreTest, AKilledWriterLosesNoValueWhoseSetIntReturned) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        SqlitePreferenceStore store(file);
        for (int i = 0;; ++i) {
            store.SetInt("key_" + std::to_string(i % 500), i);
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                _exit(1);
            }
        }
    }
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
    ASSERT_GE(acknowledged, 1500);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    SqlitePreferenceStore reopened(file);
    // The last 500 acknowledged writes are the latest value of each of the 500 keys.
    for (int i = std::max(0, acknowledged - 499); i <= acknowledged; ++i) {
        const int stored = reopened.GetInt("key_" + std::to_string(i % 500), -1);
        ASSERT_GE(stored, i) << "the write of " << i << " returned but was lost";
    }
}

}  // namespace
