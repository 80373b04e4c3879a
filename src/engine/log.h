// The debug log: every notable step and failure of the system is one line here.
// Lines go to the console (and any file sink the backend adds) and to every open
// LogCapture, so tests can assert on the exact texts the system writes.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace log {

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

// Silences the console (tests and benchmarks keep their output readable); captures still see
// every line.
void SetConsoleEnabled(bool enabled);

}  // namespace log

// Records every line written while it exists. Safe to read while other threads log.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<std::string> Lines() const;
    [[nodiscard]] bool Contains(std::string_view line) const;
    [[nodiscard]] int Count(std::string_view line) const;
    void Clear();

    // Called by the log; not for direct use.
    void Append(std::string_view line);

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace engine
