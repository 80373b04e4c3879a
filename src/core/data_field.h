// The persistent settings. A setting's preference key is its enumeration name.
#pragma once

#include <string_view>

namespace pelko {

enum class DataField : int {
    BEST_SCORE,
    HEARTS_EASY_BEST_SCORE,
    HEARTS_NORMAL_BEST_SCORE,
    HEARTS_HARD_BEST_SCORE,
    CURRENT_DRESS,
    TIMES_APP_OPENED,
    LAST_VERSION_SHOWED,
    NEW_BEST_SCORE_COUNT,
    REVIEW_POPUP_SHOWED_COUNT,
    NOT_FIRST_TIME,
};

inline constexpr int kDataFieldCount = static_cast<int>(DataField::NOT_FIRST_TIME) + 1;

// The preference key of `field`; "" for a value outside the enumeration.
[[nodiscard]] std::string_view DataFieldName(DataField field);

}  // namespace pelko
