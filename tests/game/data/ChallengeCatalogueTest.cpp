// The challenge catalogue and its records: read from a downloaded copy, every member of a map record
// in place, and no hot update without an address configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "delivery/DownloadUtil.h"
#include "delivery/PathUtil.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ChallengeDBJsonConfig.h"
#include "game/data/ChallengeMapItem.h"
#include "support/GameFixture.h"

namespace {

// The catalogue is a singleton and would carry its table into the next test, so it is destroyed
// here, before the base fixture is torn down.
class ChallengeCatalogueTest : public GameFixture {
protected:
    void TearDown() override {
        ChallengeDBJsonConfig::DestroyInstance();
        GameFixture::TearDown();
    }
};

TEST_F(ChallengeCatalogueTest, MapRecordsComeFromTheDownloadedCopyAndNothingHotUpdates) {
    // The file must exist before the first Instance call, which loads it. The path uses the same
    // module and naming scheme as the level catalogue, with the class name keeping the two files
    // apart.
    const std::string path =
        PathUtil::GetDownloadPath(TaskModule::LevelDB, "ChallengeDBJsonConfig", Suffix::Json);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << R"({"datas":[{"map_id":"harbour","unlock_level":12,
        "base_map":{"id":"harbour_map","a_g":"7"},"base_scene":{"id":"harbour_scene"},
        "multilingual":{"en":"Harbour","zh_TW":"港口","_is":"Höfn","fil":"Daungan"},
        "classic_adapter":{"id":"ca"},"classic_treasure_pos":{"id":"ct"},
        "match_adapter":{"id":"ma"},"match_treasure_pos":{"id":"mt"}}]})";
    auto& c = ChallengeDBJsonConfig::Instance();
    ASSERT_EQ(c.datas.size(), 1u);
    const QuenvarMapItemConfig& m = *c.datas[0];
    EXPECT_EQ(m.map_id, "harbour");
    EXPECT_EQ(m.unlock_level, 12);
    EXPECT_EQ(m.base_map.id, "harbour_map");
    EXPECT_EQ(m.base_map.a_g, "7");
    EXPECT_EQ(m.base_scene.id, "harbour_scene");
    // Joining the four ids checks them in one go. Each id is different, so two swapped members
    // would change the order and fail.
    EXPECT_EQ(m.classic_adapter.id + m.classic_treasure_pos.id + m.match_adapter.id + m.match_treasure_pos.id,
              "cactmamt");
    EXPECT_EQ(m.multilingual.en, "Harbour");
    EXPECT_EQ(m.multilingual.zh_TW, "港口");
    // The member and its JSON key both carry the leading underscore. The non-ASCII names also show
    // that UTF-8 text comes through unchanged.
    EXPECT_EQ(m.multilingual._is, "Höfn");
    EXPECT_EQ(m.multilingual.fil, "Daungan");
    EXPECT_EQ(m.multilingual.fr, "") << "a language the record does not carry stays empty";
    EXPECT_EQ(m.GetMapUrl(), "");
    EXPECT_EQ(m.GetSceneUrl(), "");

    c.HotUpdate("https://cdn.test/challenge.json", false, nullptr);
    EXPECT_EQ(DownloadUtil::QueueCount(), 0u) << "no hot-update configuration: nothing is fetched";
    // ParseTable lets the exception out to its caller. Text where unlock_level needs a number is
    // refused, not read as zero.
    EXPECT_THROW(ChallengeDBJsonConfig::ParseTable(R"({"datas":[{"unlock_level":"twelve"}]})"),
                 std::exception);
}

} // namespace

TEST_F(ChallengeCatalogueTest, TheMapCellIsAListItemTemplatesCanName) {
    // Templates refer to components by name, so the class must be found by this string before any
    // cell has been created.
    EXPECT_NE(engine::ComponentRegistry::Find("ChallengeMapItem"), nullptr);
    // A virtualised list takes the cell as its item instead of adding a plain one to the template.
    engine::GameObject* go =
        engine::GameObject::Create("Cell", nullptr, std::make_unique<engine::RectTransform>());
    auto* cell = go->AddComponent<ChallengeMapItem>();
    // The lookup goes by the list's base type and must return this very cell. If it returned null,
    // a list would have no item here to take over.
    EXPECT_EQ(go->GetComponent<engine::LoopListViewItem>(), cell);
    // The value -1 cannot be a real position, as those start at zero.
    EXPECT_EQ(cell->ItemIndex(), -1) << "not shown by any list yet";
}
