// The catching game's one lasting record: the best final score, under BEST_SCORE.
#pragma once

namespace pelko::drop {

// Stores `score` when it beats the stored best; true then (a score equal to the best is not a
// new one, and the first game's 0 stores nothing).
bool StoreIfBestScore(int score);

}  // namespace pelko::drop
