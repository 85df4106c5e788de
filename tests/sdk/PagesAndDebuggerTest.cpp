/*
 * Checks what the SDK hands to the platform's page opener, and how its debugger pages behave when
 * read through their model or tapped on screen. Opened pages, ratings and mails are read back from
 * a record file, in the order they were made. The on-screen tests add a scripted input source and
 * find widgets by their path below the page's root, so row and tab numbers in the paths depend on
 * the order in which the debugger adds its options. A page's root is null once it is closed, which
 * is how the tests tell which page took a tap.
 */
#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/LocalAdMediation.h"
#include "engine/cloud/WebPageService.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "sdk/ADService.h"
#include "sdk/OlvoDebugger.h"
#include "sdk/OlvoSDK.h"
#include "support/AdsTestKit.h"
#include "support/SdkFixture.h"

namespace {

using Olvo::OlvoSDK;
using PagesAndDebuggerTest = vt_test::SdkFixture;

// Turns each recorded entry into "kind url". Entries pile up over a test, and also across Restart,
// so a caller compares against everything opened so far.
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
        // The services configuration travels as a string inside the outer document, hence the two
        // dumps: the inner one makes the value, the outer one escapes it.
        nlohmann::json services = {{"app_settings", {{"bundle_id", "b"}, {"privacy_url", c.privacy}}}};
        engine::AppConfig::Set(
            "remoteConfig.source",
            WriteFile("remote.json", nlohmann::json{{"olvo_services", services.dump()}}.dump()));
        // A first run activates the remote services configuration; the next one applies it at start.
        OlvoSDK::Init(nullptr);
        // The restart must wait for this: only a value that has been activated is there for the
        // next run to apply.
        ASSERT_TRUE(FramesUntil([&] {
            return OlvoSDK::GetRemoteString("olvo_services", "").find(c.privacy) != std::string::npos;
        }));
        Restart();
        OlvoSDK::Init(nullptr);
        ASSERT_TRUE(FramesUntil([] { return OlvoSDK::IsServiceReady(); }));
        // The address is kept as received whatever its scheme; the refusal comes only when the
        // page is opened.
        EXPECT_EQ(OlvoSDK::PrivacyUrl(), c.privacy);
        EXPECT_EQ(OlvoSDK::OpenPrivacyPage(), c.opens);
    }
    // Read once after all four cases, so the three refused addresses must have left no entry at
    // all.
    EXPECT_EQ(Opened(), std::vector<std::string>{"page https://remote.example/privacy"});
}

TEST_F(PagesAndDebuggerTest, RatingAndMailGoThroughThePlatformOpener) {
    engine::AppConfig::Set("sdk.androidStoreUrl", "https://store.example/app");
    // Makes the settings read the configuration again, so that the store address set just above
    // takes effect.
    Olvo::OlvoSettings::Reload();
    OlvoSDK::Instance();
    OlvoSDK::ShowRating();
    OlvoSDK::ShowRating(); // while the first runs: ignored
    EXPECT_TRUE(OlvoSDK::SetEmailFeedback("help@vantorelle.example", "Rate 2", "too dark"));
    // The counter includes the ignored call, while the record below holds a single rating entry.
    EXPECT_EQ(OlvoSDK::RatingRequests(), 2);
    // Address, subject and body are percent-encoded one by one: "@" becomes %40 and a space %20,
    // while the separators "?", "&" and "=" stay as they are.
    EXPECT_EQ(Opened(), (std::vector<std::string>{
                            "rating https://store.example/app",
                            "mail mailto:help%40vantorelle.example?subject=Rate%202&body=too%20dark"}));
}

TEST_F(PagesAndDebuggerTest, TheDebuggerShowsOnlyOnceTheServicesAreReadyAndHidesTheToken) {
    std::vector<bool> shown;
    OlvoSDK::Callbacks::SDK::OnDebuggerDisplayed.Subscribe([&](bool s) { shown.push_back(s); });
    // Both views refuse before Init and raise no display event, as the final list of events
    // confirms.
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
    // An assertion and not an expectation, because the next lines read through the pointer.
    ASSERT_NE(token, nullptr);
    // Looks for the token anywhere in the content, so showing it with text around it would fail as
    // well.
    EXPECT_EQ(token->content.find(OlvoSDK::AuthToken()), std::string::npos);
    EXPECT_FALSE(token->copyButton);
    EXPECT_EQ(page.Find("Info/Push Token")->content, "NULL");
    page.AddOption("NoSlash", "x");
    EXPECT_EQ(page.Find("Tab/Opt")->content, "x");
    page.Close();
    // Closing twice is allowed: the second call does nothing, so the list below holds a single
    // false.
    page.Close();
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

// The debugger drawn over the game, used by taps on the screen as a tester would.
class DebuggerPageTest : public PagesAndDebuggerTest {
protected:
    void SetUp() override {
        PagesAndDebuggerTest::SetUp();
        // Shared with the engine's input: the test schedules taps on the same object that the
        // engine polls.
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::AddSource(input);
    }
    void TearDown() override {
        // The scripted source is dropped before the base fixture takes down what it runs on.
        engine::Input::Reset();
        PagesAndDebuggerTest::TearDown();
    }
    static engine::GameObject* Page() { return Olvo::OlvoDebugger::Instance().Page().Root(); }
    // A null root, a missing widget and a widget without text all give "(none)", so a wrong path
    // ends in a readable mismatch and not in a crash.
    static std::string TextAt(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "(none)";
    }
    // A tap on the middle of the widget at `path` below `root`.
    bool Tap(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        // A missing widget is reported to the caller, which asserts on it; otherwise the test
        // would go on as if the tap had happened.
        if (!t) return false;
        // The tap is set for the coming frame, since the current one has already read its input.
        // The frames run afterwards let press, release and the resulting action through. The path
        // must name a UI widget, as the cast is not checked.
        input->Tap(engine::Time::frameCount + 1,
                   engine::RectTransformUtility::ScreenCenterOf(static_cast<engine::RectTransform*>(t)));
        Frames(4);
        return true;
    }
    std::shared_ptr<engine::ScriptedInputSource> input;
};

TEST_F(DebuggerPageTest, TheDebuggerIsAFullScreenPageOfTabsThatTakesItsOwnTaps) {
    std::vector<bool> shown;
    OlvoSDK::Callbacks::SDK::OnDebuggerDisplayed.Subscribe([&](bool s) { shown.push_back(s); });
    OlvoSDK::Init(nullptr);
    ASSERT_TRUE(FramesUntil([] { return !OlvoSDK::AuthToken().empty() && OlvoSDK::IsServiceReady(); }));
    ASSERT_TRUE(OlvoSDK::ShowDebugger());
    Frames(1);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(TextAt(Page(), "tabs/tab_0/txt"), "Info");
    EXPECT_EQ(TextAt(Page(), "tabs/tab_1/txt"), "Ads");
    EXPECT_EQ(TextAt(Page(), "rows/row_0/txt_name"), "Olvo SDK");
    EXPECT_EQ(TextAt(Page(), "rows/row_0/txt_content"), "1.1.3");
    EXPECT_EQ(TextAt(Page(), "rows/row_5/txt_name"), "Uid");
    // Worth checking before the content: for a missing row TextAt gives "(none)", which holds no
    // token either and would pass the next line.
    EXPECT_EQ(TextAt(Page(), "rows/row_8/txt_name"), "Auth Token");
    EXPECT_EQ(TextAt(Page(), "rows/row_8/txt_content").find(OlvoSDK::AuthToken()), std::string::npos);
    EXPECT_EQ(Page()->transform()->Find("rows/row_8/btn_copy"), nullptr) << "the token has no copy button";

    ASSERT_TRUE(Tap(Page(), "rows/row_5/btn_copy"));
    EXPECT_EQ(engine::Clipboard::Text(), OlvoSDK::UID());

    ASSERT_TRUE(Tap(Page(), "tabs/tab_1"));
    EXPECT_EQ(Olvo::OlvoDebugger::Instance().Page().SelectedTab(), 1u);
    EXPECT_EQ(TextAt(Page(), "rows/row_0/txt_name"), "Show Ads Debug Panel");
    // No advertisement service runs in this test, so the row's action ends in a log message and no
    // page opens.
    ASSERT_TRUE(Tap(Page(), "rows/row_0"));
    EXPECT_TRUE(Logged("ADService is not initialized, call <OlvoSDK.StartAds> first."));

    ASSERT_TRUE(Tap(Page(), "header/btn_close"));
    EXPECT_EQ(Page(), nullptr);
    EXPECT_FALSE(Olvo::OlvoDebugger::Instance().IsShown());
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST_F(DebuggerPageTest, TheAdStatusViewShowsEachUnitAndOpensTheNetworksOwnPageOnTop) {
    OlvoSDK::Init(nullptr);
    ASSERT_TRUE(FramesUntil([] { return OlvoSDK::IsServiceReady(); }));
    ASSERT_TRUE(OlvoSDK::ShowAdStatus());
    Frames(1);
    EXPECT_EQ(TextAt(Page(), "rows/row_0/txt_name"), "Service");
    EXPECT_EQ(TextAt(Page(), "rows/row_0/txt_content"), "not started");
    EXPECT_EQ(Page()->transform()->Find("tabs"), nullptr) << "one view, no tabs";
    // The rows are built anew by the next ShowAdStatus, which then shows the started service.
    Olvo::OlvoDebugger::Instance().Close();

    vt_test::AdsTestKit::Start("watch");
    // Half a second of frames, for the service to start and the first loads to finish.
    Frames(30);
    ASSERT_TRUE(OlvoSDK::IsInterstitialAdReady());
    ASSERT_TRUE(OlvoSDK::ShowAdStatus());
    Frames(1);
    EXPECT_EQ(TextAt(Page(), "rows/row_0/txt_content"), "started");
    EXPECT_EQ(TextAt(Page(), "rows/row_3/txt_name"), "Interstitial");
    const std::string inter = TextAt(Page(), "rows/row_3/txt_content");
    EXPECT_NE(inter.find("ready"), std::string::npos) << inter;
    // Only the complete unit id is ruled out, so a shortened form may still appear in the row.
    EXPECT_EQ(inter.find(Olvo::ADService::Instance().GetInterstitialID()), std::string::npos)
        << "unit ids are masked";

    ASSERT_TRUE(Tap(Page(), "rows/row_7"));
    engine::GameObject* network = engine::LocalAdMediation::Instance().DebuggerPage().Root();
    ASSERT_NE(network, nullptr) << "the network's own page";
    EXPECT_EQ(TextAt(network, "header/txt_title"), "Ad network debugger");
    EXPECT_EQ(TextAt(network, "rows/row_0/txt_content"), "initialised");
    // Both close buttons lie at one place: the tap closes the page on top only.
    ASSERT_TRUE(Tap(network, "header/btn_close"));
    // Asks for the root again and does not use `network`, which points to the page that has just
    // been closed.
    EXPECT_EQ(engine::LocalAdMediation::Instance().DebuggerPage().Root(), nullptr);
    EXPECT_NE(Page(), nullptr);
    ASSERT_TRUE(Tap(Page(), "header/btn_close"));
    EXPECT_EQ(Page(), nullptr);
}

TEST_F(DebuggerPageTest, RowsBeyondThePageAreCountedInItsLastPlaceWhichRunsNothing) {
    std::vector<engine::ServicePage::Row> rows;
    int tapped = -1;
    // Each action captures its own `i` by value and `tapped` by reference, so the number stored
    // tells which row was tapped.
    for (int i = 0; i < 20; ++i)
        rows.push_back({"row " + std::to_string(i), "", false, [&tapped, i] { tapped = i; }});
    engine::ServicePage page;
    page.Show("Long", {{"", rows}}, 0, nullptr);
    Frames(1);
    // The page has 15 places, so this is 14. With 20 rows, places 0 to 13 show rows 0 to 13, and
    // the last place stands for the other 20 - 14 = 6.
    const size_t last = engine::ServicePage::MaxRows - 1;
    EXPECT_EQ(TextAt(page.Root(), engine::ServicePage::RowPath(last - 1) + "/txt_name"), "row 13");
    EXPECT_EQ(TextAt(page.Root(), engine::ServicePage::RowPath(last) + "/txt_more"),
              "+ 6 more rows not shown");
    // Tap succeeds because the place does hold a widget; that `tapped` stays at -1 shows that no
    // hidden row's action was run.
    ASSERT_TRUE(Tap(page.Root(), engine::ServicePage::RowPath(last)));
    EXPECT_EQ(tapped, -1);
    ASSERT_TRUE(Tap(page.Root(), engine::ServicePage::RowPath(3)));
    EXPECT_EQ(tapped, 3);
    // This page belongs to the test and not to the debugger, so it is taken down here, while the
    // engine still runs.
    page.Discard();
}

} // namespace
