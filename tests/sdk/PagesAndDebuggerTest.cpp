#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/WebPageService.h"
#include "engine/core/AppConfig.h"
#include "sdk/OlvoDebugger.h"
#include "sdk/OlvoSDK.h"
#include "support/SdkFixture.h"

namespace {

using Olvo::OlvoSDK;
using PagesAndDebuggerTest = vt_test::SdkFixture;

std::vector<std::string> Opened() {
    std::vector<std::string> out;
    for (auto& l : engine::cloud::ReadJsonLines(engine::LocalWebPageService::RecordFile()))
        out.push_back(l.value("kind", "") + " " + l.value("url", ""));
    return out;
}

TEST_F(PagesAndDebuggerTest, PagesFromRemoteConfigurationOpenOnlyAtHttps) {
    struct Case {
        const char* privacy;
        bool opens;
    };
    for (Case c : {Case{"https://remote.example/privacy", true}, Case{"http://remote.example/privacy", false},
                   Case{"javascript:alert(1)", false}, Case{"mailto:x@remote.example", false}}) {
        SCOPED_TRACE(c.privacy);
        Restart();
        nlohmann::json services = {{"app_settings", {{"bundle_id", "b"}, {"privacy_url", c.privacy}}}};
        engine::AppConfig::Set(
            "remoteConfig.source",
            WriteFile("remote.json", nlohmann::json{{"olvo_services", services.dump()}}.dump()));
        // A first run activates the remote services configuration; the next one applies it at start.
        OlvoSDK::Init(nullptr);
        ASSERT_TRUE(FramesUntil([&] {
            return OlvoSDK::GetRemoteString("olvo_services", "").find(c.privacy) != std::string::npos;
        }));
        Restart();
        OlvoSDK::Init(nullptr);
        ASSERT_TRUE(FramesUntil([] { return OlvoSDK::IsServiceReady(); }));
        EXPECT_EQ(OlvoSDK::PrivacyUrl(), c.privacy);
        EXPECT_EQ(OlvoSDK::OpenPrivacyPage(), c.opens);
    }
    EXPECT_EQ(Opened(), std::vector<std::string>{"page https://remote.example/privacy"});
}

TEST_F(PagesAndDebuggerTest, RatingAndMailGoThroughThePlatformOpener) {
    engine::AppConfig::Set("sdk.androidStoreUrl", "https://store.example/app");
    Olvo::OlvoSettings::Reload();
    OlvoSDK::Instance();
    OlvoSDK::ShowRating();
    OlvoSDK::ShowRating(); // while the first runs: ignored
    EXPECT_TRUE(OlvoSDK::SetEmailFeedback("help@vantorelle.example", "Rate 2", "too dark"));
    EXPECT_EQ(OlvoSDK::RatingRequests(), 2);
    EXPECT_EQ(Opened(), (std::vector<std::string>{
                            "rating https://store.example/app",
                            "mail mailto:help%40vantorelle.example?subject=Rate%202&body=too%20dark"}));
}

TEST_F(PagesAndDebuggerTest, TheDebuggerShowsOnlyOnceTheServicesAreReadyAndHidesTheToken) {
    std::vector<bool> shown;
    OlvoSDK::Callbacks::SDK::OnDebuggerDisplayed.Subscribe([&](bool s) { shown.push_back(s); });
    EXPECT_FALSE(OlvoSDK::ShowDebugger());
    EXPECT_FALSE(OlvoSDK::ShowAdStatus());
    OlvoSDK::Init(nullptr);
    ASSERT_TRUE(FramesUntil([] { return !OlvoSDK::AuthToken().empty() && OlvoSDK::IsServiceReady(); }));
    EXPECT_TRUE(OlvoSDK::ShowDebugger());
    auto& page = Olvo::OlvoDebugger::Instance();
    EXPECT_EQ(page.Find("Info/Olvo SDK")->content, "1.1.3");
    EXPECT_EQ(page.Find("Info/Uid")->content, OlvoSDK::UID());
    EXPECT_TRUE(page.Find("Info/Uid")->copyButton);
    const auto* token = page.Find("Info/Auth Token");
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->content.find(OlvoSDK::AuthToken()), std::string::npos);
    EXPECT_FALSE(token->copyButton);
    EXPECT_EQ(page.Find("Info/Push Token")->content, "NULL");
    page.AddOption("NoSlash", "x");
    EXPECT_EQ(page.Find("Tab/Opt")->content, "x");
    page.Close();
    page.Close();
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

} // namespace
