/*
 * Compares a final score with the stored BEST_SCORE through DataManager and overwrites it only
 * when strictly higher.
 */
#include "games/drop/best_score.h"

#include "core/data_manager.h"

namespace pelko::drop {

bool StoreIfBestScore(int score) {
    DataManager& data = DataManager::Manager();
    if (data.GetInt(DataField::BEST_SCORE) < score) {
        data.SetInt(DataField::BEST_SCORE, score);
        return true;
    }
    return false;
}

}  // namespace pelko::drop
