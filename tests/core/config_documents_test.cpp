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
    ASSERT_TRUE(config) << pelko::SummarizeProblems(problems);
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
    ASSERT_TRUE(ads) << pelko::SummarizeProblems(problems);
    EXPECT_TRUE(ads->hasBanner);
    EXPECT_EQ(ads->timeBetweenAds, 30);
    ASSERT_EQ(ads->parameters.size(), 1u);
    EXPECT_EQ(ads->parameters[0].value, "b");

    const auto empty = pelko::ReadAdsConfigDocument(R"({"parameters": []})", problems);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->parameters.empty());
}

TEST(ConfigDocumentsTest, BadDocumentsAreRefusedWithEveryProblemAndItsPath) {
    struct Case {
        const char* text;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {"{not json", {"$: not valid JSON"}},
        {"[1, 2]", {"$: expected an object, found an array"}},
        {"", {"$: not valid JSON"}},
        {R"({"hasBanner": true})", {"$.parameters: missing, and the app needs it"}},
        {R"({"hasBanner": "yes", "timeBetweenAds": 2.5, "parameters": [{"key": 1}, "x"]})",
         {"$.hasBanner: expected true or false, found a string",
          "$.timeBetweenAds: expected a whole number that fits in 32 bits, found a number",
          "$.parameters[0].key: expected a string, found a number",
          "$.parameters[1]: expected an object, found a string"}},
        {R"({"timeBetweenAds": 4294967296, "parameters": {}})",
         {"$.timeBetweenAds: expected a whole number that fits in 32 bits, found a number",
          "$.parameters: expected an array, found an object"}},
    };
    for (const Case& c : cases) {
        DocumentProblems problems;
        EXPECT_FALSE(pelko::ReadAdsConfigDocument(c.text, problems)) << c.text;
        ASSERT_EQ(problems.size(), c.problems.size()) << c.text << "\n"
                                                      << pelko::SummarizeProblems(problems);
        for (std::size_t i = 0; i < problems.size(); ++i) {
            EXPECT_THAT(problems[i], HasSubstr(c.problems[i])) << c.text;
        }
    }
}

TEST(ConfigDocumentsTest, RequiredMembersOfEachDocument) {
    DocumentProblems problems;
    EXPECT_FALSE(pelko::ReadConfigDocument(R"({"supportEmail": "a@b.c"})", problems));
    EXPECT_FALSE(pelko::ReadCollectionDocument(R"({"cells": []})", problems));
    EXPECT_THAT(problems, ElementsAre("$.versionPopUp: missing, and the app needs it",
                                      "$.collection: missing, and the app needs it"));
}

TEST(ConfigDocumentsTest, CollectionCellsAndTheirStyles) {
    DocumentProblems problems;
    const auto collection = pelko::ReadCollectionDocument(R"({"collection": [
        {"enabled": true, "name": "Pelko Paint", "isFree": false,
         "cellStyle": {"frameColor": "F2A541", "textColor": "5B3A00"}},
        {"name": "Second"}]})",
                                                          problems);
    ASSERT_TRUE(collection) << pelko::SummarizeProblems(problems);
    ASSERT_EQ(collection->collection.size(), 2u);
    EXPECT_EQ(collection->collection[0].cellStyle.frameColor, "F2A541");
    EXPECT_EQ(collection->collection[0].cellStyle.backgroundColor, "");
    EXPECT_FALSE(collection->collection[1].enabled);
}

TEST(ConfigDocumentsTest, TextsFileAndItsCompletenessCheck) {
    DocumentProblems problems;
    const auto languages = pelko::ReadLanguagesDocument(
        R"({"en": {"YES": "Yes", "SAVED": "Saved!"}, "es": {"YES": "Sí"}})", problems);
    ASSERT_TRUE(languages);
    EXPECT_EQ(languages->es.YES, "Sí");
    EXPECT_EQ(languages->es.SAVED, "");
    const auto incomplete =
        pelko::CheckLanguagesComplete(R"({"en": {"YES": "Yes"}, "es": {"YES": ""}})");
    EXPECT_THAT(incomplete, testing::Contains("$.en.NO: missing or empty"));
    EXPECT_THAT(incomplete, testing::Contains("$.es.YES: missing or empty"));
    EXPECT_EQ(incomplete.size(), 2u * 35u - 1u);
}

}  // namespace
