/*
 * Feeds texts to the readers of the configuration documents and compares the values read and the
 * problems noted. A reader gives no document when the JSON is broken or a required member is
 * missing or of the wrong type, and notes why under refusals. Other mistakes cost only the member
 * concerned, which keeps its default or is left out, and are noted under warnings. The problems
 * object is passed in by the caller and collects across calls.
 */
#include "core/config_documents.h"

#include <gmock/gmock.h>

namespace {

using pelko::DocumentProblems;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(ConfigDocumentsTest, FieldsMatchByExactNameUnknownIgnoredMissingKeepDefaults) {
    DocumentProblems problems;
    const auto config = pelko::ReadConfigDocument(R"({
        "versionPopUp": {"minVersion": "2.0.0", "DialogBlocking": true, "extra": [1, 2],
                         "textDialog": {"en": "Update!", "es": "¡Actualiza!", "fr": "x"}},
        "supportEmail": null,
        "somethingNew": {"deep": true}
    })",
                                                  problems);
    ASSERT_TRUE(config) << pelko::SummarizeProblems(problems.refusals);
    // Neither the unknown members nor the null leave a warning, unlike a member of the wrong type.
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(config->versionPopUp.minVersion, "2.0.0");
    EXPECT_FALSE(config->versionPopUp.dialogBlocking) << "case matters: DialogBlocking is unknown";
    EXPECT_EQ(config->versionPopUp.textDialog.es, "¡Actualiza!");
    EXPECT_EQ(config->versionPopUp.buttonAccept.en, "");
    EXPECT_EQ(config->supportEmail, "") << "null keeps the default";
}

TEST(ConfigDocumentsTest, AdsParametersAndWholeNumbers) {
    DocumentProblems problems;
    const auto ads = pelko::ReadAdsConfigDocument(
        R"({"hasBanner": true, "timeBetweenAds": 30.0, "parameters": [{"key": "banner", "value": "b"}]})",
        problems);
    ASSERT_TRUE(ads) << pelko::SummarizeProblems(problems.refusals);
    EXPECT_TRUE(ads->hasBanner);
    // 30.0 has a fraction of zero and so counts as a whole number, while 2.5 is rejected in a
    // later test.
    EXPECT_EQ(ads->timeBetweenAds, 30);
    ASSERT_EQ(ads->parameters.size(), 1u);
    EXPECT_EQ(ads->parameters[0].value, "b");

    // The required array has to be present, but it may be empty.
    const auto empty = pelko::ReadAdsConfigDocument(R"({"parameters": []})", problems);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->parameters.empty());
}

TEST(ConfigDocumentsTest, OnlyBrokenJsonAndMissingRequiredMembersRefuseADocument) {
    struct Case {
        const char* text;
        std::vector<std::string> refusals;
        std::vector<std::string> warnings;
    };
    // The fifth case has both kinds of problem: the wrong type of `parameters` refuses the
    // document, and the warning about hasBanner is still collected. The sixth has four warnings
    // and is used all the same.
    const std::vector<Case> cases = {
        {"{not json", {"$: not valid JSON"}, {}},
        {"[1, 2]", {"$: expected an object, found an array"}, {}},
        {"", {"$: not valid JSON"}, {}},
        {R"({"hasBanner": true})", {"$.parameters: missing, and the app needs it"}, {}},
        {R"({"hasBanner": "yes", "parameters": {}})",
         {"$.parameters: expected an array, found an object, and the app needs it"},
         {"$.hasBanner: expected true or false, found a string; it keeps its default"}},
        // Mistyped members keep their defaults; the document is used.
        {R"({"hasInterstitial": "true", "timeBetweenAds": 2.5, "parameters": [{"key": 1}, "x"]})",
         {},
         {"$.hasInterstitial: expected true or false, found a string; it keeps its default",
          "$.timeBetweenAds: expected a whole number that fits in 32 bits, found a number",
          "$.parameters[0].key: expected a string, found a number; it keeps its default",
          "$.parameters[1]: expected an object, found a string; it is left out"}},
    };
    for (const Case& c : cases) {
        DocumentProblems problems;
        const auto ads = pelko::ReadAdsConfigDocument(c.text, problems);
        // A document is returned exactly when no refusal is expected; warnings have no say in it.
        EXPECT_EQ(ads.has_value(), c.refusals.empty()) << c.text;
        // The counts are asserted before the loops, which index both lists in step.
        ASSERT_EQ(problems.refusals.size(), c.refusals.size())
            << c.text << "\n"
            << pelko::SummarizeProblems(problems.refusals);
        for (std::size_t i = 0; i < c.refusals.size(); ++i) {
            EXPECT_THAT(problems.refusals[i], HasSubstr(c.refusals[i])) << c.text;
        }
        ASSERT_EQ(problems.warnings.size(), c.warnings.size())
            << c.text << "\n"
            << pelko::SummarizeProblems(problems.warnings);
        for (std::size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_THAT(problems.warnings[i], HasSubstr(c.warnings[i])) << c.text;
        }
    }
}

TEST(ConfigDocumentsTest, AMistypedMemberKeepsItsDefaultAndTheRestIsRead) {
    DocumentProblems problems;
    const auto ads = pelko::ReadAdsConfigDocument(
        R"({"hasBanner": true, "hasInterstitial": "true", "timeBetweenAds": "60",
            "parameters": [{"key": "banner", "value": 7}, {"key": "Splash", "value": "s"}]})",
        problems);
    ASSERT_TRUE(ads) << pelko::SummarizeProblems(problems.refusals);
    EXPECT_TRUE(ads->hasBanner);
    EXPECT_FALSE(ads->hasInterstitial);
    // The text "60" is not converted to a number; the member stays at 0.
    EXPECT_EQ(ads->timeBetweenAds, 0);
    ASSERT_EQ(ads->parameters.size(), 2u);
    EXPECT_EQ(ads->parameters[0].key, "banner");
    EXPECT_EQ(ads->parameters[0].value, "");
    EXPECT_EQ(ads->parameters[1].value, "s");
    // One each for hasInterstitial, timeBetweenAds and the value of the first parameter.
    EXPECT_EQ(problems.warnings.size(), 3u);

    // Cleared because readers add to what is already there, and the three warnings above would
    // spoil the exact comparison below.
    problems = {};
    const auto collection = pelko::ReadCollectionDocument(
        R"({"collection": [{"name": "A", "released": 1}, {"name": "B", "released": true}]})",
        problems);
    ASSERT_TRUE(collection);
    ASSERT_EQ(collection->collection.size(), 2u) << "one odd cell empties nothing";
    EXPECT_FALSE(collection->collection[0].released);
    EXPECT_TRUE(collection->collection[1].released);
    EXPECT_THAT(problems.warnings,
                ElementsAre("$.collection[0].released: expected true or false, found a number; "
                            "it keeps its default"));
}

// Converting a floating-point value that does not fit into an int is undefined in C++, so the
// range has to be tested on the original number. 4294967296 is 2 to the power of 32 and would turn
// into an innocent 0 if only its low 32 bits were kept.
TEST(ConfigDocumentsTest, WholeNumbersAreRangeCheckedBeforeTheyAreConverted) {
    struct Case {
        const char* number;
        int read;  // 0 with a warning when out of range or not whole
        bool accepted;
    };
    // 2147483647 and -2147483648 are the last values that fit, and each has its neighbour among
    // the refused ones. -0.5 is refused and not cut to 0, while -0.0 is whole. The lowest int is
    // written as -2147483647 - 1 because 2147483648 is itself no int literal.
    for (const Case& c :
         {Case{"60444444444444444444", 0, false}, Case{"1e300", 0, false}, Case{"-1e300", 0, false},
          Case{"-9.3e18", 0, false}, Case{"9.3e18", 0, false}, Case{"2147483648", 0, false},
          Case{"-2147483649", 0, false}, Case{"4294967296", 0, false},
          Case{"2147483647.5", 0, false}, Case{"-0.5", 0, false},
          Case{"2147483647", 2147483647, true}, Case{"-2147483648", -2147483647 - 1, true},
          Case{"30.0", 30, true}, Case{"1e3", 1000, true}, Case{"-0.0", 0, true}}) {
        DocumentProblems problems;
        const auto ads = pelko::ReadAdsConfigDocument(
            std::string(R"({"parameters": [], "timeBetweenAds": )") + c.number + "}", problems);
        // Even an unusable number does not refuse the document, since timeBetweenAds is not a
        // required member.
        ASSERT_TRUE(ads) << c.number;
        EXPECT_EQ(ads->timeBetweenAds, c.read) << c.number;
        EXPECT_EQ(problems.warnings.empty(), c.accepted) << c.number;
    }
}

TEST(ConfigDocumentsTest, RequiredMembersOfEachDocument) {
    DocumentProblems problems;
    EXPECT_FALSE(pelko::ReadConfigDocument(R"({"supportEmail": "a@b.c"})", problems));
    EXPECT_FALSE(pelko::ReadCollectionDocument(R"({"cells": []})", problems));
    // The empty object for "en" passes: the type of the member is what counts, not whether it
    // holds any texts.
    EXPECT_FALSE(pelko::ReadLanguagesDocument(R"({"en": {}, "es": "texts"})", problems));
    // One refusal from each of the three reads, in call order, because they share one problems
    // object.
    EXPECT_THAT(problems.refusals,
                ElementsAre("$.versionPopUp: missing, and the app needs it",
                            "$.collection: missing, and the app needs it",
                            "$.es: expected an object, found a string, and the app needs it"));
}

TEST(ConfigDocumentsTest, PrintableTextEscapesWhatATerminalOrLogWouldInterpret) {
    // Valid UTF-8 stays as it is, except for control characters: C2 9B is well formed but encodes
    // U+009B, which some terminals obey like an escape sequence. Bytes that form no valid
    // character are written out one by one, such as C0 AF, an overlong slash, ED A0 80, the
    // surrogate U+D800, and F4 90 80 80, which would be U+110000, past the last code point.
    struct Case {
        std::string raw;
        std::string printable;
    };
    // A backslash is doubled so that text containing \x1b cannot be confused with an escaped
    // control byte. Some literals are split because a hexadecimal escape takes in every hex digit
    // after it, and the A of "Actualiza" is one. The length 8 keeps the zero byte and what follows
    // it.
    for (const Case& c : {
             Case{"plain text: 2.1.3", "plain text: 2.1.3"},
             Case{"\xC2\xA1"
                  "Actualiza! \xE2\x82\xAC \xF0\x9F\x90\xB8",
                  "\xC2\xA1"
                  "Actualiza! \xE2\x82\xAC \xF0\x9F\x90\xB8"},  // valid UTF-8
             Case{"line\nbreak\r\ttab", "line\\nbreak\\r\\ttab"},
             Case{"\x1b[31mred\x07\x7f", "\\x1b[31mred\\x07\\x7f"},
             Case{std::string("nul\0byte", 8), "nul\\x00byte"},
             Case{"back\\slash", "back\\\\slash"},
             Case{"\xff\xfe", "\\xff\\xfe"},
             Case{"cut \xE2\x82", "cut \\xe2\\x82"},
             Case{"overlong \xC0\xAF \xE0\x80\xAF", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
             Case{"surrogate \xED\xA0\x80", "surrogate \\xed\\xa0\\x80"},
             Case{"c1 \xC2\x9B", "c1 \\xc2\\x9b"},
             Case{"too high \xF4\x90\x80\x80", "too high \\xf4\\x90\\x80\\x80"},
         }) {
        EXPECT_EQ(pelko::PrintableText(c.raw), c.printable) << c.printable;
    }
}

TEST(ConfigDocumentsTest, CollectionCellsAndTheirStyles) {
    DocumentProblems problems;
    const auto collection = pelko::ReadCollectionDocument(R"({"collection": [
        {"enabled": true, "name": "Pelko Paint", "isFree": false,
         "cellStyle": {"frameColor": "F2A541", "textColor": "5B3A00"}},
        {"name": "Second"}]})",
                                                          problems);
    ASSERT_TRUE(collection) << pelko::SummarizeProblems(problems.refusals);
    ASSERT_EQ(collection->collection.size(), 2u);
    // The colour is kept as the text from the document, without '#', and is not parsed at this
    // stage.
    EXPECT_EQ(collection->collection[0].cellStyle.frameColor, "F2A541");
    EXPECT_EQ(collection->collection[0].cellStyle.backgroundColor, "");
    // `enabled` defaults to false, so an entry that does not mention it stays out of the
    // collection screen.
    EXPECT_FALSE(collection->collection[1].enabled);
}

TEST(ConfigDocumentsTest, TextsFileAndItsCompletenessCheck) {
    DocumentProblems problems;
    const auto languages = pelko::ReadLanguagesDocument(
        R"({"en": {"YES": "Yes", "SAVED": "Saved!"}, "es": {"YES": "Sí"}})", problems);
    ASSERT_TRUE(languages);
    EXPECT_EQ(languages->es.YES, "Sí");
    // Reading accepts a missing text and leaves it empty without refusing the document; finding
    // such gaps is the job of CheckLanguagesComplete().
    EXPECT_EQ(languages->es.SAVED, "");
    const auto incomplete =
        pelko::CheckLanguagesComplete(R"({"en": {"YES": "Yes"}, "es": {"YES": ""}})");
    EXPECT_THAT(incomplete, testing::Contains("$.en.NO: missing or empty"));
    EXPECT_THAT(incomplete, testing::Contains("$.es.YES: missing or empty"));
    // Each of the two languages needs 35 texts, which makes 70, and only the English YES is filled
    // in, so 69 are reported. The Spanish YES is present but empty and counts as missing.
    EXPECT_EQ(incomplete.size(), 2u * 35u - 1u);
    // A number in place of a text counts as missing too, and a language that is no object is
    // reported as a whole. Only these two lines are looked for, as the other English texts are
    // reported as well.
    EXPECT_THAT(pelko::CheckLanguagesComplete(R"({"en": {"YES": 1}, "es": []})"),
                testing::IsSupersetOf({"$.en.YES: missing or empty", "$.es: missing"}));
}

}  // namespace
