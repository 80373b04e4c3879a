#include "diagnostics/fps_counter.h"

#include <gmock/gmock.h>

#include <vector>

#include "support/headless_test.h"

namespace {

using pelko::FPScounter;

class FPScounterTest : public testing_support::HeadlessTest {};

TEST_F(FPScounterTest, CountsOneSecondWindowsKeepsTheLowestAndReportsItOnce) {
    auto& counter = Object("Counter").AddComponent<FPScounter>();
    std::vector<int> reported;
    counter.StartCoroutine(counter.Performance([&reported](int fps) { reported.push_back(fps); }));

    // Created at 0: the first window ends with the first frame after 1 s, at 1.25.
    driver.Step(4, 0.25f);
    EXPECT_FALSE(counter.minSetted);
    EXPECT_EQ(counter.GetMinFPS(), 1000);
    EXPECT_EQ(counter.GetFPS(), 0);
    EXPECT_TRUE(reported.empty());

    driver.Step(1, 0.25f);
    EXPECT_TRUE(counter.minSetted);
    EXPECT_EQ(counter.GetFPS(), 5);
    EXPECT_EQ(counter.GetMinFPS(), 5);
    driver.Step(1, 0.25f);
    EXPECT_THAT(reported, testing::ElementsAre(5));

    // A faster window (1.5 to 2.3125) leaves the lowest alone; a slower one (from 2.5625 on,
    // then frames at 3.0 .. 5.0) lowers it.
    driver.Step(16, 0.0625f);
    EXPECT_EQ(counter.GetFPS(), 14);
    EXPECT_EQ(counter.GetMinFPS(), 5);
    driver.Step(4, 0.5f);
    EXPECT_EQ(counter.GetFPS(), 5);
    driver.Step(1, 0.5f);
    EXPECT_EQ(counter.GetFPS(), 3);
    EXPECT_EQ(counter.GetMinFPS(), 3);
    EXPECT_THAT(reported, testing::ElementsAre(5));
}

}  // namespace
