// The catching game's effects made by code: short, loud enough, and silent at both ends so
// cutting one off with the next never clicks.
#include "games/drop/drop_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace {

TEST(DropSounds, EffectsAreShortAudibleAndStartAndEndSilent) {
    struct Case {
        const char* name;
        std::shared_ptr<engine::AudioClip> clip;
        float minSeconds;
        float maxSeconds;
    };
    for (const Case& c : {Case{"eating", pelko::drop::MakeEatingSound(), 0.3f, 0.6f},
                          Case{"cataplof", pelko::drop::MakeCataplofSound(), 0.4f, 0.8f}}) {
        ASSERT_NE(c.clip, nullptr);
        EXPECT_GE(c.clip->length(), c.minSeconds) << c.name;
        EXPECT_LE(c.clip->length(), c.maxSeconds) << c.name;
        std::vector<float> samples(static_cast<std::size_t>(c.clip->samples()));
        ASSERT_TRUE(c.clip->GetData(samples, 0));
        float peak = 0.0f;
        for (const float s : samples) {
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.2f) << c.name;
        EXPECT_LE(peak, 1.0f) << c.name;
        EXPECT_LT(std::fabs(samples.front()), 0.01f) << c.name;
        EXPECT_LT(std::fabs(samples.back()), 0.01f) << c.name;
    }
}

}  // namespace
