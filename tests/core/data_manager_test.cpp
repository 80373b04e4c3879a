/*
 * Checks the settings, the device-dependent answers and the run-wide state of DataManager through
 * the services that the headless fixture installs. Settings are written with SetInt or SetBool and
 * read back both through the manager and straight from services.prefs, so the stored keys are
 * pinned as well as the values. Other tests change services.device or the loaded documents between
 * calls and expect the next answer to follow. The manager is one object per run, and the tests
 * count on finding it freshly constructed.
 */
#include "core/data_manager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>
#include <utility>

#include "core/analytics_manager.h"
#include "support/headless_test.h"

namespace {

using pelko::DataField;
using pelko::DataManager;
using platform::SystemLanguage;

class DataManagerTest : public testing_support::HeadlessTest {
  protected:
    // Bound once, when the fixture is built, so a test that resets the process objects has to ask
    // Manager() again afterwards and leave this reference alone.
    DataManager& data = DataManager::Manager();
};

// Every setting with the preference key it is stored under, fixed across versions.
constexpr std::pair<DataField, std::string_view> kStoredNames[] = {
    {DataField::BEST_SCORE, "BEST_SCORE"},
    {DataField::HEARTS_EASY_BEST_SCORE, "HEARTS_EASY_BEST_SCORE"},
    {DataField::HEARTS_NORMAL_BEST_SCORE, "HEARTS_NORMAL_BEST_SCORE"},
    {DataField::HEARTS_HARD_BEST_SCORE, "HEARTS_HARD_BEST_SCORE"},
    {DataField::CURRENT_DRESS, "CURRENT_DRESS"},
    {DataField::TIMES_APP_OPENED, "TIMES_APP_OPENED"},
    {DataField::LAST_VERSION_SHOWED, "LAST_VERSION_SHOWED"},
    {DataField::NEW_BEST_SCORE_COUNT, "NEW_BEST_SCORE_COUNT"},
    {DataField::REVIEW_POPUP_SHOWED_COUNT, "REVIEW_POPUP_SHOWED_COUNT"},
    {DataField::NOT_FIRST_TIME, "NOT_FIRST_TIME"},
};
// The build stops when the number of rows and kDataFieldCount differ, so a new setting needs its
// key written down here.
static_assert(std::size(kStoredNames) == pelko::kDataFieldCount);

TEST_F(DataManagerTest, EverySettingIsStoredUnderItsFixedName) {
    // Fields get distinct values, 101 for BEST_SCORE up to 110 for NOT_FIRST_TIME, so two settings
    // that shared a key would show up as a wrong number.
    int value = 100;
    for (const auto& [field, key] : kStoredNames) {
        data.SetInt(field, ++value);
    }
    value = 100;
    for (const auto& [field, key] : kStoredNames) {
        EXPECT_EQ(pelko::DataFieldName(field), key);
        EXPECT_EQ(services.prefs.GetInt(key, -1), ++value) << key;
        // Written past the manager: BEST_SCORE goes from 101 to 1101 and GetInt must return 1101,
        // which a value remembered from SetInt would not give.
        services.prefs.SetInt(key, value + 1000);
        EXPECT_EQ(data.GetInt(field), value + 1000) << key;
    }
    EXPECT_EQ(services.prefs.values().size(), std::size(kStoredNames)) << "one key per setting";
    // These two values lie just outside the valid range on either side, and both must give an
    // empty name.
    for (int outside : {-1, pelko::kDataFieldCount}) {
        EXPECT_EQ(pelko::DataFieldName(static_cast<DataField>(outside)), "") << outside;
    }
}

TEST_F(DataManagerTest, AFreshInstallReadsDefaultsAndKeysAreTheFieldNames) {
    for (const auto& [field, key] : kStoredNames) {
        EXPECT_EQ(data.GetInt(field), 0) << pelko::DataFieldName(field);
        EXPECT_FALSE(data.GetBool(field)) << pelko::DataFieldName(field);
    }
    data.SetInt(DataField::BEST_SCORE, 42);
    data.SetInt(DataField::TIMES_APP_OPENED, 3);
    // The fallback of -1 is neither a written value nor the default of 0, so a missing key cannot
    // pass for a stored one.
    EXPECT_EQ(services.prefs.GetInt("BEST_SCORE", -1), 42);
    EXPECT_EQ(services.prefs.GetInt("TIMES_APP_OPENED", -1), 3);
    EXPECT_EQ(data.GetInt(DataField::BEST_SCORE), 42);
}

TEST_F(DataManagerTest, BooleansAreOneAndZeroAndOnlyOneIsTrue) {
    data.SetBool(DataField::NOT_FIRST_TIME, true);
    EXPECT_EQ(data.GetInt(DataField::NOT_FIRST_TIME), 1);
    data.SetBool(DataField::NOT_FIRST_TIME, false);
    EXPECT_EQ(data.GetInt(DataField::NOT_FIRST_TIME), 0);
    // GetBool compares with 1 instead of testing for nonzero, so a stored 2 or -1 reads as false.
    for (int stored : {2, -1, 0}) {
        data.SetInt(DataField::NOT_FIRST_TIME, stored);
        EXPECT_FALSE(data.GetBool(DataField::NOT_FIRST_TIME)) << stored;
    }
}

TEST_F(DataManagerTest, DeleteAllDataErasesSettingsAndAnalyticsConsent) {
    data.SetInt(DataField::CURRENT_DRESS, 3);
    pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
    // Stops the test if consent was not on, because the false after the deletion would then prove
    // nothing.
    ASSERT_TRUE(pelko::AnalyticsManager::Manager().IsAnalyticsActive());
    data.DeleteAllData();
    EXPECT_EQ(data.GetInt(DataField::CURRENT_DRESS), 0);
    EXPECT_FALSE(pelko::AnalyticsManager::Manager().IsAnalyticsActive());
    // A key left behind holding 0 would satisfy the reads above, but not this one.
    EXPECT_TRUE(services.prefs.values().empty());
}

TEST_F(DataManagerTest, TextLanguagesIsSpanishOnlyOnASpanishDevice) {
    const pelko::ModelTextLanguages text{"Update", "Actualizar"};
    struct Case {
        SystemLanguage language;
        const char* expected;
    };
    for (const Case& c :
         {Case{SystemLanguage::Spanish, "Actualizar"}, Case{SystemLanguage::Catalan, "Update"},
          Case{SystemLanguage::French, "Update"}, Case{SystemLanguage::English, "Update"},
          Case{SystemLanguage::Unknown, "Update"}}) {
        services.device.language = c.language;
        EXPECT_EQ(data.TextLanguages(text), c.expected) << platform::SystemLanguageName(c.language);
    }
}

TEST_F(DataManagerTest, GetTextBeforeLoadingIsACompleteEmptySet) {
    EXPECT_FALSE(data.text.has_value());
    // The call itself fills data.text when it is empty, as the checks before and after it show.
    const pelko::LanguageTexts& texts = data.GetText();
    EXPECT_EQ(texts, pelko::LanguageTexts{});
    EXPECT_TRUE(texts.SELECT_GAME.empty());
    EXPECT_TRUE(data.text.has_value());
}

TEST_F(DataManagerTest, ShowBannerNeedsTheAdsConfigurationOfThisRun) {
    EXPECT_FALSE(data.ShowBanner());
    // Having a configuration is not enough, since hasBanner is false until a document sets it.
    data.adsConfig = pelko::ModelAdsConfig{};
    EXPECT_FALSE(data.ShowBanner());
    data.adsConfig->hasBanner = true;
    EXPECT_TRUE(data.ShowBanner());
    pelko::ResetProcessObjects();  // a new run: documents are not kept between runs
    EXPECT_FALSE(DataManager::Manager().ShowBanner());
}

TEST_F(DataManagerTest, CrossSceneValuesAndAddressesStartAsConstructed) {
    EXPECT_EQ(data.nextScene, "");
    EXPECT_FALSE(data.fromPause);
    EXPECT_FALSE(data.fromCollection);
    EXPECT_EQ(data.configAndroid, "/Zembrel/android/config_verisse_android_v_213.json");
    EXPECT_EQ(data.configIOS, "/Zembrel/ios/config_verisse_ios.json");
    EXPECT_EQ(data.configAdsAndroid, "/Zembrel/android/config_ads_android.json");
    EXPECT_EQ(data.configAdsIOS, "/Zembrel/ios/config_ads_ios.json");
    EXPECT_EQ(data.configCollectionAndroid, "/Collection/android/config_collection_android.json");
    EXPECT_EQ(data.configCollectionIOS, "/Collection/ios/config_collection_ios.json");
    EXPECT_FALSE(data.legalNotice.empty());
    EXPECT_EQ(data.legalNotice.find('\n'), std::string::npos);
}

TEST_F(DataManagerTest, SdkIntComesFromTheDevice) {
    EXPECT_LT(data.getSDKInt(), 24) << "the desktop-like default has no Android API level";
    // Changed after a first call, so the second one has to read the device again.
    services.device.api = 30;
    EXPECT_EQ(data.getSDKInt(), 30);
}

}  // namespace
