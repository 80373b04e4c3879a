/*
 * Records analytics events as rows in a local SQLite store. Initialize writes one row for the run,
 * and the three event methods turn their arguments into a name and a JSON text and hand both to
 * Append. Append reuses one prepared insert, stamps the row with the session id and the current
 * time, and logs a failure instead of passing it to the caller. Events reads the rows back, for
 * this run or for the whole store.
 */
#include "backends/sdl/sqlite_analytics_sdk.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "backends/sdl/sqlite_database.h"
#include "engine/log.h"

namespace desktop {
namespace {

// Run on each writable open, so every statement is IF NOT EXISTS. The kinds in the CHECK must
// match the words passed to Append, or the insert is refused. The two triggers abort an UPDATE or
// DELETE on events, whoever issues it.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS sessions ("
    "  id TEXT PRIMARY KEY NOT NULL,"
    "  started_at TEXT NOT NULL,"
    "  app_version TEXT NOT NULL"
    ");"
    "CREATE TABLE IF NOT EXISTS events ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  session TEXT NOT NULL,"
    "  recorded_at TEXT NOT NULL,"
    "  kind TEXT NOT NULL CHECK (kind IN ('design', 'progression', 'resource')),"
    "  name TEXT NOT NULL,"
    "  details TEXT NOT NULL"
    ");"
    "CREATE TRIGGER IF NOT EXISTS events_append_only_update BEFORE UPDATE ON events "
    "BEGIN SELECT RAISE(ABORT, 'analytics events are append-only'); END;"
    "CREATE TRIGGER IF NOT EXISTS events_append_only_delete BEFORE DELETE ON events "
    "BEGIN SELECT RAISE(ABORT, 'analytics events are append-only'); END;";

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part of the time below a second, padded to three digits below: 7 ms becomes ".007Z". The
    // fixed width makes the texts sort in time order.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

// Joins with colons and skips empty parts: "Complete", "World1", "" and "Level3" give
// "Complete:World1:Level3". The name does not show which part was empty; the details keep the
// fields apart.
std::string JoinNonEmpty(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (std::string_view part : parts) {
        if (part.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined += ':';
        }
        joined += part;
    }
    return joined;
}

}  // namespace

std::string NewSessionId() {
    std::random_device device;
    std::string id;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        // Takes the low four bits of each draw, one hexadecimal digit, so 32 draws make 128 bits.
        id += kHex[device() & 0xFu];
    }
    return id;
}

// Members are built in the order the class declares them, so db_ is open before insert_ is
// prepared on its handle.
SqliteAnalyticsSdk::SqliteAnalyticsSdk(const std::filesystem::path& file, std::string appVersion,
                                       SqliteOpenOptions options)
    : db_(SqliteDatabase::Open(file, kSchema, "analytics store", options)),
      insert_(std::make_unique<SqliteStatement>(
          db_->handle(),
          "INSERT INTO events (session, recorded_at, kind, name, details) "
          "VALUES (?1, ?2, ?3, ?4, ?5)")),
      sessionId_(NewSessionId()),
      appVersion_(std::move(appVersion)) {}

// Members are destroyed in reverse order: insert_ is finalised before db_ closes. SQLite refuses
// to close a connection that still has statements.
SqliteAnalyticsSdk::~SqliteAnalyticsSdk() = default;

void SqliteAnalyticsSdk::Initialize() {
    // A second call does nothing, so a run has one session row and one start time.
    if (initialized_) {
        return;
    }
    initialized_ = true;
    SqliteStatement session(db_->handle(),
                            "INSERT OR IGNORE INTO sessions (id, started_at, app_version) "
                            "VALUES (?1, ?2, ?3)");
    if (!session.Bind(1, sessionId_).Bind(2, UtcNow()).Bind(3, appVersion_).Run()) {
        engine::log::Error("Analytics session could not be recorded: " + session.error());
    }
    engine::log::Info("Analytics session " + sessionId_ + " recording to " + db_->file().string());
}

void SqliteAnalyticsSdk::Append(std::string_view kind, std::string_view name,
                                const std::string& details) {
    // A successful Run has already reset the statement and cleared its values, leaving it ready
    // for the next event. If preparing it failed in the constructor, Run returns false and error()
    // still holds that reason.
    if (!insert_->Bind(1, sessionId_)
             .Bind(2, UtcNow())
             .Bind(3, kind)
             .Bind(4, name)
             .Bind(5, details)
             .Run()) {
        engine::log::Error("Analytics event \"" + std::string(name) +
                           "\" could not be recorded: " + insert_->error());
        return;
    }
    engine::log::Info("Analytics " + std::string(kind) + " event: " + std::string(name));
}

void SqliteAnalyticsSdk::DesignEvent(std::string_view eventName) {
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw. An indent of -1 keeps the JSON on one line.
    Append("design", eventName,
           nlohmann::json{{"eventName", eventName}}.dump(-1, ' ', false,
                                                         nlohmann::json::error_handler_t::replace));
}

void SqliteAnalyticsSdk::Progression(const platform::ProgressionEvent& event) {
    const nlohmann::json details = {{"progressionStatus", event.progressionStatus},
                                    {"progression01", event.progression01},
                                    {"progression02", event.progression02},
                                    {"progression03", event.progression03},
                                    {"score", event.score}};
    // The score is left out of the name and kept in the details, so attempts at the same level
    // share one name.
    Append("progression",
           JoinNonEmpty({event.progressionStatus, event.progression01, event.progression02,
                         event.progression03}),
           details.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SqliteAnalyticsSdk::Resource(const platform::ResourceEvent& event) {
    const nlohmann::json details = {{"flowType", event.flowType},
                                    {"currency", event.currency},
                                    {"amount", event.amount},
                                    {"itemType", event.itemType},
                                    {"itemId", event.itemId}};
    Append("resource", JoinNonEmpty({event.flowType, event.currency, event.itemType, event.itemId}),
           details.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<RecordedEvent> SqliteAnalyticsSdk::Events(bool thisSessionOnly) const {
    // Ordering by the growing id gives insertion order even if the clock was set back between
    // events.
    SqliteStatement query(db_->handle(),
                          thisSessionOnly
                              ? "SELECT session, recorded_at, kind, name, details FROM events "
                                "WHERE session = ?1 ORDER BY id"
                              : "SELECT session, recorded_at, kind, name, details FROM events "
                                "ORDER BY id");
    if (thisSessionOnly) {
        query.Bind(1, sessionId_);
    }
    std::vector<RecordedEvent> events;
    while (query.Step()) {
        // Columns count from 0, while bound parameters count from 1.
        events.push_back({query.ColumnText(0), query.ColumnText(1), query.ColumnText(2),
                          query.ColumnText(3), query.ColumnText(4)});
    }
    return events;
}

}  // namespace desktop
