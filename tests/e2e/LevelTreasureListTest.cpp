// The treasure list of a level played from the home screen: in the all mode a type whose every
// instance is found is marked done and its cell moves to the end of the list, where the completed
// types collect in the order they were completed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/LevelPlayFixture.h"
#include "game/data/ExtensionUtil.h"
#include "game/level/AllDisplayGamePlay.h"
#include "game/level/TreasureItem.h"
#include "game/level/widgets/LevelInfoWidget.h"

namespace {

class LevelTreasureListTest : public LevelPlayFixture {
protected:
    // The cells' ids in the list's order, and in the order they stand on the screen, left to right.
    static std::vector<std::string> ListOrder() {
        std::vector<std::string> out;
        for (auto* t : ExtensionUtil::GetChildrens(View()->GetLevelInfoWidget()->TreasureItemParent()))
            if (auto* cell = t->gameObject()->GetComponent<TreasureItem>();
                cell && t->gameObject()->activeSelf())
                out.push_back(cell->id);
        return out;
    }
    static std::vector<std::string> ScreenOrder() {
        std::vector<std::pair<float, std::string>> at;
        for (auto* t : ExtensionUtil::GetChildrens(View()->GetLevelInfoWidget()->TreasureItemParent()))
            if (auto* cell = t->gameObject()->GetComponent<TreasureItem>();
                cell && t->gameObject()->activeSelf())
                at.push_back({t->position().x, cell->id});
        std::sort(at.begin(), at.end());
        std::vector<std::string> out;
        for (auto& [x, id] : at)
            out.push_back(id);
        return out;
    }
    // Finds every listed instance of `id`, then lets the cell's reaction end.
    void Complete(const std::string& id) {
        auto model = Controller().Model();
        while (auto list = model->currentCanFindTreasures.Find(id)) {
            Map::InteractionItem* item = nullptr;
            for (auto& r : *list)
                if (r && r->gameObject()->activeSelf()) item = r.Get();
            ASSERT_NE(item, nullptr) << id;
            TapItem(item);
            Seconds(1.5f);
        }
        Seconds(1.5f);
    }
};

TEST_F(LevelTreasureListTest, InTheAllModeCompletedCellsMoveToTheEndInTheOrderTheyWereCompleted) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(0));
    ASSERT_NE(dynamic_cast<AllDisplayGamePlay*>(Controller().GamePlay()), nullptr);
    std::vector<std::string> start = ListOrder();
    ASSERT_GE(start.size(), 3u);
    EXPECT_EQ(ScreenOrder(), start);

    Complete(start[0]);
    Complete(start[1]);
    std::vector<std::string> expected(start.begin() + 2, start.end());
    expected.push_back(start[0]);
    expected.push_back(start[1]);
    EXPECT_EQ(ListOrder(), expected);
    EXPECT_EQ(ScreenOrder(), expected) << "the list is laid out again";
    EXPECT_TRUE(Logic()->TreasureItems().Find(start[0])->IsDoneShown());
}

} // namespace
