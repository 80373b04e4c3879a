#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "engine/ui/sprite.h"
#include "support/temp_folder.h"

namespace {

// Maps as a data folder may hold them: each is read with the sprites it can use, or refused;
// none throws out of the reader.
TEST(SpriteSheetTest, MapsAreReadOrRefusedWithALogLine) {
    struct Case {
        const char* map;
        int sprites;       // -1: refused
        float uvMaxX;      // of sprite "a", when there is one
        const char* line;  // a log line it writes, or ""
    };
    const Case cases[] = {
        {R"({"width": 64, "height": 32, "sprites": {"a": [0, 0, 32, 32]}})", 1, 0.5f, ""},
        {R"({"sprites": {"a": [0, 0, 1, 1]}})", 1, 1.0f, ""},
        // A size that is not a number keeps the default instead of throwing.
        {R"({"width": "64", "sprites": {"a": [0, 0, 1, 1]}})", 1, 1.0f,
         "The width of sprite sheet"},
        {R"({"height": [1], "sprites": {"a": [0, 0, 1, 1]}})", 1, 1.0f,
         "The height of sprite sheet"},
        {R"({"sprites": {"a": [0, 0, 1], "b": "x"}})", 0, 0.0f, "is not [x, y, w, h]"},
        {R"({"sprites": []})", -1, 0.0f, "is missing or not valid"},
        {"{\"sprites\": {", -1, 0.0f, "is missing or not valid"},
    };
    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        std::ofstream(folder / "sheet.json") << c.map;
        engine::LogCapture logs;
        const auto sheet = engine::ui::SpriteSheet::Load(folder.path(), "sheet");
        if (c.sprites < 0) {
            EXPECT_EQ(sheet, nullptr) << c.map;
        } else {
            ASSERT_NE(sheet, nullptr) << c.map;
            EXPECT_EQ(static_cast<int>(sheet->size()), c.sprites) << c.map;
            if (const auto a = sheet->Find("a")) {
                EXPECT_FLOAT_EQ(a->uvMax.x, c.uvMaxX) << c.map;
            }
        }
        if (*c.line != '\0') {
            bool found = false;
            for (const auto& line : logs.Lines()) {
                found = found || line.find(c.line) != std::string::npos;
            }
            EXPECT_TRUE(found) << c.map;
        }
    }
}

}  // namespace
