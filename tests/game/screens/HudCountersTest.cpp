/*
 * Drives the coin and life counters with player data changes, events and button clicks, then reads
 * back the text and icons they show. The coin tests share a counter built in SetUp once the
 * records are loaded, and some build more with the same helper. InitWidget gives a coin counter
 * its click action, its source of numbers and two switches, one for the add mark and one for
 * following coin changes. Time advances through Seconds and Frames, so a count-up can be sampled
 * before, during and after its run.
 */
#include <gtest/gtest.h>

#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/PlayerData.h"
#include "game/screens/hud/CoinLabelWidget.h"
#include "game/screens/hud/LifeLabelWidget.h"
#include "game/screens/widgets/ButtonAnimation.h"
#include "game/screens/support/ScreensFixture.h"

using namespace engine;

namespace {

class CoinLabelTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        LoadRecords();
        widget = MakeCounter();
    }
    // Wires the fields by hand, so InitWidget must come after this. ButtonAnimation sits on the
    // button's own object because the tests look it up through _btnWidget.
    CoinLabelWidget* MakeCounter() {
        Button* button = MakeButton("coin", {100, 1700, 300, 100});
        auto* w = button->gameObject()->AddComponent<CoinLabelWidget>();
        w->_btnWidget = button;
        w->_txtNum = MakeRect("txt", button->transform(), {200, 80})->gameObject()->AddComponent<Text>();
        w->_transAdd = MakeRect("add", button->transform(), {40, 40});
        button->gameObject()->AddComponent<ButtonAnimation>();
        return w;
    }
    static std::string Shown(CoinLabelWidget* w) { return w->_txtNum->text(); }
    // Announces flying items without touching the wallet: tests earn the coins first, and the
    // event then lets the label catch up.
    static void Fly(EPropId id, float delay, float duration) {
        App::Event()->DispatchEvent(GameConst::Event_FlyAddItem, id, delay, duration);
    }
    CoinLabelWidget* widget = nullptr;
};

TEST_F(CoinLabelTest, FollowsCoinChangesOnlyWhenAsked) {
    // The null action leaves the button dead and unanimated; the third argument hides the add mark
    // and the fourth makes the label follow coin changes.
    widget->InitWidget(
        nullptr, [] { return PlayerData::Instance().coin; }, false, true);
    EXPECT_EQ(Shown(widget), std::to_string(GameConst::Value_PlayerDefaultCoin));
    EXPECT_FALSE(widget->_transAdd->gameObject()->activeSelf());
    EXPECT_FALSE(widget->_btnWidget->interactable());
    EXPECT_FALSE(widget->_btnWidget->GetComponent<ButtonAnimation>()->enabled()) << "no action, no feedback";
    PlayerData::Instance().EarnCoin("test", 25);
    EXPECT_EQ(Shown(widget), std::to_string(GameConst::Value_PlayerDefaultCoin + 25));

    CoinLabelWidget* popup = MakeCounter();
    int clicks = 0;
    popup->InitWidget([&] { ++clicks; }, [] { return PlayerData::Instance().coin; }, true, false);
    EXPECT_TRUE(popup->_btnWidget->GetComponent<ButtonAnimation>()->enabled());
    EXPECT_TRUE(popup->_transAdd->gameObject()->activeSelf());
    // Taken before earning, since this counter opened on the default plus 25 and must still show
    // that after 5 more.
    std::string before = Shown(popup);
    PlayerData::Instance().EarnCoin("test", 5);
    EXPECT_EQ(Shown(popup), before) << "a counter that does not follow changes keeps its number";
    popup->_btnWidget->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CoinLabelTest, FlyingCoinsCountUpAfterTheDelay) {
    widget->InitWidget(
        nullptr, [] { return PlayerData::Instance().coin; }, false, false);
    // Read before earning: the wallet jumps by 60 at once, while the label stays on this number
    // until the event.
    int start = PlayerData::Instance().coin;
    PlayerData::Instance().EarnCoin("test", 60);
    EXPECT_EQ(Shown(widget), std::to_string(start));
    Fly(EPropId::Coin, 0.5f, 1.f);
    Seconds(0.4f);
    EXPECT_EQ(Shown(widget), std::to_string(start)) << "still waiting for the coins to land";
    // 1.1 s in all, so 0.6 s into the one-second count that began at 0.5 s. The strict bounds
    // accept any number in between, whatever the curve.
    Seconds(0.7f);
    int mid = std::stoi(Shown(widget));
    EXPECT_GT(mid, start);
    EXPECT_LT(mid, start + 60);
    // 2.1 s in all, past the end of the count at 1.5 s.
    Seconds(1.f);
    EXPECT_EQ(Shown(widget), std::to_string(start + 60));
}

TEST_F(CoinLabelTest, IgnoresOtherItemsAndTextsThatAreNotNumbers) {
    widget->InitWidget(
        nullptr, [] { return PlayerData::Instance().coin; }, false, false);
    int start = PlayerData::Instance().coin;
    PlayerData::Instance().EarnCoin("test", 10);
    // With no delay and no duration, a counter that took this event for its own would show the 10
    // new coins within these two frames.
    Fly(EPropId::Hint, 0, 0);
    Frames(2);
    EXPECT_EQ(Shown(widget), std::to_string(start));

    // Duration 0: the new total at once after the delay.
    Fly(EPropId::Coin, 0.2f, 0);
    Seconds(0.3f);
    EXPECT_EQ(Shown(widget), std::to_string(start + 10));

    CoinLabelWidget* empty = MakeCounter();
    // Without a source of numbers the text stays empty, and the coin event below must cope with a
    // label it cannot parse.
    empty->InitWidget(nullptr, nullptr, false, false);
    EXPECT_EQ(Shown(empty), "");
    Fly(EPropId::Coin, 0, 0.5f);
    Seconds(1.f);
    EXPECT_EQ(Shown(empty), "") << "no number to count from";
}

TEST_F(CoinLabelTest, SubscriptionsNeverPileUpAndEndWithTheCounter) {
    EventKit* events = App::Event();
    // Baselines taken before InitWidget, so subscribers that already exist do not affect the
    // counts.
    int before = events->SubscriberCount(GameConst::Event_FlyAddItem);
    int beforeCoin = events->SubscriberCount(GameConst::Event_CoinChange);
    for (int i = 0; i < 3; ++i)
        widget->InitWidget(
            nullptr, [] { return PlayerData::Instance().coin; }, false, true);
    // Three calls to InitWidget still add a single subscription to each event.
    EXPECT_EQ(events->SubscriberCount(GameConst::Event_FlyAddItem), before + 1);
    EXPECT_EQ(events->SubscriberCount(GameConst::Event_CoinChange), beforeCoin + 1);
    widget->RemoveListener();
    EXPECT_EQ(events->SubscriberCount(GameConst::Event_FlyAddItem), before);
    EXPECT_EQ(events->SubscriberCount(GameConst::Event_CoinChange), beforeCoin);

    // Popups opened and closed again and again leave nothing behind.
    for (int i = 0; i < 4; ++i) {
        CoinLabelWidget* popup = MakeCounter();
        popup->InitWidget(
            nullptr, [] { return PlayerData::Instance().coin; }, false, false);
        // RemoveListener is not called here, so destroying the popup has to end its subscription
        // by itself.
        Object::Destroy(popup->gameObject());
        Frames(1);
    }
    EXPECT_EQ(events->SubscriberCount(GameConst::Event_FlyAddItem), before);
    // A subscription left by a destroyed popup would be called here; getting through the frames is
    // the check.
    PlayerData::Instance().EarnCoin("test", 1);
    Fly(EPropId::Coin, 0, 0.1f);
    Frames(10);
}

TEST_F(CoinLabelTest, LifeCounterShowsLivesOrTheUnlimitedIcon) {
    Button* button = MakeButton("life", {500, 1700, 300, 100});
    auto* life = button->gameObject()->AddComponent<LifeLabelWidget>();
    life->_btnWidget = button;
    life->_txtNum = MakeRect("num", button->transform(), {100, 80})->gameObject()->AddComponent<Text>();
    life->_txtCountDownTime =
        MakeRect("time", button->transform(), {200, 80})->gameObject()->AddComponent<Text>();
    life->_imgUnlimitedIcon =
        MakeRect("inf", button->transform(), {60, 60})->gameObject()->AddComponent<Image>();
    int clicks = 0;
    life->InitWidget([&] { ++clicks; }, true);
    EXPECT_EQ(life->_txtNum->text(), std::to_string(PlayerData::Instance().life.life));
    EXPECT_TRUE(life->_txtNum->gameObject()->activeSelf());
    EXPECT_FALSE(life->_imgUnlimitedIcon->gameObject()->activeSelf());
    EXPECT_EQ(life->_txtCountDownTime->text(), "Full");

    // The flag is set directly and the event sent by hand; on it the counter swaps its number for
    // the icon.
    PlayerData::Instance().life.isUnlimited = true;
    App::Event()->DispatchEvent(GameConst::Event_UnlimitedLifeStateChange);
    EXPECT_FALSE(life->_txtNum->gameObject()->activeSelf());
    EXPECT_TRUE(life->_imgUnlimitedIcon->gameObject()->activeSelf());
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    life->RemoveListener();
    // Compared with zero rather than a baseline, so this counter must have been the last
    // subscriber.
    EXPECT_EQ(App::Event()->SubscriberCount(GameConst::Event_LifeCountDownUpdate), 0);
}

} // namespace
