/*
 * Opens the free item offer for different items and checks its two halves, a coin exchange and a
 * video. An open call on a popup that is already up refreshes that same popup, so the tests
 * compare listener counts and pictures before and after. Rewards are measured against totals read
 * just before the tap, with the video kit deciding whether a video is available and how it ends.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/PlayerData.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/data/support/RemoteValues.h"
#include "game/screens/freeitem/ItemFreeStoreView.h"
#include "game/screens/popups/PopupsFixture.h"
#include "sdk/OlvoSDK.h"
#include "support/AdsTestKit.h"

using namespace engine;

namespace {

class ItemFreeStoreViewTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        LoadRecords();
    }
    void TearDown() override {
        // Remote values outlive a single test, so they are cleared here, which also happens when
        // an ASSERT ends the test early.
        testsupport::ResetRemote();
        PopupsFixture::TearDown();
    }
    ItemFreeStoreView* Open(UIArgs args) {
        ItemFreeStoreView* view = App::UI()->OpenSync<ItemFreeStoreView>(std::move(args));
        // Gives the popup time to finish opening before a test reads or taps it. The pointer may
        // be null, so callers check it first.
        Frames(20);
        return view;
    }
};

TEST_F(ItemFreeStoreViewTest, TheHintOfferShowsItsIconTheAmountTwiceAndTheRemotePrice) {
    testsupport::SetRemoteValues({{"game_value_config", R"({"hint_cost_coin": 140})"}});
    // Confirms that the override took effect. 140 differs from the built-in 100, so the price
    // label checked later cannot pass by showing the default.
    ASSERT_EQ(GameConst::GetHintCostCoinNum(), 140);
    ItemFreeStoreView* view = Open({EPropId::Hint});
    ASSERT_NE(view, nullptr);
    for (bool present : {view->txt_title.Get() != nullptr, view->txt_desc.Get() != nullptr,
                         view->btn_close.Get() != nullptr, view->img_close.Get() != nullptr})
        EXPECT_TRUE(present);
    EXPECT_EQ(view->_propId, EPropId::Hint);
    ExchangeProductItemWidget* exchange = view->_exchangeProduct.Get();
    FreeADProductItemWidget* ad = view->_freeADProduct.Get();
    ASSERT_TRUE(exchange && ad);
    auto hint = PlayerData::Instance().GetPropSprite(EPropId::Hint);
    ASSERT_NE(hint, nullptr);
    // Both halves must show the very same sprite, sized to the sprite's own rect.
    for (Image* icon : {exchange->_imgIcon.Get(), ad->_imgIcon.Get()}) {
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->sprite(), hint);
        EXPECT_EQ(icon->rectTransform()->sizeDelta(), (Vec2{hint->rect().width, hint->rect().height}))
            << "at its native size";
    }
    EXPECT_EQ(exchange->_txtEarnNum->text(), "x1");
    EXPECT_EQ(ad->_txtEarnNum->text(), "x1");
    EXPECT_EQ(exchange->_txtExchangeCost->text(), "140");
    EXPECT_EQ(view->txt_title->text(), ILUtil::Translate("free_item/title"));
}

TEST_F(ItemFreeStoreViewTest, ReopeningTakesTheNewItemAndWithNoVideoReadyTheButtonsGrantNothing) {
    ItemFreeStoreView* view = Open({static_cast<int>(EPropId::Coin)});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->_propId, EPropId::Coin) << "a plain integer argument names the item too";
    // No remote value is set in this test. The price is the hint price even though the item is
    // Coin.
    EXPECT_EQ(view->_exchangeProduct->_txtExchangeCost->text(), "100") << "the built-in hint price";
    Button* exchange = view->_exchangeProduct->_btnExchange.Get();
    Button* ad = view->_freeADProduct->_btnAD.Get();
    // Counts are taken before the refresh and compared relative to it, so listeners bound when the
    // popup was built do not matter.
    int exchangeListeners = exchange->onClick.listenerCount();
    int adListeners = ad->onClick.listenerCount();

    ASSERT_EQ(App::UI()->OpenSync<ItemFreeStoreView>({EPropId::Hint}), view) << "refreshed, not a second one";
    Frames(2);
    EXPECT_EQ(view->_propId, EPropId::Hint);
    EXPECT_EQ(view->_freeADProduct->_imgIcon->sprite(), PlayerData::Instance().GetPropSprite(EPropId::Hint));
    EXPECT_EQ(exchange->onClick.listenerCount(), exchangeListeners + 1) << "each refresh adds one more";
    EXPECT_EQ(ad->onClick.listenerCount(), adListeners) << "one listener: one video a tap";

    // An item without a picture shows none.
    App::UI()->OpenSync<ItemFreeStoreView>({EPropId::Life});
    Frames(2);
    // The previous refresh left the Hint picture in place, so this also shows that an old picture
    // is cleared.
    EXPECT_EQ(view->_exchangeProduct->_imgIcon->sprite(), nullptr);

    // Totals are read after the refreshes and just before the presses, so a change can come only
    // from the two buttons.
    int coins = PlayerData::Instance().coin, hints = PlayerData::Instance().hint;
    exchange->Press();
    ad->Press();
    Frames(2);
    EXPECT_EQ(PlayerData::Instance().coin, coins);
    EXPECT_EQ(PlayerData::Instance().hint, hints);
    EXPECT_TRUE(IsOpen<ItemFreeStoreView>());
    EXPECT_EQ(TipUtil::View()->CurrentText(), ILUtil::Translate("tip/ad_no_ready"));
}

TEST_F(ItemFreeStoreViewTest, AVideoWatchedToItsEndAddsTheItemAndClosesTheOffer) {
    // How the viewer behaves, how many hints that earns, and whether the offer is still open
    // afterwards.
    struct Case {
        const char* viewer;
        int hintsAdded;
        bool openAfter;
    };
    // A video watched to its end adds one hint and closes the offer; one closed early adds none
    // and leaves it open for another try.
    for (const Case& c : {Case{"watch", 1, false}, Case{"close", 0, true}}) {
        SCOPED_TRACE(c.viewer);
        // The viewer's behaviour is given to Start, so the kit is stopped and started again for
        // each case.
        vt_test::AdsTestKit::Stop();
        vt_test::AdsTestKit::Start(c.viewer);
        // Without this wait the tap would come before a video is loaded and no video would run.
        Seconds(vt_test::AdsTestKit::ReadySeconds);
        ItemFreeStoreView* view = Open({EPropId::Hint});
        ASSERT_NE(view, nullptr);
        App::UI()->OpenSync<ItemFreeStoreView>({EPropId::Hint}); // a refresh adds no second offer
        const int hints = PlayerData::Instance().hint;
        view->_freeADProduct->_btnAD->Press();
        view->_freeADProduct->_btnAD->Press(); // a second tap while the video runs changes nothing
        // A little longer than one video, so its outcome has been handled by the time the hints
        // are compared.
        Seconds(vt_test::AdsTestKit::VideoSeconds + 0.3f);
        EXPECT_EQ(PlayerData::Instance().hint, hints + c.hintsAdded);
        EXPECT_EQ(Olvo::OlvoSDK::LastRewardPlacement(), FreeADProductItemWidget::VideoCategory);
        Frames(40);
        EXPECT_EQ(IsOpen<ItemFreeStoreView>(), c.openAfter);
        // The case that stays open is closed by hand, so its popup does not outlast its round.
        if (c.openAfter) App::UI()->Close<ItemFreeStoreView>();
        Frames(40);
    }
}

TEST_F(ItemFreeStoreViewTest, CloseAndBackDestroyThePopup) {
    // Covers both ways out: false taps the close button, true closes the top popup as Back does.
    for (bool back : {false, true}) {
        ItemFreeStoreView* view = Open({EPropId::Hint});
        // The reference turns false once the view is destroyed, which the raw pointer could not
        // tell.
        Ref<ItemFreeStoreView> ref(view);
        if (back)
            App::UI()->CloseTop();
        else
            Tap(view, "root/panel/btn_close");
        Frames(20);
        EXPECT_FALSE(IsOpen<ItemFreeStoreView>()) << back;
        EXPECT_FALSE(ref) << back;
    }
}

} // namespace
