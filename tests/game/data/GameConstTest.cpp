/*
 * Checks the fixed names and the text parsers of the game data: event ids, level types, currency
 * names, the download origin and the bonus format. These are plain calls without an engine; just
 * the origin depends on a setting, which its test clears before and after.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/AppConfig.h"
#include "game/data/Bonus.h"
#include "game/data/GameConst.h"

TEST(GameConst, EventIdsEqualTheirNames) {
    EXPECT_EQ(GameConst::Event_CoinChange, "Event_CoinChange");
    EXPECT_EQ(GameConst::Event_FirebaseRemoteConfigFetchComplete, "Event_FirebaseRemoteConfigFetchComplete");
    EXPECT_EQ(GameConst::Event_LevelSuccessView_PlayNextAction, "Event_LevelSuccessView_PlayNextAction");
    EXPECT_EQ(GameConst::Event_LevelTimeOutFailView_ADContinueBtnClick,
              "Event_LevelTimeOutFailView_ADContinueBtnClick");
}

// The ending decides, not a word elsewhere in the id: "a_theme_reward" is a reward level. Case
// matters, so "x_Normal" has no type, and neither has an empty id.
TEST(GameConst, LevelTypeFromIdEnding) {
    struct Case {
        const char* id;
        RadaVevLevelType type;
    } cases[] = {
        {"l01_kitchen_normal", RadaVevLevelType::normal},
        {"l05_attic_reward", RadaVevLevelType::reward},
        {"l03_harbour_theme", RadaVevLevelType::theme},
        {"a_theme_reward", RadaVevLevelType::reward},
        {"x_normal_theme", RadaVevLevelType::theme},
        {"x_Normal", RadaVevLevelType::none},
        {"", RadaVevLevelType::none},
    };
    for (auto& c : cases)
        EXPECT_EQ(GameConst::GetRadaVevLevelType(c.id), c.type) << c.id;
}

TEST(GameConst, CurrencyNames) {
    EXPECT_EQ(GameConst::GetCurrencyName(EPropId::Coin), "coin");
    EXPECT_EQ(GameConst::GetCurrencyName(EPropId::Hint), "hint");
    // Life and RemoveAD are props but not currencies, so their name is empty.
    EXPECT_EQ(GameConst::GetCurrencyName(EPropId::Life), "");
    EXPECT_EQ(GameConst::GetCurrencyName(EPropId::RemoveAD), "");
}

TEST(GameConst, CdnOriginIsASettingWithoutTrailingSlash) {
    engine::AppConfig::Clear();
    EXPECT_EQ(GameConst::Value_CDN(), GameConst::DefaultCdnOrigin);
    engine::AppConfig::Set("cdn.origin", "http://127.0.0.1:8123/");
    EXPECT_EQ(GameConst::Value_CDN(), "http://127.0.0.1:8123");
    engine::AppConfig::Clear();
}

// The first part may be a number or a name: "Hint" gives 1004. An unknown number such as 7 is
// kept, an unknown name becomes 0, and parts after the second are ignored.
TEST(Bonus, ParsesTextForm) {
    struct Case {
        const char* text;
        int id;
        int value;
    } cases[] = {
        {"1001,50", 1001, 50}, {"Hint,3", 1004, 3}, {"7,1", 7, 1}, {"Gem,1", 0, 1}, {"1004,2,9", 1004, 2}};
    for (auto& c : cases) {
        Bonus b(c.text);
        EXPECT_EQ(static_cast<int>(b.id), c.id) << c.text;
        EXPECT_EQ(b.value, c.value) << c.text;
    }
}

TEST(Bonus, MalformedTextThrowsTheDesignMessages) {
    try {
        Bonus b("1004");
        // Reached only when the constructor did not throw.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "奖励物品参数格式错误，正确格式为：道具ID,数量");
    }
    // These have a comma, so the second message applies. 99999999999 does not fit an int, and 1.5
    // is refused, not cut to 1.
    for (const char* bad : {"1004,x", "1004,", "1004,99999999999", "1004,1.5"}) {
        try {
            Bonus b(bad);
            FAIL() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "奖励物品数量参数格式解析错误，检查是不是int类型") << bad;
        }
    }
}
