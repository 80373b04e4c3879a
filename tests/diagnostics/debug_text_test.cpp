/*
 * Checks the static text log behind DebugText against an on-screen element that comes and goes
 * with its scene. The text lives in static members, so it outlasts scenes and tests alike: lines
 * written while no element exists wait there and show up when the next "Debug" scene loads.
 */
#include "diagnostics/debug_text.h"

#include <gmock/gmock.h>

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "support/headless_test.h"

namespace {

using pelko::DebugText;

class DebugTextTest : public testing_support::HeadlessTest {
  protected:
    DebugTextTest() {
        // Static state would leak from one test into the next. The element is let go before Clear,
        // so that clearing does not reach for one from an earlier engine.
        DebugText::text = {};
        DebugText::Clear();
        engine().scenes().Register("Debug", [](engine::Scene& scene) {
            auto& object = scene.CreateObject("Debug");
            object.AddComponent<engine::ui::Text>();
            object.AddComponent<DebugText>();
        });
        engine().scenes().Register("Plain",
                                   [](engine::Scene& scene) { scene.CreateObject("Nothing"); });
    }
    ~DebugTextTest() override {
        DebugText::text = {};
        DebugText::Clear();
    }

    std::string Shown() {
        engine::GameObject* object = engine().Find("Debug");
        return object != nullptr ? object->GetComponent<engine::ui::Text>()->text : "<none>";
    }
};

TEST_F(DebugTextTest, WritesAppendLinesAndClearsStartAgain) {
    engine().scenes().LoadSceneNow("Debug");
    DebugText::Write("a");
    DebugText::Write("b");
    EXPECT_EQ(DebugText::stringText, "a\nb\n");
    EXPECT_EQ(Shown(), "a\nb\n");
    DebugText::ClearAndWrite("c");
    EXPECT_EQ(Shown(), "c\n");
    DebugText::Clear();
    EXPECT_EQ(DebugText::stringText, "");
    EXPECT_EQ(Shown(), "");
}

TEST_F(DebugTextTest, LinesWrittenWithoutAnElementAppearInTheNextOne) {
    DebugText::Write("before any scene");
    engine().scenes().LoadSceneNow("Debug");
    EXPECT_EQ(Shown(), "before any scene\n");

    engine().scenes().LoadScene("Plain");
    // LoadScene only takes effect while a frame runs, unlike LoadSceneNow.
    driver.Step();
    ASSERT_EQ(Shown(), "<none>");
    // The element is gone with its scene; writing must not reach it.
    DebugText::Write("between scenes");
    DebugText::Show();
    EXPECT_FALSE(DebugText::text.IsAlive());

    engine().scenes().LoadScene("Debug");
    driver.Step();
    EXPECT_EQ(Shown(), "before any scene\nbetween scenes\n");
}

}  // namespace
