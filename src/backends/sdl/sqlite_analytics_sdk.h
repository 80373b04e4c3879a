// The desktop analytics SDK: every event is appended to a local SQLite store (under the
// user's data folder) with its time and this run's session id, so a person can see exactly
// what the app reported. Rows are never changed or removed by the app; triggers refuse it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sqlite_database.h"
#include "platform/analytics_sdk.h"

namespace desktop {

struct RecordedEvent {
    std::string session;
    std::string recordedAt;  // UTC, ISO 8601 with milliseconds
    std::string kind;        // "design", "progression" or "resource"
    std::string name;
    std::string details;  // JSON object with the event's fields
};

class SqliteAnalyticsSdk final : public platform::AnalyticsSdk {
  public:
    SqliteAnalyticsSdk(const std::filesystem::path& file, std::string appVersion,
                       SqliteOpenOptions options = {});
    ~SqliteAnalyticsSdk() override;

    void Initialize() override;
    void DesignEvent(std::string_view eventName) override;
    void Progression(const platform::ProgressionEvent& event) override;
    void Resource(const platform::ResourceEvent& event) override;

    [[nodiscard]] const std::string& sessionId() const { return sessionId_; }
    // The events stored so far, oldest first; only this run's when `thisSessionOnly`.
    [[nodiscard]] std::vector<RecordedEvent> Events(bool thisSessionOnly) const;

  private:
    void Append(std::string_view kind, std::string_view name, const std::string& details);

    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteStatement> insert_;
    std::string sessionId_;
    std::string appVersion_;
    bool initialized_ = false;
};

// A new random session id: 32 hexadecimal digits.
[[nodiscard]] std::string NewSessionId();

}  // namespace desktop
