// The interface texts of one language, by key, and the texts file that holds both languages.
#pragma once

#include <string>

namespace pelko {

// Every text key, in declaration order; X(name) for each.
#define PELKO_LANGUAGE_TEXT_KEYS(X) \
    X(SCORE)                        \
    X(EASY)                         \
    X(NORMAL)                       \
    X(HARD)                         \
    X(POINTS)                       \
    X(DROP_HOW_TO_1)                \
    X(DROP_HOW_TO_2)                \
    X(BEST_SCORE)                   \
    X(SELECT_GAME)                  \
    X(AMAZING)                      \
    X(GREAT_JOB)                    \
    X(UPGRADE_BEST_SCORE)           \
    X(SAVING)                       \
    X(SAVED)                        \
    X(CONNECTING_TO_STORE)          \
    X(NO_CONNECTION)                \
    X(ACCEPT)                       \
    X(CANCEL)                       \
    X(PLAY_DEMO)                    \
    X(LOADING)                      \
    X(POP_UP_ANALYTICS)             \
    X(YES)                          \
    X(NO)                           \
    X(COMING_SOON)                  \
    X(RATING_TITLE)                 \
    X(RATING_MESSAGE)               \
    X(RATING_LOW_MESSAGE)           \
    X(RATING_HIGH_MESSAGE)          \
    X(RATING_POSTPONE_BUTTON)       \
    X(RATING_REFUSE_BUTTON)         \
    X(RATING_RATE_BUTTON)           \
    X(RATING_CANCEL_BUTTON)         \
    X(RATING_FEEDBACK_BUTTON)       \
    X(COMMENTS)                     \
    X(AGE_GATE_TEXT)

// Has one string member per key of the list above, so a new key needs no edit here. The defaulted
// comparison covers it too, and a text that nobody sets stays empty.
struct LanguageTexts {
// Turns X(SCORE) into "std::string SCORE;". It is undefined right after use so the helper does not
// reach files that include this header.
#define PELKO_DECLARE_TEXT(name) std::string name;
    // Members are declared in list order, which is also the order in which the comparison visits
    // them.
    PELKO_LANGUAGE_TEXT_KEYS(PELKO_DECLARE_TEXT)
#undef PELKO_DECLARE_TEXT

    friend bool operator==(const LanguageTexts&, const LanguageTexts&) = default;
};

// Both languages are read together, but DataManager::ReadLanguages keeps one: es when the system
// language is Spanish, en otherwise.
struct Languages {
    LanguageTexts en;
    LanguageTexts es;
};

}  // namespace pelko
