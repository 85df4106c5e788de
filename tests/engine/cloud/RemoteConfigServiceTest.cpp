/*
 * Exercises the path of remote settings from a source, through a fetch, to the values that callers
 * read. A fetch only stages new values, and Activate makes them visible and carries them into the
 * cache for a later run. The service is one shared instance, so the fixture resets it and the app
 * config around each test and gives its files a fresh directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/AppConfig.h"

namespace {
struct RemoteConfigServiceTest : ::testing::Test {
    std::filesystem::path dir;
    engine::RemoteConfigService& s = engine::RemoteConfigService::Instance();
    void SetUp() override {
        s.Reset();
        s.SetCacheFile("");
        engine::AppConfig::Clear();
        dir = std::filesystem::temp_directory_path() / ("vt_rcs_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        s.Reset();
        engine::AppConfig::Clear();
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
    // The callback writes to locals by reference, so it must run before Fetch returns; the check
    // on called enforces that. A maxAge of 0 asks for a real read instead of a recent cached
    // result.
    bool FetchNow(double maxAge = 0) {
        bool result = false, called = false;
        s.Fetch(maxAge, [&](bool ok) {
            called = true;
            result = ok;
        });
        EXPECT_TRUE(called);
        return result;
    }
};
} // namespace

TEST_F(RemoteConfigServiceTest, FetchedValuesServeOnlyAfterActivate) {
    s.SetDefaults({{"k", "default"}});
    // The source can come from the app config as well as from SetSource.
    engine::AppConfig::Set("remoteConfig.source", Write("a.json", R"({"k":"remote","obj":{"enable":true}})"));
    EXPECT_EQ(s.GetString("k"), "default");
    ASSERT_TRUE(FetchNow());
    EXPECT_EQ(s.GetString("k"), "default");
    ASSERT_TRUE(s.Activate());
    EXPECT_EQ(s.GetString("k"), "remote");
    EXPECT_EQ(s.GetString("obj"), R"({"enable":true})") << "non-string values are served as compact JSON";
    EXPECT_EQ(s.GetString("missing", "fb"), "fb");
    EXPECT_FALSE(s.Activate()) << "nothing new to activate";
}

TEST_F(RemoteConfigServiceTest, BadSourceKeepsActiveValues) {
    s.SetSource(Write("good.json", R"({"k":"v1"})"));
    ASSERT_TRUE(FetchNow());
    // Needed before the loop: values still waiting here would make the Activate calls below return
    // true.
    s.Activate();
    // Three ways to fail: text that does not parse, valid JSON whose root is not an object, and a
    // file that does not exist.
    for (auto bad :
         {Write("bad.json", "{not json"), Write("arr.json", "[1]"), (dir / "absent.json").string()}) {
        s.SetSource(bad);
        EXPECT_FALSE(FetchNow()) << bad;
        EXPECT_FALSE(s.Activate());
        EXPECT_EQ(s.GetString("k"), "v1");
    }
    s.SetSource("");
    EXPECT_FALSE(FetchNow()) << "no source configured";
}

TEST_F(RemoteConfigServiceTest, CacheCarriesActivatedValuesToTheNextRun) {
    // The test never creates the "cache" directory, so saving has to create it.
    auto cache = (dir / "cache" / "remote_config.json").string();
    s.SetCacheFile(cache);
    s.SetSource(Write("a.json", R"({"k":"cached"})"));
    ASSERT_TRUE(FetchNow());
    s.Activate();

    // Reset drops the values in memory but leaves the file, so setting the same cache path again
    // brings them back.
    s.Reset(); // a new run
    s.SetCacheFile(cache);
    EXPECT_EQ(s.GetString("k"), "cached");
    // Within the cache age the source is not read again.
    s.SetSource(Write("b.json", R"({"k":"fresh"})"));
    // A fetch answered from the cache still counts as a success, although the new source was not
    // read.
    ASSERT_TRUE(FetchNow(3600));
    s.Activate();
    EXPECT_EQ(s.GetString("k"), "cached");
    ASSERT_TRUE(FetchNow(0));
    s.Activate();
    EXPECT_EQ(s.GetString("k"), "fresh");

    std::ofstream(cache) << "garbage";
    s.Reset();
    s.SetCacheFile(cache);
    EXPECT_EQ(s.GetString("k", "none"), "none") << "an unreadable cache is ignored";
}

TEST_F(RemoteConfigServiceTest, HttpSourceGoesThroughTheInstalledClient) {
    std::string asked;
    s.SetHttpGet([&](const std::string& url, std::function<void(bool, std::string)> done) {
        // The stub answers inside the call, which FetchNow depends on, and records the address to
        // show that it arrives unchanged.
        asked = url;
        done(true, R"({"k":"web"})");
    });
    s.SetSource("https://config.example/remote.json");
    ASSERT_TRUE(FetchNow());
    s.Activate();
    EXPECT_EQ(asked, "https://config.example/remote.json");
    EXPECT_EQ(s.GetString("k"), "web");
}
