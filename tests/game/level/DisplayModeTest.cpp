/*
 * Tests how each display mode turns its parameter string into the treasures that are shown, listed
 * and counted, and how the cell list reacts to finds. A test loads a level in one mode, compares
 * the active objects in the scene with the model's list of findable treasures, and then plays by
 * calling FindOne. FindOne drives the model first and the mode's cell reaction second; that
 * reaction is where cells are reordered, refilled or replaced by the next stage. Tests that call
 * FindOne must fill the cell map with InitTreasureItemList beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "LevelFixture.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Debug.h"
#include "game/data/ExtensionUtil.h"
#include "game/level/AllDisplayGamePlay.h"
#include "game/level/ReplenishDisplayGamePlay.h"
#include "game/level/SingleDisplayGamePlay.h"

using namespace vt_level;

namespace {

class DisplayModeTest : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        listParent = engine::GameObject::Create("TreasureList");
        // The modes create their cells through this static hook, so the tests need no prefab. It
        // outlives the fixture object, which is why TearDown sets it back to null.
        GamePlayBase::CellFactory = [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("TreasureItem", parent);
            return go->AddComponent<TreasureItem>();
        };
    }
    void TearDown() override {
        GamePlayBase::CellFactory = nullptr;
        LevelFixture::TearDown();
    }
    // Counts active instances per type. A type without an active instance gets no entry at all,
    // whereas Listed() would report an empty list as 0, so comparing the two maps also catches a
    // type that is listed but has nothing to show.
    static std::map<std::string, int> Shown() {
        std::map<std::string, int> out;
        for (auto& [id, list] : Controller().AllTreasures())
            for (auto& r : *list)
                if (r->gameObject()->activeSelf()) out[id] += 1;
        return out;
    }
    static std::map<std::string, int> Listed() {
        std::map<std::string, int> out;
        for (auto& [id, list] : Controller().Model()->currentCanFindTreasures)
            out[id] = static_cast<int>(list->size());
        return out;
    }
    // Finds one listed instance the way the level screen does: count, hide, remove, then the cell reaction.
    void FindOne(const std::string& id) {
        auto& c = Controller();
        auto model = c.Model();
        TreasureListPtr list = model->currentCanFindTreasures.Find(id);
        ASSERT_TRUE(list && !list->empty()) << id;
        Map::InteractionItem* item = nullptr;
        // Hidden instances were found earlier, so they are skipped; without a break the last
        // active one is taken.
        for (auto& r : *list)
            if (r->gameObject()->activeSelf()) item = r.Get();
        ASSERT_NE(item, nullptr) << id;
        model->FindTreasure(id, item);
        item->gameObject()->SetActive(false);
        model->RemoveTreasureFromFindTreasures(id, item);
        TreasureItem* cell = cells.Find(id);
        // The whole map is passed because the mode may change it: a refill moves a cell to another
        // id, and a new stage replaces the set of cells. Waiting for the end means that a stage
        // change is complete when FindOne returns.
        auto reaction = c.GamePlay()->OnTreasureItemCollectTreasure(cell, cells, token.Token());
        Await(reaction, 400);
    }
    // Reads the order from the children of the list object, since moving a cell to the end changes
    // its place in the scene and not its key in the map.
    std::vector<std::string> CellOrder() const {
        std::vector<std::string> out;
        for (auto* t : ExtensionUtil::GetChildrens(listParent->transform()))
            out.push_back(t->gameObject()->GetComponent<TreasureItem>()->id);
        return out;
    }

    engine::GameObject* listParent = nullptr;
    TreasureItemMap cells;
    engine::CancellationTokenSource token;
};

TEST_F(DisplayModeTest, AllModeKeepsNRandomInstancesAndListsTheTreasureMapsOwnLists) {
    FixtureLevel level;
    // The fixture level holds 2 + 1 + 3 + 1 + 2 = 9 instances, so a parameter of 9 keeps all of
    // them.
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9"));
    EXPECT_EQ(Shown(),
              (std::map<std::string, int>{{"book", 2}, {"clock", 1}, {"key", 3}, {"lamp", 1}, {"mug", 2}}));
    auto& c = Controller();
    // The same list object is expected, not an equal one: in this mode a change to the model's
    // list is also a change to the treasure map.
    for (auto& [id, list] : c.AllTreasures())
        EXPECT_EQ(c.Model()->currentCanFindTreasures.Find(id), list) << id;
    auto unload = c.UnloadLevel(true);
    Await(unload);

    std::vector<std::map<std::string, int>> runs;
    for (int run = 0; run < 2; ++run) {
        // The seed has to be set before Load, because loading draws the instances to keep.
        RandomUtil::SetSeed(99);
        ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "4"));
        runs.push_back(Shown());
        EXPECT_EQ(Controller().Model()->progress_model->treasure_total_num, 4);
        EXPECT_EQ(Listed(), runs.back());
        auto u = Controller().UnloadLevel(true);
        Await(u);
    }
    EXPECT_EQ(runs[0], runs[1]); // a fixed seed keeps the same instances
}

TEST_F(DisplayModeTest, AllModeCellsCountFindsAndCompletedTypesMoveToTheEndInOrder) {
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9"));
    Controller().GamePlay()->InitTreasureItemList(listParent->transform(), cells);
    ASSERT_EQ(cells.Count(), 5u);
    EXPECT_EQ(cells.Find("key")->TotalNum(), 3);
    FindOne("lamp");
    FindOne("key");
    EXPECT_EQ(cells.Find("key")->CurrentNum(), 2);
    EXPECT_FALSE(cells.Find("key")->IsDoneShown());
    FindOne("mug");
    FindOne("mug");
    EXPECT_TRUE(cells.Find("lamp")->IsDoneShown());
    // The lamp was completed before the mug, so it stands before it at the end; the key has 2 of 3
    // left and keeps its place among the open types.
    EXPECT_EQ(CellOrder(), (std::vector<std::string>{"key", "book", "clock", "lamp", "mug"}));
}

TEST_F(DisplayModeTest, SingleModeParsesItsParameterAndListsNothing) {
    SingleDisplayGamePlay a("6#teapot");
    EXPECT_EQ(a.find_treasure_num, 6);
    EXPECT_EQ(a.treasure_id, "teapot");
    engine::LogCapture log;
    // A number that cannot be parsed gives 0 and a logged error, not an exception. Spaces around a
    // number, as in the case below, are accepted.
    SingleDisplayGamePlay b("six");
    EXPECT_EQ(b.find_treasure_num, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SingleDisplayGamePlay"));
    AllDisplayGamePlay all(" 12 ");
    EXPECT_EQ(all.find_treasure_num, 12);
}

TEST_F(DisplayModeTest, RefillModeKeepsTypesCapsInstancesListsTheFirstCellsAndRefills) {
    ReplenishDisplayGamePlay parsed("3#x");
    EXPECT_EQ(parsed.treasure_cell_num, 3);
    EXPECT_EQ(parsed.find_treasure_type_num, 0);

    FixtureLevel level;
    // Three cells, four types, at most two instances per type: one of the five fixture types is
    // dropped, and the key, if kept, is cut from three to two.
    ASSERT_TRUE(Load(level, LevelPlayType::ReplenishDisplay, "3#4#2"));
    auto& c = Controller();
    auto shown = Shown();
    EXPECT_EQ(c.AllTreasures().Count(), 4u);
    for (auto& [id, n] : shown)
        EXPECT_LE(n, 2) << id;
    // The total covers every kept instance, including those of the fourth type, which has no cell
    // yet.
    int kept = c.AllTreasures().InstanceCount();
    EXPECT_EQ(c.Model()->progress_model->treasure_total_num, kept);
    auto keys = c.AllTreasures().Keys();
    EXPECT_EQ(c.Model()->currentCanFindTreasures.Keys(),
              std::vector<std::string>(keys.begin(), keys.begin() + 3));
    EXPECT_FALSE(c.Model()->IsCanFindTreasure(keys[3])); // shown, but a tap on it is a miss for now

    c.GamePlay()->InitTreasureItemList(listParent->transform(), cells);
    std::string first = keys[0];
    TreasureItem* cell = cells.Find(first);
    int n = c.GetTreasureCount(first);
    for (int i = 0; i < n; ++i)
        FindOne(first);
    // The cell object stays the same and only its id changes, so the map has to drop the old key
    // and lead to the same pointer under the new one.
    EXPECT_EQ(cell->id, keys[3]); // the completed cell took the next type
    EXPECT_EQ(cells.Find(keys[3]), cell);
    EXPECT_FALSE(cells.ContainsKey(first));
    EXPECT_TRUE(c.Model()->IsCanFindTreasure(keys[3]));

    std::string second = keys[1];
    TreasureItem* done = cells.Find(second);
    int m = c.GetTreasureCount(second);
    for (int i = 0; i < m; ++i)
        FindOne(second);
    EXPECT_EQ(done->id, second); // nothing left to list: the cell stays done
    EXPECT_TRUE(done->IsDoneShown());
}

TEST_F(DisplayModeTest, StagesPreferTypesWithTheShowNumberAndShowExactlyThatMany) {
    // Stages are separated by # and each reads types*instances, so the second stage here has 3
    // types showing 2 each. A stage index outside the list, on either side, yields 0 types.
    StageDisplayGamePlay parsed("2*3#3*2");
    ASSERT_EQ(parsed.stage_num, 2);
    EXPECT_EQ(parsed.stage_config_list[1].stage_treasure_type_num, 3);
    EXPECT_EQ(parsed.stage_config_list[1].treasure_show_num, 2);
    EXPECT_EQ(parsed.GetStageTreasureTypeNum(2), 0);
    EXPECT_EQ(parsed.GetStageTreasureTypeNum(-1), 0);

    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::StageDisplay, "2*2#3*1"));
    auto& c = Controller();
    auto model = c.Model();
    ASSERT_TRUE(model->stage_model);
    // Book and mug have exactly two instances each, so they are chosen before the key, which has
    // three.
    EXPECT_EQ(Listed(), (std::map<std::string, int>{{"book", 2}, {"mug", 2}}));
    EXPECT_EQ(Shown(), Listed());
    // The stage works on its own lists, so removing a found treasure from them leaves the level's
    // full map as it was.
    EXPECT_NE(model->currentCanFindTreasures.Find("mug"), c.AllTreasures().Find("mug")); // copies
    EXPECT_EQ(model->progress_model->treasure_total_num, 4);

    c.GamePlay()->InitTreasureItemList(listParent->transform(), cells);
    std::vector<int> stageEvents;
    App::Event()->AddEvent(GameConst::Event_RadaVevLevelView_StageComplete,
                           EventDelegate<>([&] { stageEvents.push_back(model->stage_model->stageIndex); }));
    for (const char* id : {"mug", "mug", "book", "book"})
        FindOne(id);
    EXPECT_EQ(stageEvents, std::vector<int>{1});
    EXPECT_EQ(model->stage_model->stageIndex, 1);
    EXPECT_EQ(Listed(), (std::map<std::string, int>{{"clock", 1}, {"key", 1}, {"lamp", 1}}));
    EXPECT_EQ(Shown(), Listed()); // a type with three instances shows one
    EXPECT_EQ(cells.Count(), 3u);
    EXPECT_EQ(cells.Find("key")->TotalNum(), 1);
    // The total is counted per stage: 2 x 2 = 4 in the first, 3 x 1 = 3 now.
    EXPECT_EQ(model->progress_model->treasure_total_num, 3);
    EXPECT_EQ(model->result, EGameResult::none);

    calls.clear();
    for (const char* id : {"key", "lamp"})
        FindOne(id);
    FindOne("clock");
    EXPECT_EQ(model->result, EGameResult::success);
    Frames(3);
    EXPECT_EQ(Views("open"), std::vector<std::string>{"LevelSuccessView"}); // started once, by the mode
}

TEST_F(DisplayModeTest, AStageWithTooFewUnusedTypesTakesThemAndDrawsTheRestFromTheOthers) {
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::StageDisplay, "2*2#2*2#2*2"));
    auto& c = Controller();
    auto model = c.Model();
    c.GamePlay()->InitTreasureItemList(listParent->transform(), cells);
    std::set<std::string> used;
    for (int stage = 0; stage < 2; ++stage) {
        // The ids must be noted before the finds, since the last find of a stage already lists the
        // next one.
        for (auto& [id, n] : Listed())
            used.insert(id);
        // Listed() returns a copy, so the loop keeps walking the old stage's types while FindOne
        // changes the model's lists beneath it.
        for (auto& [id, n] : Listed())
            for (int i = 0; i < n; ++i)
                FindOne(id);
    }
    ASSERT_EQ(model->stage_model->stageIndex, 2);
    auto third = Listed();
    ASSERT_EQ(third.size(), 2u); // one type was left unused; the other comes from the used ones
    std::set<std::string> all = {"key", "mug", "lamp", "book", "clock"};
    std::vector<std::string> unused;
    // set_difference needs both ranges sorted, which std::set guarantees.
    std::set_difference(all.begin(), all.end(), used.begin(), used.end(), std::back_inserter(unused));
    ASSERT_EQ(unused.size(), 1u);
    EXPECT_TRUE(third.count(unused[0]));
    EXPECT_FALSE(c.LevelId().empty());
}

TEST_F(DisplayModeTest, TwoSetUpsWithTheSameSeedMakeTheSamePicksAndUsedTypesComeBack) {
    FixtureLevel level;
    level.types = {{"a", {{2, 2}}}, {"b", {{4, 2}}}, {"c", {{6, 2}}}, {"d", {{8, 2}}}};
    // Three stages of two types need six picks from four types, so the third stage can only be
    // filled with types used before.
    ASSERT_TRUE(Load(level, LevelPlayType::StageDisplay, "2*1#2*1#2*1"));
    auto& c = Controller();
    auto firstPick = Listed();
    auto* mode = dynamic_cast<StageDisplayGamePlay*>(c.GamePlay());
    ASSERT_NE(mode, nullptr);
    // The second pick goes into a separate map, so the model's own list is left alone. Stage index
    // and mode are reset first, so that the choice starts from the first stage again.
    TreasureMap again;
    c.Model()->stage_model->stageIndex = 0;
    mode->Dispose();
    mode->InitCurrentCanFindTreasures(c.AllTreasures(), again);
    std::map<std::string, int> second;
    for (auto& [id, list] : again)
        second[id] = static_cast<int>(list->size());
    EXPECT_EQ(second, firstPick);

    auto unload = c.UnloadLevel(true);
    Await(unload);
    ASSERT_TRUE(Load(level, LevelPlayType::StageDisplay, "2*1#2*1#2*1"));
    EXPECT_EQ(Listed(), firstPick);
    c.GamePlay()->InitTreasureItemList(listParent->transform(), cells);
    // One find per type is enough, as each type shows a single instance in these stages.
    for (int stage = 0; stage < 2; ++stage)
        for (auto& [id, n] : Listed())
            FindOne(id);
    EXPECT_EQ(c.Model()->stage_model->stageIndex, 2);
    EXPECT_EQ(Listed().size(), 2u); // every type was used once; they are used again
}

TEST_F(DisplayModeTest, AfterTheLastFindOfTheLastStageMissesAndTheClockNoLongerCount) {
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::StageDisplay, "1*1", 1, 2));
    auto& c = Controller();
    auto model = c.Model();
    auto listed = Listed();
    ASSERT_EQ(listed.size(), 1u);
    std::string id = listed.begin()->first;
    Map::InteractionItem* item = model->currentCanFindTreasures.Find(id)->front().Get();
    // Calls the model directly and not FindOne, whose cell reaction would let the mode set the
    // result. This holds the level in the gap between the last find and the success, where misses
    // and time must change nothing.
    model->FindTreasure(id, item);
    EXPECT_TRUE(model->IsAllFound());
    EXPECT_EQ(model->result, EGameResult::none); // the stage mode sets it after the cell steps
    model->OnClickError();
    model->OnClickError();
    EXPECT_EQ(model->life_model->remain_life, 2);
    c.StartTimer(nullptr, nullptr);
    Frames(90);
    EXPECT_FALSE(c.LevelId().empty());
    EXPECT_NE(model->result, EGameResult::fail);
}

} // namespace
