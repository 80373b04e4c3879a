/*
 * Sends each log line to a coloured console logger and to the open captures. One LogState, built
 * on first use, holds the logger, the console switch and the list of captures, which add and
 * remove themselves as they are built and destroyed.
 */
#include "engine/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::atomic<bool> consoleEnabled{true};
    std::shared_ptr<spdlog::logger> console;

    LogState() {
        // spdlog refuses a second logger of the same name, so this must run once per process; the
        // static in State() sees to that.
        console = spdlog::stdout_color_mt("pelko");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    // Relaxed is enough, because the flag guards no other data.
    if (state.consoleEnabled.load(std::memory_order_relaxed)) {
        switch (level) {
            case LogLevel::Info:
                state.console->info("{}", line);
                break;
            case LogLevel::Warning:
                state.console->warn("{}", line);
                break;
            case LogLevel::Error:
                state.console->error("{}", line);
                break;
        }
    }
    // Held while appending, so a capture cannot leave the list in the middle of a write. The order
    // is this mutex first, then the capture's own in Append.
    std::lock_guard lock(state.mutex);
    for (LogCapture* capture : state.captures) {
        capture->Append(line);
    }
}

void Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void SetConsoleEnabled(bool enabled) {
    State().consoleEnabled.store(enabled);
}

}  // namespace log

LogCapture::LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view line) const {
    return Count(line) > 0;
}

int LogCapture::Count(std::string_view line) const {
    std::lock_guard lock(mutex_);
    // Counts whole lines that are equal to the text, not lines that contain it.
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void LogCapture::Append(std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
}

}  // namespace engine
