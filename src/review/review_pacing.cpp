/*
 * Decides whether the rating prompt may appear, from day numbers kept in the preference store.
 * Allowed only reads them; RecordShown must be called for each appearance, or the limits never
 * take effect. Disable overrides both limits.
 */
#include "review/review_pacing.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/preference_store.h"

namespace pelko::review {
namespace {

constexpr const char* kDisabledKey = "review_prompt_disabled";
// The days of the last three appearances, most recent first; absent until used.
const std::string kShownKeys[ReviewPacing::kMaximumPerYear] = {
    "review_prompt_shown_1", "review_prompt_shown_2", "review_prompt_shown_3"};

}  // namespace

// Days since 1 January 1970, with the time of day ignored: 1 January 2024 gives 19723. Subtracting
// two results counts calendar days across months and leap years.
int DayNumber(const platform::LocalDateTime& date) {
    using namespace std::chrono;
    const year_month_day day{year{date.year}, month{static_cast<unsigned>(date.month)},
                             std::chrono::day{static_cast<unsigned>(date.day)}};
    return static_cast<int>(sys_days{day}.time_since_epoch().count());
}

bool ReviewPacing::disabled() const {
    return prefs_.GetInt(kDisabledKey, 0) == 1;
}

bool ReviewPacing::Allowed(const platform::LocalDateTime& now) const {
    if (disabled()) {
        return false;
    }
    const int today = DayNumber(now);
    int withinYear = 0;
    for (const auto& key : kShownKeys) {
        if (!prefs_.HasKey(key)) {
            continue;
        }
        // A clock set back makes a past appearance look ahead; distance counts either way.
        const int distance = std::abs(today - prefs_.GetInt(key, today));
        // Only the newest appearance is held to the minimum gap.
        if (key == kShownKeys[0] && distance < kMinimumDaysBetween) {
            return false;
        }
        // Appearances 200, 364 and 365 days away count as two, since 365 is already outside the
        // window.
        if (distance < 365) {
            ++withinYear;
        }
    }
    return withinYear < kMaximumPerYear;
}

void ReviewPacing::RecordShown(const platform::LocalDateTime& now) {
    // Runs from the oldest slot down so that no day is overwritten before it is copied: 500, 300,
    // 100 becomes 700, 500, 300 when day 700 is recorded.
    for (int i = kMaximumPerYear - 1; i > 0; --i) {
        if (prefs_.HasKey(kShownKeys[i - 1])) {
            prefs_.SetInt(kShownKeys[i], prefs_.GetInt(kShownKeys[i - 1], 0));
        }
    }
    prefs_.SetInt(kShownKeys[0], DayNumber(now));
}

void ReviewPacing::Disable() {
    prefs_.SetInt(kDisabledKey, 1);
}

}  // namespace pelko::review
