#include <gtest/gtest.h>

#include <filesystem>

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/CloudServices.h"
#include "engine/core/AppConfig.h"
#include "engine/platform/UrlOpener.h"
#include "support/FreshEngine.h"

namespace {

struct LocalCloudServicesTest : ::testing::Test {
    std::string dataDir;
    void SetUp() override {
        char tmpl[] = "/tmp/vt_cloud_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        vt_test::StartEngineOn(dataDir);
        engine::CloudServices::Reset();
        engine::UrlOpener::ClearHistory();
    }
    void TearDown() override {
        engine::CloudServices::Reset();
        vt_test::StopEngine();
        engine::AppConfig::Clear();
        std::filesystem::remove_all(dataDir);
    }
    // Reads the record file from the start and reduces each entry to its kind and address, in the
    // order written; a missing field becomes an empty string.
    static std::vector<std::string> Opened() {
        std::vector<std::string> out;
        for (auto& l : engine::cloud::ReadJsonLines(engine::LocalWebPageService::RecordFile()))
            out.push_back(l.value("kind", "") + " " + l.value("url", ""));
        return out;
    }
};

TEST_F(LocalCloudServicesTest, PagesOpenOnlyAtHttpsAndMailGoesAsAnEncodedMailtoAddress) {
    auto& web = engine::CloudServices::Web();
    struct Case {
        const char* url;
        bool opens;
    };
    for (Case c :
         {Case{"https://vantorelle.example/privacy", true}, Case{"http://vantorelle.example/privacy", false},
          Case{"javascript:alert(1)", false}, Case{"mailto:a@b.example", false}, Case{"https://", false},
          Case{"file:///etc/passwd", false}, Case{"https://x.example/\nrm", false}})
        EXPECT_EQ(web.OpenPage(c.url), c.opens) << c.url;
    // Encoding keeps the text inside its field: a bare & would begin a new one, so it becomes %26,
    // and the line break becomes %0A.
    EXPECT_TRUE(web.SendMail("support@vantorelle.example", "Hi & bye", "line1\nline2?"));
    EXPECT_FALSE(web.SendMail("", "s", "b"));
    EXPECT_EQ(Opened(),
              (std::vector<std::string>{
                  "page https://vantorelle.example/privacy",
                  "mail mailto:support%40vantorelle.example?subject=Hi%20%26%20bye&body=line1%0Aline2%3F"}));
}

TEST_F(LocalCloudServicesTest, ASecondRatingRequestWhileOneRunsIsIgnored) {
    auto& web = engine::CloudServices::Web();
    const std::string store = "https://play.example/store/apps/details?id=com.vantorelle.hiddenobjects";
    EXPECT_TRUE(web.RequestStoreRating(store));
    EXPECT_FALSE(web.RequestStoreRating(store));
    // Runs the frames of one whole rating dialog at 60 a second plus two spare, after which a new
    // request is accepted again.
    engine::Engine::Instance().Run(static_cast<int64_t>(60 * engine::LocalWebPageService::RatingSeconds) + 2);
    EXPECT_TRUE(web.RequestStoreRating(store));
    EXPECT_FALSE(web.RequestStoreRating("http://play.example/store"));
    // Four requests were made and two refused; the refused ones leave no record.
    EXPECT_EQ(Opened().size(), 2u);
}

TEST_F(LocalCloudServicesTest, CrashReportsAreJsonLinesOfTheirKind) {
    auto& crash = engine::CloudServices::Crash();
    crash.Log("loading level 3");
    crash.RecordNonFatal("bad bundle");
    crash.SetCustomKey("coin", "120");
    crash.SetUserId("u-1");
    crash.SetCollectionEnabled(false);
    crash.Log("not collected");
    auto lines = engine::cloud::ReadJsonLines(engine::LocalCrashReportService::ReportsFile());
    // Four calls came before collection was switched off. Neither the switch itself nor the log
    // after it adds a line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "log");
    EXPECT_EQ(lines[0]["message"], "loading level 3");
    EXPECT_EQ(lines[1]["kind"], "non_fatal");
    EXPECT_EQ(lines[2]["key"], "coin");
    EXPECT_EQ(lines[2]["value"], "120");
    EXPECT_EQ(lines[3]["user_id"], "u-1");
    for (auto& l : lines)
        EXPECT_TRUE(l["time"].is_number_integer());
}

TEST_F(LocalCloudServicesTest, IdsAreMaskedForLogs) {
    EXPECT_EQ(engine::cloud::MaskId(""), "");
    // The first four characters stay, followed by an ellipsis, written as its three UTF-8 bytes,
    // and the full length in brackets. An id shorter than four characters is shown whole.
    EXPECT_EQ(engine::cloud::MaskId("abcdef0123456789"), "abcd\xE2\x80\xA6(16)");
    EXPECT_EQ(engine::cloud::MaskId("ab"), "ab\xE2\x80\xA6(2)");
}

} // namespace
