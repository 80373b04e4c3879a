/*
 * Tests that analytics events written by one SqliteAnalyticsSdk stay in its database file and can
 * be read back by another. The tests record events in a file in a temporary folder and read them
 * through Events; destroying one object and creating the next on the same path stands for a
 * restart of the app. One test also opens the file with SQLite directly, to try changes that go
 * around the class.
 */
#include "backends/sdl/sqlite_analytics_sdk.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

using desktop::SqliteAnalyticsSdk;

class SqliteAnalyticsSdkTest : public testing::Test {
  protected:
    SqliteAnalyticsSdkTest() { engine::log::SetConsoleEnabled(false); }
    testing_support::TempFolder folder;
    std::filesystem::path file = folder / "analytics.db";
};

TEST_F(SqliteAnalyticsSdkTest, EventsAreAppendedWithTimeAndSessionAndSurviveTheRun) {
    std::string firstSession;
    {
        SqliteAnalyticsSdk sdk(file, "2.1.3");
        sdk.Initialize();
        firstSession = sdk.sessionId();
        sdk.DesignEvent("EnterScene:Talking");
        // The two empty parts are left out of the stored name, which reads "Complete:Drop", and
        // the 12 ends up in the details as the score.
        sdk.Progression({"Complete", "Drop", "", "", 12});
        sdk.Resource({"Source", "candies", 3.0f, "game", "candy"});
    }
    SqliteAnalyticsSdk next(file, "2.1.3");
    next.Initialize();
    next.DesignEvent("Interaction:Talking:ButtonPressed:a:b");
    EXPECT_NE(next.sessionId(), firstSession);
    EXPECT_EQ(next.sessionId().size(), 32u);

    // Events(false) covers both runs, oldest first; Events(true) below gives just the one event of
    // the current session.
    const auto all = next.Events(false);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].session, firstSession);
    EXPECT_EQ(all[0].kind, "design");
    EXPECT_EQ(all[0].name, "EnterScene:Talking");
    EXPECT_EQ(all[1].name, "Complete:Drop");
    EXPECT_EQ(nlohmann::json::parse(all[1].details).at("score"), 12);
    EXPECT_EQ(all[2].kind, "resource");
    EXPECT_EQ(nlohmann::json::parse(all[2].details).at("amount"), 3.0);
    EXPECT_EQ(all[3].name, "Interaction:Talking:ButtonPressed:a:b");
    EXPECT_THAT(
        all[0].recordedAt,
        testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z"));
    EXPECT_EQ(next.Events(true).size(), 1u);
}

TEST_F(SqliteAnalyticsSdkTest, StoredEventsCannotBeChangedOrRemoved) {
    {
        SqliteAnalyticsSdk sdk(file, "2.1.3");
        sdk.DesignEvent("EnterScene:Music");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Both statements go through a plain connection, so the refusal has to come from the database
    // file itself.
    for (const char* sql : {"UPDATE events SET name = 'x'", "DELETE FROM events"}) {
        EXPECT_NE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);
    EXPECT_EQ(SqliteAnalyticsSdk(file, "2.1.3").Events(false).size(), 1u);
}

TEST_F(SqliteAnalyticsSdkTest, NamesWithInvalidTextAreStoredNotFatal) {
    SqliteAnalyticsSdk sdk(file, "2.1.3");
    // The bytes 0xff and 0xfe never occur in UTF-8, yet the event must be stored and its details
    // must still parse as JSON.
    sdk.DesignEvent(std::string("Interaction:Talking:ButtonPressed:\xff\xfe"));
    ASSERT_EQ(sdk.Events(true).size(), 1u);
    EXPECT_TRUE(nlohmann::json::accept(sdk.Events(true)[0].details));
}

}  // namespace
