/*
 * Checks how a play model counts finds and misses over treasure lists that it shares with the
 * level controller. SetUp fills the controller's lists and `items` with the same instances, Make
 * builds a model over those lists, and the tests then drive the model and read its result, its
 * sub-models and the lists. The last test leaves the model out and works on an instance's click
 * hooks alone.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/level/AllDisplayGamePlay.h"

using namespace vt_level;

namespace {

// The model over a treasure map made in code: two keys and a mug, all shown.
class PlayerGameModelTest : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        // The order matters: the tests take items[0] and items[1] as the keys and items[2] as the
        // mug, and the hint test expects this same order.
        for (const char* id : {"key", "key", "mug"}) {
            auto* go = engine::GameObject::Create(id);
            items.push_back(go->AddComponent<Map::InteractionItem>());
            auto& all = Controller().AllTreasures();
            // The second key joins the list made for the first, which gives a key list of two and
            // a mug list of one.
            if (!all.ContainsKey(id)) all.Add(id, std::make_shared<TreasureList>());
            all.Find(id)->emplace_back(items.back());
        }
        mode = std::make_shared<AllDisplayGamePlay>("3");
        mode->SetLevelTables({&Controller().AllTreasures(), nullptr, nullptr});
    }
    // A time or life of zero means no limit of that kind, and `acceptance` drops both limits
    // whatever their values.
    std::unique_ptr<PlayerGameModel> Make(int time, int life, bool acceptance = false) {
        auto m = std::make_unique<PlayerGameModel>(Controller().AllTreasures());
        m->InitGameModel(*mode, time, life, acceptance);
        return m;
    }
    std::vector<Map::InteractionItem*> items;
    std::shared_ptr<AllDisplayGamePlay> mode;
};

TEST_F(PlayerGameModelTest, SubModelsFollowTheRecordExceptUnderReview) {
    struct Case {
        int time, life;
        bool acceptance, hasTime, hasLife;
    } cases[] = {{0, 0, false, false, false},
                 {90, 0, false, true, false},
                 {0, 3, false, false, true},
                 {90, 3, true, false, false}};
    for (auto& k : cases) {
        auto m = Make(k.time, k.life, k.acceptance);
        EXPECT_EQ(static_cast<bool>(m->time_model), k.hasTime);
        EXPECT_EQ(static_cast<bool>(m->life_model), k.hasLife);
        // Three is the number of instances (two keys and one mug), not of treasure types.
        EXPECT_EQ(m->progress_model->treasure_total_num, 3);
        EXPECT_FALSE(m->stage_model);
    }
    auto m = Make(0, 0);
    m->OnClickError(); // no allowance: misses change nothing
    EXPECT_EQ(m->result, EGameResult::none);
}

TEST_F(PlayerGameModelTest, FindsRemoveInstancesFromTheSharedListsAndTheLastOneWins) {
    auto m = Make(0, 3);
    // This compares the list handles, not their contents: the model must hold the controller's own
    // list, so that a removal shows on both sides.
    EXPECT_EQ(m->currentCanFindTreasures.Find("key"), Controller().AllTreasures().Find("key"));
    m->FindTreasure("key", items[0]);
    EXPECT_TRUE(m->RemoveTreasureFromFindTreasures("key", items[0]));
    EXPECT_EQ(Controller().AllTreasures().Find("key")->size(), 1u); // the same list
    EXPECT_FALSE(m->IsTreasureFindComplete("key"));
    m->FindTreasure("key", items[1]);
    m->RemoveTreasureFromFindTreasures("key", items[1]);
    EXPECT_TRUE(m->IsTreasureFindComplete("key"));
    EXPECT_FALSE(m->IsCanFindTreasure("key"));
    EXPECT_TRUE(m->IsCanFindTreasure("mug"));
    engine::LogCapture log;
    // The instance has already left the list, so a second removal reports false. Two of three
    // finds do not yet decide the level.
    EXPECT_FALSE(m->RemoveTreasureFromFindTreasures("key", items[1]));
    EXPECT_EQ(m->result, EGameResult::none);
    // The mug is found but not removed from its list, so the win comes from the third find and not
    // from the lists being empty.
    m->FindTreasure("mug", items[2]);
    EXPECT_EQ(m->result, EGameResult::success);
    m->OnClickError(); // a won level does not lose a life any more
    EXPECT_EQ(m->life_model->remain_life, 3);
}

TEST_F(PlayerGameModelTest, TheLastAllowedMissLosesAndTheResultStays) {
    auto m = Make(0, 3);
    m->OnClickError();
    m->OnClickError();
    EXPECT_EQ(m->result, EGameResult::none);
    // Lives go 3, 2, 1 without a result, and the miss that reaches 0 loses. One more miss leaves
    // the count at 0 instead of -1.
    m->OnClickError();
    EXPECT_EQ(m->result, EGameResult::fail);
    m->OnClickError();
    EXPECT_EQ(m->life_model->remain_life, 0);
    // These three finds would complete the total, but a result once set is kept, even against a
    // direct SetResult.
    for (auto* it : items)
        m->FindTreasure(it->gameObject()->name, it);
    EXPECT_EQ(m->result, EGameResult::fail);
    m->SetResult(EGameResult::success);
    EXPECT_EQ(m->result, EGameResult::fail);
}

TEST_F(PlayerGameModelTest, TheHintIsTheFirstVisibleInstanceOfTheFirstListedType) {
    auto m = Make(0, 0);
    EXPECT_EQ(m->GetHintTreasure(), items[0]);
    // Nothing is removed from the lists here; hiding an instance is enough for the hint to pass
    // over it.
    items[0]->gameObject()->SetActive(false);
    EXPECT_EQ(m->GetHintTreasure(), items[1]);
    items[1]->gameObject()->SetActive(false);
    EXPECT_EQ(m->GetHintTreasure(), items[2]);
    items[2]->gameObject()->SetActive(false);
    EXPECT_EQ(m->GetHintTreasure(), nullptr);
}

TEST_F(PlayerGameModelTest, ClickHooksRunOnceEach) {
    int a = 0, b = 0;
    Map::InteractionItem* item = items[0];
    item->OnClicked(); // no hooks: nothing
    // The action is kept in a variable because the removal below has to name the same one that was
    // set.
    Map::InteractionItem::Action hookA([&] { ++a; });
    item->SetClickedAction(hookA);
    item->AddClickedAction(Map::InteractionItem::Action([&] { ++b; }));
    item->AddClickedAction(Map::InteractionItem::Action([&] { ++b; }));
    item->RemoveClickedAction(hookA);
    item->OnClicked();
    // The first click uses up both remaining hooks, so b stays at 2 instead of reaching 4.
    item->OnClicked();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(item->ClickedActionCount(), 0u);
}

} // namespace
