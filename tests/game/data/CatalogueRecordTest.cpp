/*
 * Checks one level record by itself, from JSON text to the download task it hands out. The first
 * two tests need nothing but Parse, which builds a fresh record for each text. The last test also
 * sets up the engine, a CDN origin and the download queue, because the paths and addresses it
 * compares are built from that shared state. It therefore resets the engine, the settings and the
 * queue again before it removes its folder.
 */
#include <gtest/gtest.h>

#include "delivery/DownloadTask.h"
#include "delivery/DownloadUtil.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/data/MainDBItemConfig.h"

namespace {
MainDBItemConfig Parse(const std::string& text) {
    MainDBItemConfig r;
    r.FromJson(nlohmann::json::parse(text));
    return r;
}
} // namespace

TEST(MainDBItemConfig, ReadsEveryMemberAndIgnoresUnknownOnes) {
    auto r = Parse(R"({"id":"l03_harbour_theme","a_g":"7","i_g":"8","level_play_type":2,
        "level_type_param":"3*2#4*1","desc_il_key":"level_desc/x","is_reward":true,"time":90,"life":5,"extra":1})");
    EXPECT_EQ(r.id, "l03_harbour_theme");
    EXPECT_EQ(r.a_g, "7");
    EXPECT_EQ(r.i_g, "8");
    EXPECT_EQ(r.level_play_type, LevelPlayType::StageDisplay);
    EXPECT_EQ(r.level_type_param, "3*2#4*1");
    EXPECT_TRUE(r.is_reward);
    EXPECT_EQ(r.time, 90);
    EXPECT_EQ(r.life, 5);
    EXPECT_EQ(r.ToString(), "l03_harbour_theme");

    // Absent members end up as zero or an empty string. A member of the wrong type, here a number
    // for id, makes Parse throw instead of being converted.
    auto sparse = Parse(R"({"id":"l01_kitchen_normal"})");
    EXPECT_EQ(sparse.time, 0);
    EXPECT_EQ(sparse.life, 0);
    EXPECT_EQ(sparse.a_g, "");
    EXPECT_THROW(Parse(R"({"id":5})"), std::exception);
}

TEST(MainDBItemConfig, AllowListOfIdsAndGenerations) {
    struct Case {
        const char* json;
        bool allowed;
    } cases[] = {
        {R"({"id":"l04_market_normal","a_g":"1700000000123","i_g":"abc-9"})", true},
        {R"({"id":"l04_market_normal","a_g":""})", true},
        {R"({"id":""})", false},
        {R"({"id":"../../etc/passwd"})", false},
        {R"({"id":"l04/x"})", false},
        {R"({"id":"ok","a_g":"1&x=2"})", false},
        {R"({"id":"ok","i_g":"a b"})", false},
    };
    // An empty a_g passes but an empty id does not. The JSON is added to the failure message so
    // that a failing row can be told from the others.
    for (auto& c : cases)
        EXPECT_EQ(Parse(c.json).IsAllowed(), c.allowed) << c.json;
}

TEST(MainDBItemConfig, PathsAndDownloadRecord) {
    // The process id in the folder name keeps test processes that run at the same time apart.
    auto dir = std::filesystem::temp_directory_path() / ("vt_records_" + std::to_string(::getpid()));
    engine::Engine::Instance().Reset();
    engine::EngineOptions o;
    o.dataDir = dir.string();
    engine::Engine::Instance().Init(o);
    engine::Platform::ResetCache();
    engine::AppConfig::Set("cdn.origin", "https://cdn.test");
    DownloadUtil::Reset();

    auto r = Parse(R"({"id":"l05_attic_reward","a_g":"42"})");
    EXPECT_EQ(r.GetPackageAssetPath(), "Android/l05_attic_reward.bundle");
    EXPECT_EQ(r.GetDownloadAssetPath(),
              engine::Platform::PersistentDataPath() + "/Download/MainLevelBundle/l05_attic_reward.bundle");
    auto task = r.GetDownloadTask();
    // The id gives the file name and a_g the query, so "42" ends as generation=42.
    EXPECT_EQ(task->URL(), "https://cdn.test/level-assets/Android/l05_attic_reward.bundle?generation=42");
    EXPECT_EQ(task->ID(), "l05_attic_reward");
    EXPECT_EQ(task->State(), TaskState::None) << "a new record is not queued";
    EXPECT_EQ(r.GetAssetUrl(), "l05_attic_reward?generation=42");

    // With an empty a_g the two addresses differ: the task's URL keeps a bare "generation=", while
    // GetAssetUrl drops the query.
    auto empty = Parse(R"({"id":"l06_workshop_normal","a_g":""})");
    EXPECT_EQ(empty.GetDownloadTask()->URL(),
              "https://cdn.test/level-assets/Android/l06_workshop_normal.bundle?generation=");
    EXPECT_EQ(empty.GetAssetUrl(), "l06_workshop_normal");

    DownloadUtil::Reset();
    engine::Engine::Instance().Reset();
    engine::AppConfig::Clear();
    std::filesystem::remove_all(dir);
}
