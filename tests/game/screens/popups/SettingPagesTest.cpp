// The privacy and terms links go out of the game to the desktop's opener: only "https:" pages, and
// only through the platform's argument-vector opener (which never runs a shell).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/platform/UrlOpener.h"
#include "game/screens/popups/SettingPopupServices.h"
#include "game/screens/popups/SettingView.h"
#include "game/screens/popups/PopupsFixture.h"
#include "sdk/OlvoSettings.h"

namespace {
class SettingPagesTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        SettingPopupServices::Reset(); // the default page opener, not a test hook
        engine::UrlOpener::ClearHistory();
        LoadRecords();
    }
    void TearDown() override {
        engine::UrlOpener::ClearHistory();
        PopupsFixture::TearDown();
    }
};
} // namespace

TEST_F(SettingPagesTest, OnlyHttpsPagesReachTheOpener) {
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://example.org/privacy", true},
        {"http://example.org/privacy", false},
        {"mailto:support@example.org", false}, // a mail address is not a web page
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://example.org/\nterms", false},
        {"", false},
    };
    for (const Case& c : cases) {
        engine::UrlOpener::ClearHistory();
        engine::LogCapture log;
        SettingPopupServices::CallOpenPage(c.url);
        auto opened = engine::UrlOpener::History();
        if (c.opened) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url}) << c.url;
        } else {
            EXPECT_TRUE(opened.empty()) << c.url;
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused")) << c.url;
        }
    }
}

TEST_F(SettingPagesTest, TheSettingsLinksOpenTheirConfiguredPagesOnlyWhenSecure) {
    engine::AppConfig::Set("sdk.privacyUrl", "https://example.org/privacy");
    engine::AppConfig::Set("sdk.termsUrl", "http://example.org/terms");
    Olvo::OlvoSettings::Reload();
    SettingView* view = App::UI()->OpenSync<SettingView>();
    Frames(1);
    Tap(view, "root/panel/safe/version/btn_privacy");
    Tap(view, "root/panel/safe/version/btn_terms");
    EXPECT_EQ(engine::UrlOpener::History(), std::vector<std::string>{"https://example.org/privacy"});
}
