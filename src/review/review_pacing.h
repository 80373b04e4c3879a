// How often the store-review dialog may appear: at most once in 30 days and three times in any
// 365 days, and never again once the user refused or rated. The history lives in the
// preference store, so it holds across runs.
#pragma once

#include "platform/device.h"

namespace platform {
class PreferenceStore;
}

namespace pelko::review {

class ReviewPacing {
  public:
    static constexpr int kMinimumDaysBetween = 30;
    static constexpr int kMaximumPerYear = 3;

    explicit ReviewPacing(platform::PreferenceStore& prefs) : prefs_(prefs) {}

    [[nodiscard]] bool Allowed(const platform::LocalDateTime& now) const;
    // Records that the dialog appeared on this day.
    void RecordShown(const platform::LocalDateTime& now);
    // Refused or rated: the dialog never appears again.
    void Disable();
    [[nodiscard]] bool disabled() const;

  private:
    platform::PreferenceStore& prefs_;
};

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
[[nodiscard]] int DayNumber(const platform::LocalDateTime& date);

}  // namespace pelko::review
