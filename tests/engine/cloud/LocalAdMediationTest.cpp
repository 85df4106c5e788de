/*
 * Runs the local advertisement service on a live engine loop and checks what its listener hears,
 * what its panels show and what reaches its events file. Settings shorten the latencies, and
 * callbacks are turned into short strings, so comparing one list proves content and order
 * together. A typical test calls Start to register the listener, loads a unit, lets frames pass
 * until it is ready, shows it and reads the list, the panel or the file. Loads and shows are
 * answered while frames run, whereas PressClose is answered inside the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/LocalAdMediation.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "support/FreshEngine.h"

using namespace engine;

namespace {

// Records the application notices a full-screen advertisement causes.
class NoticeProbe : public Behaviour {
public:
    // Must be set before the first notice arrives, since both handlers write through it; the list
    // it points to has to outlive the probe.
    std::vector<std::string>* out = nullptr;
    void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { out->push_back(focused ? "focus" : "blur"); }
};

// The mediation stand-in on a running engine with its own data folder; every listener call and
// application notice lands in one timeline, in the order it came.
class LocalAdMediationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/vt_ads_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        vt_test::StartEngineOn(dir);
        SceneManager::SetActiveScene(SceneManager::CreateScene("Main"));
        AppConfig::Clear();
        // At 60 frames a second these come to 12 frames for initialising, 30 for a load and 60 for
        // either kind of full-screen advertisement. The waits in the tests are chosen just below
        // or above them.
        AppConfig::Set("ads.initSeconds", 0.2);
        AppConfig::Set("ads.loadSeconds", 0.5);
        AppConfig::Set("ads.rewardedSeconds", 1.0);
        AppConfig::Set("ads.interstitialSeconds", 1.0);
        // The service is one instance for the whole process, so its state is dropped here and
        // again in TearDown to keep tests apart.
        m.Reset();
        GameObject::Create("probe")->AddComponent<NoticeProbe>()->out = &timeline;
    }
    // The listener captures the fixture and the probe writes into its timeline, so service and
    // engine are both shut down before the fixture goes away.
    void TearDown() override {
        m.Reset();
        AppConfig::Clear();
        vt_test::StopEngine();
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Instance().RunFrame();
    }
    // Converts to whole frames, rounded to the nearest: 0.3 s gives 18 and 1.05 s gives 63.
    // Without the added 0.5, a product a hair under 18 would be cut to 17.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // With wait, 18 frames pass, enough for the 12 of initialising. Without it the service is
    // still starting when the call returns, which a test needs in order to load too early.
    void Start(bool wait = true) {
        AdMediationListener l;
        // Each callback takes its own copy of this local, as the callbacks are used after Start
        // has returned; the copy holds just the fixture's pointer.
        auto rec = [this](const std::string& what) { timeline.push_back(what); };
        l.onInitialized = [rec] { rec("initialized"); };
        l.onLoaded = [rec](AdFormat f, const std::string&) { rec(std::string("loaded ") + AdFormatName(f)); };
        l.onLoadFailed = [rec](AdFormat f, const std::string&, const std::string& e) {
            rec(std::string("load failed ") + AdFormatName(f) + ": " + e);
        };
        l.onDisplayFailed = [rec](AdFormat f, const std::string&, const std::string& e) {
            rec(std::string("display failed ") + AdFormatName(f) + ": " + e);
        };
        l.onDisplayed = [rec](AdFormat f, const std::string&) {
            rec(std::string("displayed ") + AdFormatName(f));
        };
        l.onClicked = [rec](AdFormat f, const std::string&) {
            rec(std::string("clicked ") + AdFormatName(f));
        };
        l.onHidden = [rec](AdFormat f, const std::string&) { rec(std::string("hidden ") + AdFormatName(f)); };
        l.onRewardReceived = [rec](const std::string&) { rec("reward"); };
        m.Initialize("secret-sdk-key-0123456789", l);
        if (wait) Seconds(0.3);
    }
    // Waits 0.6 s for the 0.5 s load, then empties the timeline so that it begins with the show,
    // whose answer is there after one frame. A failed ASSERT here leaves only this helper, not the
    // calling test.
    void LoadAndShow(AdFormat f, const std::string& unit) {
        m.Load(f, unit);
        Seconds(0.6);
        ASSERT_TRUE(m.IsReady(f, unit));
        timeline.clear();
        m.Show(f, unit, "main_hint");
        EXPECT_TRUE(timeline.empty()) << "nothing is answered inside the call";
        Frames(1);
    }
    std::vector<nlohmann::json> Events() const {
        return cloud::ReadJsonLines(dir + "/" + LocalAdMediation::EventsFile);
    }
    static std::string TextOf(GameObject* root, const char* path) {
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // False for a missing panel or button as well as for a hidden button, so a test expecting
    // false should first make sure that the panel exists.
    static bool CloseShown(GameObject* panel) {
        Transform* t = panel ? panel->transform()->Find("btn_close") : nullptr;
        return t && t->gameObject()->activeSelf();
    }

    std::string dir;
    LocalAdMediation& m = LocalAdMediation::Instance();
    std::vector<std::string> timeline;
};

TEST_F(LocalAdMediationTest, LoadsTakeTheirLatencyAndTheTestSwitchesFailTheNextAttemptOnly) {
    Start(false);
    // This load comes before initialising has finished. It is answered with a failure, ahead of
    // "initialized", and is not taken up again afterwards: no third entry follows.
    m.Load(AdFormat::Rewarded, "rw");
    Seconds(0.3);
    EXPECT_EQ(timeline, (std::vector<std::string>{"load failed rewarded: not initialised", "initialized"}));
    timeline.clear();
    // The switch covers one format and one attempt: the interstitial loaded alongside still
    // succeeds, and so does the next rewarded load.
    m.FailNextLoad(AdFormat::Rewarded);
    m.Load(AdFormat::Rewarded, "rw");
    m.Load(AdFormat::Interstitial, "is");
    // 0.4 s lies under the 0.5 s latency; the further 0.2 s brings the total to 0.6 s and past it.
    Seconds(0.4);
    EXPECT_TRUE(timeline.empty()) << "not before the latency";
    Seconds(0.2);
    EXPECT_EQ(timeline,
              (std::vector<std::string>{"load failed rewarded: fail next load", "loaded interstitial"}));
    m.Load(AdFormat::Rewarded, "rw");
    Seconds(0.6);
    EXPECT_TRUE(m.IsReady(AdFormat::Rewarded, "rw"));
    EXPECT_FALSE(m.IsReady(AdFormat::Interstitial, "rw")) << "readiness is per unit and format";
}

TEST_F(LocalAdMediationTest, TheFillRateDecidesWithTheRunsSeedSoTwoRunsAgree) {
    AppConfig::Set("ads.fillRate", 0.5);
    // Each run resets the service and starts the engine again with the same seed, so both draw the
    // same random sequence. The outcomes are kept as a string, one digit a load, with 1 for
    // filled.
    auto run = [this] {
        m.Reset();
        Engine::Instance().Reset();
        EngineOptions o;
        o.dataDir = dir;
        o.seed = 42;
        o.hasSeed = true;
        Engine::Instance().Init(o);
        std::string fills;
        AdMediationListener l;
        // The callbacks refer to a local of this run, so no load may still be open when it
        // returns; the 0.6 s after each load outlasts its latency.
        l.onLoaded = [&fills](AdFormat, const std::string&) { fills += "1"; };
        l.onLoadFailed = [&fills](AdFormat, const std::string&, const std::string&) { fills += "0"; };
        m.Initialize("k", l);
        Seconds(0.3);
        for (int i = 0; i < 24; ++i) {
            m.Load(AdFormat::Interstitial, "u" + std::to_string(i));
            Seconds(0.6);
        }
        return fills;
    };
    const std::string first = run();
    EXPECT_EQ(first, run());
    // Without both digits in the string, two runs would also agree if the fill rate were ignored.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
}

TEST_F(LocalAdMediationTest, ARewardedPanelCountsDownRewardsAtItsEndAndClosesWhenTapped) {
    Start();
    LoadAndShow(AdFormat::Rewarded, "rw");
    // Focus goes before the pause, and closing undoes the two in reverse: resume, then focus. Each
    // pair comes before the listener's own call.
    EXPECT_EQ(timeline, (std::vector<std::string>{"blur", "pause", "displayed rewarded"}));
    GameObject* panel = m.FullScreenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel, "txt_countdown"), "Reward in 1 s");
    EXPECT_TRUE(CloseShown(panel)) << "a rewarded video may be left at any time";
    // Showing uses up the loaded advertisement, so another show needs another load.
    EXPECT_FALSE(m.IsReady(AdFormat::Rewarded, "rw")) << "the shown advertisement is spent";
    Seconds(1.1);
    EXPECT_EQ(timeline.back(), "reward");
    EXPECT_EQ(TextOf(panel, "txt_countdown"), "Reward earned");
    Seconds(2);
    EXPECT_TRUE(m.IsShowingFullScreen()) << "it stays until the player closes it";
    timeline.clear();
    // No frame is run between the press and the check: the notices and the hidden call are all
    // made within PressClose.
    m.PressClose();
    EXPECT_EQ(timeline, (std::vector<std::string>{"resume", "focus", "hidden rewarded"}));
    EXPECT_FALSE(m.IsShowingFullScreen());
}

TEST_F(LocalAdMediationTest, AnInterstitialOffersItsCloseButtonOnlyOnceTheCountdownIsOver) {
    Start();
    LoadAndShow(AdFormat::Interstitial, "is");
    GameObject* panel = m.FullScreenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(CloseShown(panel));
    EXPECT_EQ(TextOf(panel, "txt_countdown"), "Close in 1 s");
    // During the countdown this press is ignored and leaves no entry in the timeline, while the
    // call to action below does work and is reported as clicked without closing the panel.
    m.PressClose();
    EXPECT_TRUE(m.IsShowingFullScreen()) << "no closing before the countdown is over";
    m.PressCallToAction();
    Seconds(1.05);
    EXPECT_TRUE(CloseShown(panel));
    m.PressClose();
    EXPECT_EQ(timeline,
              (std::vector<std::string>{"blur", "pause", "displayed interstitial", "clicked interstitial",
                                        "resume", "focus", "hidden interstitial"}));
}

TEST_F(LocalAdMediationTest, TheViewerSettingClosesUnattendedPanels) {
    struct Case {
        const char* viewer;
        double closedAfter; // seconds after the display, roughly
        bool rewarded;
    };
    // "watch" stays to the end of the 1.0 s video and earns the reward, "close" leaves at once
    // without it. With the margin, the checks come after 66 and 6 frames, and nothing is pressed
    // in either case.
    for (const Case& c : {Case{"watch", 1.0, true}, Case{"close", 0.0, false}}) {
        SCOPED_TRACE(c.viewer);
        AppConfig::Set("ads.viewer", c.viewer);
        m.Reset();
        timeline.clear();
        Start();
        LoadAndShow(AdFormat::Rewarded, "rw");
        Seconds(c.closedAfter + 0.1);
        EXPECT_FALSE(m.IsShowingFullScreen());
        // LoadAndShow emptied the timeline before showing, so a reward found here belongs to this
        // case.
        const bool rewarded = std::find(timeline.begin(), timeline.end(), "reward") != timeline.end();
        EXPECT_EQ(rewarded, c.rewarded);
        EXPECT_EQ(timeline.back(), "hidden rewarded");
    }
}

TEST_F(LocalAdMediationTest, AFailedDisplayIsAnsweredLaterWithNoPanelAndNoPauseNotices) {
    Start();
    struct Case {
        const char* what;
        bool failSwitch;
        bool load;
        std::string answer;
    };
    // The order counts. The display that fails in the first case also uses up its loaded
    // advertisement, so the second case, which loads nothing, really starts with none.
    const std::vector<Case> cases = {
        {"fail next display", true, true, "display failed interstitial: fail next display"},
        {"nothing loaded", false, false, "display failed interstitial: no advertisement loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.load) {
            m.Load(AdFormat::Interstitial, "is");
            Seconds(0.6);
        }
        if (c.failSwitch) m.FailNextDisplay(AdFormat::Interstitial);
        timeline.clear();
        m.Show(AdFormat::Interstitial, "is", "main_end");
        EXPECT_TRUE(timeline.empty());
        Frames(2);
        // Comparing the whole list also proves that neither blur nor pause was sent.
        EXPECT_EQ(timeline, (std::vector<std::string>{c.answer}));
        EXPECT_EQ(m.FullScreenPanel(), nullptr);
        EXPECT_FALSE(m.IsReady(AdFormat::Interstitial, "is"));
    }
}

TEST_F(LocalAdMediationTest, AShownBannerIsAStripAtTheBottomThatTakesANewCreativeEveryThirtySeconds) {
    Start();
    // A banner needs no Load call: showing it starts the load, and its loaded notice arrives
    // within the 0.6 s.
    m.ShowBanner("bn", "");
    Seconds(0.6);
    GameObject* strip = m.BannerStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(TextOf(strip, "strip/card/txt_title"), "Test banner - creative #1");
    EXPECT_EQ(timeline, (std::vector<std::string>{"initialized", "loaded banner"}));
    // The two checks, at about 29.6 s and 31.2 s after ShowBanner, bracket the change of creative.
    // The pointer to the strip stays valid across it, since only the contents are replaced.
    Seconds(29);
    EXPECT_EQ(TextOf(strip, "strip/card/txt_title"), "Test banner - creative #1");
    Seconds(1.6);
    EXPECT_EQ(TextOf(strip, "strip/card/txt_title"), "Test banner - creative #2");
    m.SetBannerAutoRefresh("bn", false);
    // Longer than one refresh interval, so a timer still running would have brought creative #3.
    Seconds(31);
    EXPECT_EQ(TextOf(strip, "strip/card/txt_title"), "Test banner - creative #2")
        << "no refresh while stopped";
    m.HideBanner("bn");
    EXPECT_EQ(m.BannerStrip(), nullptr);
    EXPECT_FALSE(m.IsBannerVisible("bn"));
}

// On a phone with a home bar the strip stands on the safe area's bottom edge, at any screen size, and
// keeps its height: it is laid out in the banner canvas's units, the insets are screen pixels.
TEST_F(LocalAdMediationTest, TheBannerStripStandsOnTheSafeAreasBottomEdge) {
    struct Case {
        const char* phone;
        int width, height;
        // A null value stands for no safe area, which puts the strip at the screen's bottom. The
        // four-number form is x, y, width and height with y counted from the bottom, so a y of 60
        // gives a bottom of 60.
        nlohmann::json safeArea;
        // The height scales with the screen: 168 pixels at a width of 1080 become 84 at 540 and
        // 336 at 2160. The bottom inset is taken as it stands, in pixels.
        float bottom, stripHeight; // screen pixels
    } cases[] = {
        {"no notch", 1080, 1920, nullptr, 0, 168},
        {"notch and home bar", 1080, 1920, {{"top", 132}, {"bottom", 48}}, 48, 168},
        {"half the design size", 540, 960, {{"top", 66}, {"bottom", 24}}, 24, 84},
        {"twice the design size", 2160, 3840, {{"top", 264}, {"bottom", 96}}, 96, 336},
        {"rectangle form", 1080, 1920, nlohmann::json::array({0, 60, 1080, 1800}), 60, 168},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        AppConfig::Set("window.width", c.width);
        AppConfig::Set("window.height", c.height);
        AppConfig::Set("safeArea", c.safeArea);
        // The settings for size and safe area are in place before the banner is shown, and it is
        // hidden at the end of each case, so every case gets a newly built strip.
        m.ShowBanner("bn", "");
        Seconds(0.6);
        GameObject* banner = m.BannerStrip();
        ASSERT_NE(banner, nullptr);
        auto* strip = dynamic_cast<RectTransform*>(banner->transform()->Find("strip"));
        ASSERT_NE(strip, nullptr);
        Vec3 corners[4];
        strip->GetWorldCorners(corners);
        // Corner 0 is the lower left and corner 2 the upper right, so these two give both edges
        // and the height.
        const Vec2 low = RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
        const Vec2 high = RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
        EXPECT_NEAR(low.y, c.bottom, 0.5f) << "the strip's bottom edge";
        EXPECT_NEAR(high.y - low.y, c.stripHeight, 0.5f);
        EXPECT_NEAR(low.x, 0, 0.5f) << "the full width";
        EXPECT_NEAR(high.x, c.width, 0.5f);
        m.HideBanner("bn");
    }
}

TEST_F(LocalAdMediationTest, EveryEventIsAJsonLineWithTheUnitMaskedAndTheKeyNeverWritten) {
    // Set before Start, so it already holds when the load request is made and recorded.
    m.SetPersonalizedAds(false);
    Start();
    LoadAndShow(AdFormat::Rewarded, "unit-5d7a2e9c4b1f8a36");
    Seconds(1.1);
    m.PressClose();
    std::vector<std::string> names;
    for (const auto& e : Events()) {
        names.push_back(e.value("event", ""));
        // Searches for the part after the "unit-" prefix, because a masked id may still show its
        // first characters.
        EXPECT_EQ(e.dump().find("5d7a2e9c4b1f8a36"), std::string::npos) << e.dump();
        EXPECT_EQ(e.dump().find("secret-sdk-key"), std::string::npos) << e.dump();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"initialize", "initialized", "load", "loaded", "show",
                                               "displayed", "reward", "hidden"}));
    const auto events = Events();
    // The indexes follow the list of names just compared: 2 is the load and 4 is the show.
    EXPECT_EQ(events[2]["personalised"], false) << "requested non-personalised until consent";
    EXPECT_EQ(events[4]["placement"], "main_hint");
    EXPECT_EQ(events.back()["rewarded"], true);
}

} // namespace
