/*
 * Drives the hint button through its three ways of paying: from stock, with coins, or by a
 * rewarded video. A test sets the wallet, calls Init to bind and draw the button, presses it and
 * lets time run. It then compares the wallet, the reported uses, the recorded change events and
 * the visible badges. The wallet belongs to the PlayerData singleton, so it outlives the widget,
 * which the last test depends on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/AppConfig.h"
#include "engine/ui/Canvas.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/PlayerData.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/level/hints/PropsItemWidget.h"
#include "game/screens/popups/PopupsFixture.h"
#include "sdk/OlvoSDK.h"
#include "support/AdsTestKit.h"

namespace {

using vt_test::AdsTestKit;

const std::string kTemplate = "Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/Level/PropsItemWidget.prefab";

// The hint button from its shipped template on a canvas, a wallet set per case, and a record of the
// wallet changes and of the uses the button reports.
class PropsItemWidgetTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        LoadRecords();
        price = PlayerData::Instance().GetPropCostCoin(EPropId::Hint);
        auto* canvasGo =
            engine::GameObject::Create("Canvas", nullptr, std::make_unique<engine::RectTransform>());
        canvasGo->AddComponent<engine::Canvas>();
        widget = Make(canvasGo->transform());
        ASSERT_NE(widget, nullptr);
        // Builds a listener that notes a change as "what:category:amount", such as
        // "coin:main_buyhint:100", and drops the third argument. Amounts are positive for gains
        // and for spending, so only the category tells them apart.
        auto record = [this](const std::string& what) {
            return EventDelegate<std::string, int, int>([this, what](std::string category, int delta, int) {
                changes.push_back(what + ":" + category + ":" + std::to_string(delta));
            });
        };
        App::Event()->AddEvent(GameConst::Event_HintChange, record("hint"));
        App::Event()->AddEvent(GameConst::Event_CoinChange, record("coin"));
        App::Event()->AddEvent(GameConst::Event_ShowADSwitch2Background,
                               EventDelegate<>([this] { ++switches; }));
        // Unless a test says otherwise, a video is ready and its viewer watches to the end.
        Videos("watch");
    }
    // The advertisement service anew: "watch" or "close" as the viewer, "" for none at all.
    void Videos(const std::string& viewer) {
        // The service is stopped first so that nothing from an earlier case carries over; an empty
        // viewer leaves it stopped.
        AdsTestKit::Stop();
        if (viewer.empty()) return;
        AdsTestKit::Start(viewer);
        // Lets the service get its video ready, so that a press straight afterwards finds one.
        Seconds(AdsTestKit::ReadySeconds);
    }
    static PropsItemWidget* Make(engine::Transform* parent) {
        engine::GameObject* go = engine::TemplateLoader::Instantiate(kTemplate, parent);
        return go ? go->GetComponent<PropsItemWidget>() : nullptr;
    }
    // Writes the fields directly, so a badge already drawn does not follow until the next Init or
    // accepted press.
    static void Wallet(int hints, int coins) {
        PlayerData::Instance().hint = hints;
        PlayerData::Instance().coin = coins;
    }
    // Both callbacks read the fixture's members when they are called, so a test can change
    // `canUse` after Init. Clearing the record last leaves only the changes a later press causes.
    void Init(PropsItemWidget* w) {
        w->InitWidget(
            EPropId::Hint, [this] { return canUse; }, [this] { ++uses; });
        changes.clear();
    }
    static bool Shown(const engine::Ref<engine::RectTransform>& r) {
        return r && r->gameObject()->activeSelf();
    }
    // Puts the visible badges into one string, so an expected "stock 3" also asserts that the
    // price, video and plus badges are hidden.
    std::string Badges() const {
        std::string s;
        if (Shown(widget->_rectNum)) s += "stock " + widget->_txtPropNum->text();
        if (Shown(widget->_rectCoin)) s += "price " + widget->_txtCoinCostNum->text();
        if (Shown(widget->_rectAD)) s += "video";
        if (Shown(widget->_rectAdd)) s += " plus";
        return s;
    }

    PropsItemWidget* widget = nullptr;
    int price = 0;
    bool canUse = true;
    int uses = 0;
    int switches = 0;
    std::vector<std::string> changes;
};

TEST_F(PropsItemWidgetTest, TheBadgesShowStockElsePriceElseAVideoWhenCoinsFallShort) {
    ASSERT_EQ(price, 100) << "the built-in hint price";
    struct Case {
        int hints, coins;
        std::string badges;
    };
    // At a price of 100, exactly 100 coins still show the price and 99 turn to the video. Stock
    // hides the price even with 500 coins, and a stock of -2 counts as none.
    const std::vector<Case> cases = {
        {3, 0, "stock 3"}, {1, 500, "stock 1"}, {0, 100, "price 100"}, {0, 99, "video"}, {-2, 0, "video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hints) + " hints, " + std::to_string(c.coins) + " coins");
        Wallet(c.hints, c.coins);
        Init(widget);
        EXPECT_EQ(Badges(), c.badges);
    }
}

TEST_F(PropsItemWidgetTest, APressSpendsFromStockElseBuysWithCoinsElseAsksForAVideo) {
    struct Case {
        const char* what;
        int hints, coins;
        std::string video; // the viewer of the rewarded video, "" when none is ready
        int hintsAfter, coinsAfter, usesAfter, switchesAfter;
        std::vector<std::string> changes;
        std::string badgesAfter;
    };
    // A hint that is bought or earned passes through the stock before it is used. With 0 hints and
    // 100 coins, the coins drop to 0, the stock goes to 1 and back to 0, and three changes are
    // recorded in that order. The badge then shows the video, as no coins are left.
    const std::vector<Case> cases = {
        {"from stock", 2, 0, "watch", 1, 0, 1, 0, {"hint:main_hint:1"}, "stock 1"},
        {"bought with exactly the price",
         0,
         100,
         "watch",
         0,
         0,
         1,
         0,
         {"coin:main_buyhint:100", "hint:main_coinbuy:1", "hint:main_hint:1"},
         "video"},
        {"one coin short, the video pays out",
         0,
         99,
         "watch",
         0,
         99,
         1,
         1,
         {"hint:main_rewardedget:1", "hint:main_hint:1"},
         "video"},
        {"one coin short, the video is closed early", 0, 99, "close", 0, 99, 0, 1, {}, "video"},
        {"one coin short, no video ready", 0, 99, "", 0, 99, 0, 0, {}, "video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Videos(c.video);
        Wallet(c.hints, c.coins);
        // Init has to follow the wallet, because it draws the badges from it, and it also empties
        // the change record for this case.
        Init(widget);
        uses = switches = 0;
        widget->_btnWidget->Press();
        // Waits out a whole video with a small margin, also in the cases that show none, so a late
        // reward could not slip into the next case.
        Seconds(AdsTestKit::VideoSeconds + 0.2f);
        EXPECT_EQ(PlayerData::Instance().hint, c.hintsAfter);
        EXPECT_EQ(PlayerData::Instance().coin, c.coinsAfter);
        EXPECT_EQ(uses, c.usesAfter);
        EXPECT_EQ(switches, c.switchesAfter) << "the level screen hears of the video before it shows";
        // The placement is read only where a video was shown; in the other cases it could still be
        // that of an earlier one.
        if (c.switchesAfter) {
            EXPECT_EQ(Olvo::OlvoSDK::LastRewardPlacement(), "main_hint");
        }
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(Badges(), c.badgesAfter);
    }
    // Relies on the case without a ready video being the last in the table, since its tip is the
    // one still on view.
    ASSERT_NE(TipUtil::View(), nullptr);
    EXPECT_EQ(TipUtil::View()->CurrentText(), ILUtil::Translate("tip/ad_no_ready"));
}

TEST_F(PropsItemWidgetTest, TheRewardArrivesLaterAndIsSpentThen) {
    Wallet(0, 0);
    Init(widget);
    widget->_btnWidget->Press();
    EXPECT_EQ(uses, 0) << "not before the video has ended";
    Seconds(AdsTestKit::VideoSeconds * 0.5f);
    EXPECT_EQ(uses, 0);
    // One and a half video lengths have now passed. The reward raised the stock to 1 and was spent
    // at once, so it reads 0 again.
    Seconds(AdsTestKit::VideoSeconds);
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(PlayerData::Instance().hint, 0);
}

TEST_F(PropsItemWidgetTest, ARefusedPressChangesNothingAndDoesNotRedraw) {
    Wallet(1, 0);
    Init(widget);
    canUse = false;
    PlayerData::Instance().hint = 5; // changed elsewhere: shows at the next press that goes through
    widget->_btnWidget->Press();
    Seconds(1);
    EXPECT_EQ(uses, 0);
    EXPECT_EQ(PlayerData::Instance().hint, 5);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Badges(), "stock 1");
    canUse = true;
    widget->_btnWidget->Press();
    // The accepted press starts from the 5 set behind the button's back, not from the 1 it was
    // showing, and leaves 4.
    EXPECT_EQ(Badges(), "stock 4");
}

TEST_F(PropsItemWidgetTest, InitialisingTwiceStillSpendsOneHintAPress) {
    Wallet(3, 0);
    Init(widget);
    // The second Init must replace the first press handler; if both stayed bound, one press would
    // take the stock from 3 to 1 and report two uses.
    Init(widget);
    widget->_btnWidget->Press();
    EXPECT_EQ(PlayerData::Instance().hint, 2);
    EXPECT_EQ(uses, 1);
}

TEST_F(PropsItemWidgetTest, AVideoThatEndsAfterTheLevelScreenClosedKeepsTheHintInStock) {
    Wallet(0, 0);
    Init(widget);
    widget->_btnWidget->Press();
    // The widget goes while its video is still running, so the reward arrives with no button left
    // to spend it. It is credited to the wallet and stays there: one hint in stock and no use
    // reported.
    engine::Object::DestroyImmediate(widget->gameObject());
    widget = nullptr;
    Seconds(AdsTestKit::VideoSeconds + 0.2f);
    EXPECT_EQ(PlayerData::Instance().hint, 1);
    EXPECT_EQ(uses, 0);
}

} // namespace
