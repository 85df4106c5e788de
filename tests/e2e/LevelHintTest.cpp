// The hint button on a level played from the home screen: a hint from stock puts the circle on the
// instance the model names and flies the camera to it, and a tap on the circle finds it; with no
// stock and enough coins the button buys one and spends it the same way; with a circle out it is
// refused.
#include <gtest/gtest.h>

#include "e2e/LevelPlayFixture.h"
#include "game/level/LevelHintItem.h"

namespace {

class LevelHintTest : public LevelPlayFixture {
protected:
    static PropsItemWidget* HintButton() { return View()->HintPropWidget(); }
    void PressHint() { TapWidget(HintButton()->transform()); }
    static std::vector<LevelHintItem*> Circles() {
        std::vector<LevelHintItem*> out;
        if (engine::GameObject* root = engine::GameObject::Find(LevelHintItem::RootName))
            for (LevelHintItem* c : root->GetComponentsInChildren<LevelHintItem>(false))
                if (c->IsShowing) out.push_back(c);
        return out;
    }
    // The camera has flown onto the instance at the hint's zoom.
    static void ExpectCameraOn(Map::InteractionItem* item) {
        engine::Camera* cam = LevelCamera();
        EXPECT_FLOAT_EQ(cam->orthographicSize, RadaVevLevelLogic::HintCameraSize);
        engine::Vec3 want = Controller().GetLevelCameraViewHandler()->GetTreasureCamPos(
            item->transform()->position(), RadaVevLevelLogic::HintCameraSize);
        EXPECT_NEAR(cam->transform()->position().x, want.x, 0.01f);
        EXPECT_NEAR(cam->transform()->position().y, want.y, 0.01f);
    }
};

TEST_F(LevelHintTest, AHintFromStockThenOneBoughtWithCoinsEachPointAtTheNextTreasure) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(0));
    PlayerData& player = PlayerData::Instance();
    const int hints = player.hint;
    ASSERT_GE(hints, 1);
    const int coins = player.coin;

    Map::InteractionItem* first = Controller().Model()->GetHintTreasure();
    ASSERT_NE(first, nullptr);
    PressHint();
    EXPECT_EQ(player.hint, hints - 1) << "spent from stock";
    EXPECT_EQ(player.coin, coins);
    ASSERT_EQ(Circles().size(), 1u);
    EXPECT_EQ(Circles()[0]->InteractionItem(), first) << "the circle is on the model's hint treasure";
    Seconds(1.2f);
    ExpectCameraOn(first);

    PressHint();
    EXPECT_EQ(player.hint, hints - 1) << "refused while a circle is out";
    EXPECT_EQ(Circles().size(), 1u);

    // The circle counts as its treasure: tapping it finds the instance and takes the circle off.
    Tap(ScreenOf(Circles()[0]->transform()->position()));
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(Circles().empty());
    Seconds(1.2f);

    // No stock left: the price comes off the coins.
    player.hint = 0;
    player.coin = 150;
    HintButton()->RefreshWidget();
    Map::InteractionItem* second = Controller().Model()->GetHintTreasure();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    PressHint();
    EXPECT_EQ(player.coin, 50) << "one hint bought at the price";
    EXPECT_EQ(player.hint, 0) << "and spent at once";
    ASSERT_EQ(Circles().size(), 1u);
    EXPECT_EQ(Circles()[0]->InteractionItem(), second);
    Seconds(1.2f);
    ExpectCameraOn(second);
}

} // namespace
