/*
 * Checks how the game picks its language at start, and how text is then found in the shipped
 * translation tables. The fixture saves the locale variables, loads the tables from the source
 * tree and afterwards restores the shared language state. Start-up goes from the system locale to
 * a language, with the SDK's stored code as a second source, and the language then sets the code
 * used for table lookups.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/AppConfig.h"
#include "game/data/ILUtil.h"
#include "game/data/LocalizationManager.h"
#include "sdk/QZTConfig.h"

namespace {
const std::string kTables = std::string(VT_SOURCE_DIR) + "/content/VantorelleGame/Localization";

// Sets the locale variables for one case and puts them back afterwards.
struct LocaleFixture : ::testing::Test {
    // An empty entry means the variable was not set, so TearDown removes it and does not set it to
    // empty text.
    std::optional<std::string> saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(names[i])) saved[i] = v;
        engine::AppConfig::Clear();
        LocalizationManager::Clear();
        // A failed assertion here makes the test body be skipped, so missing tables show up as one
        // clear failure and not as many wrong translations.
        ASSERT_TRUE(LocalizationManager::LoadDirectory(kTables));
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (saved[i])
                setenv(names[i], saved[i]->c_str(), 1);
            else
                unsetenv(names[i]);
        }
        // This static is written by the language test and would otherwise decide the result for a
        // later unknown locale.
        Olvo::QZTConfig::QZT_LANGUAGE.clear();
        ILUtil::ChangeLanguage(ILLanguage::English);
        LocalizationManager::Clear();
    }
    void SetLang(const char* lang) {
        // Both variables outrank LANG, so they have to go before LANG can count.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", lang, 1);
    }
};
} // namespace

// The region matters for Chinese, where TW and CN give different languages, but not for pt_BR,
// which the system table sends to plain Portuguese. Brazilian Portuguese is reached here just
// through the SDK code "pt-BR", and a bare "pt" matches nothing there and ends at English.
TEST_F(LocaleFixture, LanguageFromLangTable) {
    struct Case {
        const char* lang;
        const char* sdkCode; // the SDK's stored device language, used only for unknown locales
        ILLanguage expected;
        const char* code;
    } cases[] = {
        {"pt_BR.UTF-8", "", ILLanguage::Portuguese, "pt-PT"},
        {"zh_TW.UTF-8", "", ILLanguage::ChineseTW, "zh-TW"},
        {"zh_CN.UTF-8", "", ILLanguage::Chinese, "zh-CN"},
        {"hi_IN.UTF-8", "", ILLanguage::English, "en"}, // the system table sends Hindi to English
        {"es_MX.UTF-8", "", ILLanguage::Spanish, "es-ES"},
        {"ar_EG.UTF-8", "", ILLanguage::Arabic, "ar"},
        {"xx_YY.UTF-8", "", ILLanguage::English, "en"},
        {"xx_YY.UTF-8", "pt-BR", ILLanguage::PortugueseBR, "pt-BR"},
        {"xx_YY.UTF-8", "hi", ILLanguage::Hindi, "hi"},
        {"xx_YY.UTF-8", "pt", ILLanguage::English, "en"}, // exact match only
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " / " + c.sdkCode);
        SetLang(c.lang);
        Olvo::QZTConfig::QZT_LANGUAGE = c.sdkCode;
        // Korean is not expected by a row, so a pass shows that InitGameLanguage really set the
        // language and did not keep the one before.
        ILUtil::ChangeLanguage(ILLanguage::Korean);
        ILUtil::InitGameLanguage();
        EXPECT_EQ(ILUtil::CurrentLanguage, c.expected);
        EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), c.code);
    }
}

TEST_F(LocaleFixture, EditorIsAlwaysEnglish) {
    // An Arabic locale is set on purpose: outside the editor it would give Arabic, so English here
    // can come only from the platform check.
    SetLang("ar_EG.UTF-8");
    engine::AppConfig::Set("platform", "LinuxEditor");
    ILUtil::InitGameLanguage();
    EXPECT_EQ(ILUtil::CurrentLanguage, ILLanguage::English);
}

TEST_F(LocaleFixture, CodeMapHasAllSeventySixInValueOrder) {
    const auto& map = ILUtil::LanguageCodeMap();
    ASSERT_EQ(map.size(), 76u);
    // Position i holds the language with value i, so 0 to 75 are covered without gaps or repeats.
    // A new language has to be added at the position of its value.
    for (int i = 0; i < 76; ++i)
        EXPECT_EQ(static_cast<int>(map[i].first), i);
    EXPECT_EQ(ILUtil::LanguageCode(ILLanguage::Norwegian), "nb");
    EXPECT_EQ(ILUtil::LanguageCode(ILLanguage::Zulu), "zu");
    EXPECT_EQ(ILUtil::LanguageName(ILLanguage::ChineseTW), "ChineseTW");
}

TEST_F(LocaleFixture, ValueOutsideTheMapUsesEnglishCode) {
    ILUtil::ChangeLanguage(static_cast<ILLanguage>(80));
    // The value is kept as given although the map ends at 75; just the table code falls back to
    // English.
    EXPECT_EQ(static_cast<int>(ILUtil::CurrentLanguage), 80);
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en");
}

TEST_F(LocaleFixture, TranslateFallsBackToEnglishThenTheTerm) {
    ILUtil::ChangeLanguage(ILLanguage::Spanish);
    EXPECT_EQ(ILUtil::Translate("level"), "Nivel");
    ILUtil::ChangeLanguage(ILLanguage::SpanishUS); // no es-US table: the es-ES one serves
    EXPECT_EQ(ILUtil::Translate("level"), "Nivel");
    ILUtil::ChangeLanguage(ILLanguage::German); // no table at all
    EXPECT_EQ(ILUtil::Translate("level"), "Level");
    // A term in no table comes back unchanged, so a missing entry is visible on screen and not
    // blank.
    EXPECT_EQ(ILUtil::Translate("no/such_term"), "no/such_term");
}

// The two flags are separate: four languages are written right to left, while Hindi runs left to
// right and needs the correction step instead.
TEST_F(LocaleFixture, RightToLeftAndHindiCorrectionFlags) {
    struct Case {
        ILLanguage language;
        bool rtl;
        bool correction;
    } cases[] = {{ILLanguage::Arabic, true, false},  {ILLanguage::Hebrew, true, false},
                 {ILLanguage::Persian, true, false}, {ILLanguage::Urdu, true, false},
                 {ILLanguage::Hindi, false, true},   {ILLanguage::English, false, false}};
    for (auto& c : cases) {
        ILUtil::ChangeLanguage(c.language);
        EXPECT_EQ(ILUtil::CurrentIsRTLLanguage(), c.rtl) << ILUtil::LanguageName(c.language);
        EXPECT_EQ(ILUtil::IsNeedCorrection(), c.correction) << ILUtil::LanguageName(c.language);
    }
}

// The code's terms exist in every shipped language, and every shipped table has every English term.
TEST_F(LocaleFixture, ShippedTablesCoverEveryEnglishTerm) {
    const char* codeTerms[] = {"tip/no_more_level",
                               "tip/download_fail",
                               "tip/ad_no_ready",
                               "level",
                               "stage",
                               "daily_chest/desc",
                               "daily_chest/1_desc",
                               "rate/advice_desc",
                               "rate/advice_thank_desc"};
    for (const char* term : codeTerms)
        EXPECT_TRUE(LocalizationManager::HasTerm("en", term)) << term;
    const auto english = LocalizationManager::Terms("en");
    for (const char* code : {"ar", "hi", "zh-CN", "es-ES"}) {
        ASSERT_TRUE(LocalizationManager::HasTable(code)) << code;
        // Equality works both ways: a table fails for a term it lacks and also for one that
        // English does not have.
        EXPECT_EQ(LocalizationManager::Terms(code), english) << code;
        for (const char* term : codeTerms) {
            // The translation has to differ from the English text. This catches a term that was
            // copied over untranslated as well as a lookup that fell back to English.
            EXPECT_NE(LocalizationManager::GetTranslation(term, code),
                      LocalizationManager::GetTranslation(term, "en"))
                << code << " " << term;
        }
    }
}

TEST_F(LocaleFixture, ShippedTablesLoadThroughTheAssetDatabase) {
    // Throws away the tables that SetUp loaded, so the translation below can be found only if the
    // manager loads them by itself.
    LocalizationManager::Clear();
    ILUtil::ChangeLanguage(ILLanguage::Chinese);
    EXPECT_EQ(ILUtil::Translate("level"), "关卡");
    for (const char* code : {"en", "ar", "hi", "zh-CN", "es-ES"})
        EXPECT_TRUE(LocalizationManager::HasTable(code));
}
