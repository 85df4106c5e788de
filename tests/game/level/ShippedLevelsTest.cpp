// Every shipped level, as the build packed it, loads through the level controller with its
// catalogue record, and a tap on each findable instance hits its own treasure id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelFixture.h"
#include "engine/physics/Collider2D.h"
#include "game/data/MainLevelDBJsonConfig.h"

using namespace vt_level;

namespace {

// One controller and one camera serve the whole catalogue, so each pass of the loop loads a level,
// taps its instances and unloads it before the next record.
class ShippedLevelsTest : public LevelFixture {
public:
    // A path that cannot be opened gives an empty string and no error, so the failure shows only
    // in what the caller makes of the text.
    static std::string Read(const std::string& path) {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(ShippedLevelsTest, EveryLevelOfTheCatalogueLoadsAndEveryInstanceCanBeTapped) {
    const std::string bin = VT_BINARY_DIR;
    auto table = MainLevelDBJsonConfig::ParseTable(
        Read(std::string(VT_SOURCE_DIR) + "/content/cdn/level-configs/main_level_db_release.json"));
    // Stops here on a short table; with no records the loop below would not run and the test would
    // pass without checking a level.
    ASSERT_GE(table->datas.size(), 8u);
    int index = 0;
    for (auto& record : table->datas) {
        SCOPED_TRACE(record->id);
        // The first two records (index 0 and 1) are loaded as packaged levels, and from index 2 on
        // the bundle comes from the download directory.
        bool packaged = index++ < 2;
        std::string path = packaged ? "Android/" + record->id + ".bundle"
                                    : bin + "/cdn/level-assets/Android/" + record->id + ".bundle";
        // A packaged path stays relative for the controller, so only this check puts the data
        // directory before it. The skip leaves the whole test, so levels after the first one not
        // built are not tried.
        if (!std::filesystem::exists(packaged ? bin + "/data/" + path : path))
            GTEST_SKIP() << "the content pipeline has not built " << path;
        auto load = Controller().LoadTinyLevel(record, path, packaged, false, false);
        ASSERT_TRUE(Await(load, 600));
        auto& c = Controller();
        EXPECT_GT(c.Model()->progress_model->treasure_total_num, 0);
        RadaVevSceneData* data = c.MapSceneData();
        ASSERT_NE(data, nullptr);
        EXPECT_FLOAT_EQ(camera->orthographicSize, data->cameraSize);
        for (auto& [id, list] : c.AllTreasures())
            EXPECT_TRUE(c.GetTreasureSprite(id)) << id;

        LevelCameraViewHandler* handler = c.GetLevelCameraViewHandler();
        std::string hitId;
        // The callbacks only note what was hit and leave the treasure lists alone, so the loops
        // below can walk those lists while tapping.
        handler->InitLevelCamera(
            camera, data->mapLeftBottom, data->mapRightTop,
            [&](engine::Vec3, const std::string& id, Map::InteractionItem*) { hitId = id; },
            [&](engine::Vec3) { hitId = "(miss)"; });
        for (auto& [id, list] : c.AllTreasures())
            for (auto& ref : *list) {
                if (!ref->gameObject()->activeInHierarchy()) continue; // not shown in this level or stage
                auto* collider = ref->gameObject()->GetComponent<engine::Collider2D>();
                ASSERT_NE(collider, nullptr) << id;
                engine::Vec2 centre = collider->WorldCenter();
                // Centring the camera on the collider puts the tap in the middle of the view,
                // wherever on the map the instance lies.
                camera->transform()->SetPosition({centre.x, centre.y, -10});
                // Without this, a tap that reaches neither callback would keep the id of the
                // instance before it, which may well be the same id.
                hitId.clear();
                handler->CheckClickTreasure(camera->WorldToScreenPoint({centre.x, centre.y, 0}));
                EXPECT_EQ(hitId, id);
            }
        auto unload = c.UnloadLevel(true);
        Await(unload);
    }
}

} // namespace
