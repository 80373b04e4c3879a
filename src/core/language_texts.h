// The interface texts of one language, by key, and the texts file that holds both languages.
#pragma once

#include <string>

namespace pelko {

struct LanguageTexts {
    std::string SCORE;
    std::string EASY;
    std::string NORMAL;
    std::string HARD;
    std::string POINTS;
    std::string DROP_HOW_TO_1;
    std::string DROP_HOW_TO_2;
    std::string BEST_SCORE;
    std::string SELECT_GAME;
    std::string AMAZING;
    std::string GREAT_JOB;
    std::string UPGRADE_BEST_SCORE;
    std::string SAVING;
    std::string SAVED;
    std::string CONNECTING_TO_STORE;
    std::string NO_CONNECTION;
    std::string ACCEPT;
    std::string CANCEL;
    std::string PLAY_DEMO;
    std::string LOADING;
    std::string POP_UP_ANALYTICS;
    std::string YES;
    std::string NO;
    std::string COMING_SOON;
    std::string RATING_TITLE;
    std::string RATING_MESSAGE;
    std::string RATING_LOW_MESSAGE;
    std::string RATING_HIGH_MESSAGE;
    std::string RATING_POSTPONE_BUTTON;
    std::string RATING_REFUSE_BUTTON;
    std::string RATING_RATE_BUTTON;
    std::string RATING_CANCEL_BUTTON;
    std::string RATING_FEEDBACK_BUTTON;
    std::string COMMENTS;
    std::string AGE_GATE_TEXT;

    friend bool operator==(const LanguageTexts&, const LanguageTexts&) = default;
};

struct Languages {
    LanguageTexts en;
    LanguageTexts es;
};

}  // namespace pelko
