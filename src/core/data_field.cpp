/*
 * Gives the preference key of a setting by using its enumeration value as a table index.
 */
#include "core/data_field.h"

#include <array>

namespace pelko {

std::string_view DataFieldName(DataField field) {
    // Must keep the order of DataField. A name left out would still compile, shifting later keys
    // and leaving the last one empty.
    static constexpr std::array<std::string_view, kDataFieldCount> kNames = {
        "BEST_SCORE",
        "HEARTS_EASY_BEST_SCORE",
        "HEARTS_NORMAL_BEST_SCORE",
        "HEARTS_HARD_BEST_SCORE",
        "CURRENT_DRESS",
        "TIMES_APP_OPENED",
        "LAST_VERSION_SHOWED",
        "NEW_BEST_SCORE_COUNT",
        "REVIEW_POPUP_SHOWED_COUNT",
        "NOT_FIRST_TIME",
    };
    const int index = static_cast<int>(field);
    if (index < 0 || index >= kDataFieldCount) {
        return {};
    }
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace pelko
