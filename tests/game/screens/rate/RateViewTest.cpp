/*
 * Drives the rating popup through its star, advice and thank-you panels and checks what each way
 * out leaves behind: the stored answer, one event that lets the success queue go on, a mail when
 * advice was typed, and a delayed store rating request after five stars. One to four stars on the
 * first row lead to the advice panel, which has a star row of its own, while five on either row
 * lead to the thank-you buttons. The tests press the controls directly and step frames in between,
 * because the closing and the store request take time. One test builds a star row without the
 * popup to check how it lights and reports its value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/RateData.h"
#include "game/screens/rate/RateView.h"
#include "game/screens/popups/PopupsFixture.h"
#include "sdk/OlvoSDK.h"

using namespace engine;

namespace {

class RateViewTest : public PopupsFixture {
protected:
    // The link history and the store request count are static, so the history is cleared and the
    // count is taken as a baseline. Without this, calls from an earlier test in the same process
    // would be counted here.
    void SetUp() override {
        PopupsFixture::SetUp();
        LoadRecords();
        UrlOpener::ClearHistory();
        ratingsBefore = Olvo::OlvoSDK::RatingRequests();
        App::Event()->AddEvent(GameConst::Event_LevelSuccessView_PlayNextAction,
                               EventDelegate<>([this] { ++playNext; }));
    }
    // One test switches to Arabic. TearDown also runs after a failed ASSERT, so putting English
    // back here keeps a failure from changing the language of later tests.
    void TearDown() override {
        ILUtil::ChangeLanguage(ILLanguage::English);
        PopupsFixture::TearDown();
    }
    RateView* Open() {
        RateView* view = App::UI()->OpenSync<RateView>();
        Frames(20); // past the open animation
        return view;
    }
    // Needs full alpha as well as both input flags, so a panel that is still fading, or one that
    // ignores taps, does not count as shown. A null group gives false too.
    static bool Shown(CanvasGroup* g) { return g && g->alpha == 1.f && g->interactable && g->blocksRaycasts; }
    // Finds the star by its Id and not by its place in the row, and presses its real trigger so
    // that the row's own handling runs. FAIL is reached only when no star has that Id.
    static void TapStar(UIRatingStars* row, int id) {
        ASSERT_NE(row, nullptr);
        for (auto& star : row->Stars())
            if (star->Id == id) {
                ASSERT_TRUE(star->_btnTrigger);
                star->_btnTrigger->Press();
                return;
            }
        FAIL() << "no star " << id;
    }
    // A star counts as lit only if its value and both of its pictures agree. The Ids come in row
    // order, so comparing with {1, 2} also checks the order.
    static std::vector<int> Lit(UIRatingStars* row) {
        std::vector<int> lit;
        for (auto& star : row->Stars())
            if (star->Value() && star->_objectOn->activeSelf() && !star->_objectOff->activeSelf())
                lit.push_back(star->Id);
        return lit;
    }
    int Ratings() const { return Olvo::OlvoSDK::RatingRequests() - ratingsBefore; }

    int playNext = 0;
    int ratingsBefore = 0;
};

TEST_F(RateViewTest, TheTemplateHoldsEveryPanelAndFiveNumberedStarsPerRow) {
    // Created before the popup opens, because the event it looks for is logged during the opening.
    LogCapture log;
    RateView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log.Contains("[Olvo] LogEvent: rate_imp {}"));
    for (auto* g : {view->cg_panel_rating.Get(), view->cg_panel_advice.Get(), view->cg_panel_thanks.Get()})
        EXPECT_NE(g, nullptr);
    // The members have different types, so each is compared with null first and the loop runs over
    // the results.
    for (bool present : {view->btn_rating_close.Get() != nullptr, view->btn_advice_close.Get() != nullptr,
                         view->trans_sorry_title.Get() != nullptr, view->trans_thank_title.Get() != nullptr,
                         view->txt_lowstar_info.Get() != nullptr, view->btn_submit.Get() != nullptr,
                         view->btn_thank_close.Get() != nullptr, view->btn_ok.Get() != nullptr,
                         view->_adviceInputField.Get() != nullptr})
        EXPECT_TRUE(present);
    EXPECT_TRUE(Shown(view->cg_panel_rating.Get()));
    EXPECT_FALSE(Shown(view->cg_panel_advice.Get()));
    EXPECT_FALSE(Shown(view->cg_panel_thanks.Get()));
    for (UIRatingStars* row : {view->_ratingStars1.Get(), view->_ratingStars2.Get()}) {
        ASSERT_NE(row, nullptr);
        std::vector<int> ids;
        for (auto& star : row->Stars())
            ids.push_back(star->Id);
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(Lit(row).empty());
        EXPECT_FALSE(row->IsRTL());
    }
}

// Each way through the prompt: what is stored, how often the success queue goes on, and whether the
// store's rating prompt follows 3 s later.
TEST_F(RateViewTest, EveryWayOutStoresTheAnswerAndMovesTheQueueOnOnce) {
    struct Case {
        const char* name;
        std::vector<std::string>
            steps;     // "starN" on the shown row, "submit", "ok", "thank_close", "close", "back"
        bool finished; // is_finish_rate afterwards
        bool storeRating;
    };
    const std::vector<Case> cases = {
        {"five stars then OK", {"star5", "ok"}, true, true},
        {"five stars then the thank-you close", {"star5", "thank_close"}, true, true},
        {"five stars then back", {"star5", "back"}, true, true},
        {"three stars, empty advice, submit, OK", {"star3", "submit", "ok"}, false, false},
        {"two stars raised to five on the advice panel", {"star2", "star5", "ok"}, true, true},
        {"close on the star panel", {"close"}, false, false},
        {"back on the star panel", {"back"}, false, false},
        {"four stars then close on the advice panel", {"star4", "close"}, false, false},
        {"one star then back on the advice panel", {"star1", "back"}, false, false},
    };
    // All cases share one test, so the stored answer, the event count and the store baseline are
    // reset for each. A time of 0 makes sure that a later match with now was written by this case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RateData::Instance().is_finish_rate = false;
        RateData::Instance().rate_timestamp = 0;
        playNext = 0;
        ratingsBefore = Olvo::OlvoSDK::RatingRequests();
        RateView* view = Open();
        ASSERT_NE(view, nullptr);
        // Tracks the view through its destruction: the raw pointer must not be used after the
        // close, but the Ref then tests false.
        Ref<RateView> ref(view);
        bool onAdvice = false;
        for (const std::string& step : c.steps) {
            // Matches the prefix "star" and takes the last character as the number, so "star3"
            // gives 3.
            if (step.rfind("star", 0) == 0) {
                int n = step.back() - '0';
                TapStar(onAdvice ? view->_ratingStars2.Get() : view->_ratingStars1.Get(), n);
                // Below five the popup moves to the advice panel, and later steps must use that
                // panel's row and close button. In the case star2, star5 the first tap is on the
                // first row and the second on the advice row.
                onAdvice = n < 5;
            } else if (step == "submit") {
                view->btn_submit->Press();
            } else if (step == "ok") {
                view->btn_ok->Press();
            } else if (step == "thank_close") {
                view->btn_thank_close->Press();
            } else if (step == "close") {
                (onAdvice ? view->btn_advice_close : view->btn_rating_close)->Press();
            } else if (step == "back") {
                App::UI()->CloseTop();
            }
            Frames(1);
        }
        // Checked one frame after the last step, while the popup is still closing: the event and
        // the stored answer must not wait for the animation.
        EXPECT_EQ(playNext, 1);
        EXPECT_EQ(RateData::Instance().is_finish_rate, c.finished);
        EXPECT_EQ(RateData::Instance().rate_timestamp, now) << "every answer moves the rate time";
        Frames(20);
        EXPECT_FALSE(ref) << "destroyed on close";
        EXPECT_FALSE(IsOpen<RateView>());
        // The two waits bracket the delay. At 60 frames a second, the 21 frames already run plus
        // 2.5 s make 2.85 s, and another 0.6 s makes 3.45 s.
        Seconds(2.5f);
        EXPECT_EQ(Ratings(), 0) << "not before 3 s";
        Seconds(0.6f);
        EXPECT_EQ(Ratings(), c.storeRating ? 1 : 0);
        // Checked again at the end, so the destruction of the view and the delayed request must
        // not send the event a second time.
        EXPECT_EQ(playNext, 1);
    }
}

TEST_F(RateViewTest, TheAnswersReachTheDisk) {
    RateView* view = Open();
    TapStar(view->_ratingStars1.Get(), 3);
    view->btn_advice_close->Press();
    // After the restart InitData reads the record again, so the checks see what was saved and not
    // what was left in memory. The old view pointer is not used past this point.
    RestartWithUI();
    RateData::Instance().InitData();
    EXPECT_FALSE(RateData::Instance().is_finish_rate);
    EXPECT_EQ(RateData::Instance().rate_timestamp, now);

    // Moves the clock an hour on so that the second answer has its own time; otherwise the time
    // from the first answer would pass the check below.
    now += 3600;
    view = Open();
    TapStar(view->_ratingStars1.Get(), 5);
    view->btn_ok->Press();
    RestartWithUI();
    RateData::Instance().InitData();
    EXPECT_TRUE(RateData::Instance().is_finish_rate) << "five stars keep the prompt away for good";
    EXPECT_EQ(RateData::Instance().rate_timestamp, now);
}

TEST_F(RateViewTest, TheAdvicePanelFollowsTheStarValue) {
    struct Case {
        int stars;
        bool sorry;
        const char* term;
    };
    // The change lies between three and four stars: up to three the popup says sorry, and four
    // gets the thank-you title and its own text, though it is still asked for advice.
    for (const Case& c : {Case{1, true, "rate/advice_desc"}, Case{2, true, "rate/advice_desc"},
                          Case{3, true, "rate/advice_desc"}, Case{4, false, "rate/advice_thank_desc"}}) {
        SCOPED_TRACE(c.stars);
        RateView* view = Open();
        TapStar(view->_ratingStars1.Get(), c.stars);
        EXPECT_TRUE(Shown(view->cg_panel_advice.Get()));
        EXPECT_FALSE(Shown(view->cg_panel_rating.Get()));
        EXPECT_EQ(view->trans_sorry_title->gameObject()->activeSelf(), c.sorry);
        EXPECT_EQ(view->trans_thank_title->gameObject()->activeSelf(), !c.sorry);
        // This comparison alone would also hold if both sides were the untranslated term, so the
        // next one rules that out.
        EXPECT_EQ(view->txt_lowstar_info->text(), ILUtil::Translate(c.term));
        EXPECT_NE(view->txt_lowstar_info->text(), c.term) << "the term has a translation";
        EXPECT_EQ(view->_ratingStars2->Value(), c.stars) << "the advice row shows the same stars";
        EXPECT_EQ(Lit(view->_ratingStars2.Get()).size(), static_cast<size_t>(c.stars));
        // Closes the popup and waits for it to go, so that the next case opens a new one with no
        // stars set.
        App::UI()->CloseTop();
        Frames(20);
    }
    // Changing the stars on the advice panel swaps the title in place.
    RateView* view = Open();
    // The first tap brings up the advice panel with the sorry title, and the second goes to that
    // panel's own row. Only the title may change, because four stars still belong to the advice
    // panel.
    TapStar(view->_ratingStars1.Get(), 2);
    TapStar(view->_ratingStars2.Get(), 4);
    EXPECT_TRUE(view->trans_thank_title->gameObject()->activeSelf());
    EXPECT_FALSE(view->trans_sorry_title->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(view->cg_panel_advice.Get()));
}

TEST_F(RateViewTest, TypedAdviceReachesTheMailOnlyPercentEncoded) {
    LogCapture log;
    RateView* view = Open();
    TapStar(view->_ratingStars1.Get(), 2);
    // Text that would add recipients or fields to a raw mail address.
    const std::string advice = "too hard & slow?cc=evil@example.org&bcc=x\nsecond line";
    view->_adviceInputField->SetText(advice);
    view->btn_submit->Press();
    Frames(1);
    EXPECT_TRUE(Shown(view->cg_panel_thanks.Get()));
    EXPECT_TRUE(log.Contains("[Olvo] LogEvent: rate_clk {\"item_name\":\"2\"}"));
    auto urls = UrlOpener::History();
    ASSERT_EQ(urls.size(), 1u);
    const std::string& url = urls[0];
    EXPECT_EQ(url.rfind("mailto:", 0), 0u) << url;
    EXPECT_TRUE(UrlOpener::IsAllowed(url));
    // One "?" and exactly the two fields of the mail; the typed text is inside the body, escaped.
    EXPECT_EQ(std::count(url.begin(), url.end(), '?'), 1) << url;
    // The advice itself holds one "?" and two "&". Pasted in raw, it would bring the address to
    // two "?" and three "&".
    EXPECT_EQ(std::count(url.begin(), url.end(), '&'), 1) << url;
    // Also covers "bcc=", which ends in the same letters. In the escaped text the equals sign is
    // %3D, so neither form can appear.
    EXPECT_EQ(url.find("cc="), std::string::npos) << url;
    // The leading "&body=" ties the match to the body field, and the escaped text has to be there
    // in full: spaces as %20 and the line break as %0A.
    EXPECT_NE(url.find("&body=too%20hard%20%26%20slow%3Fcc%3Devil%40example.org%26bcc%3Dx%0Asecond%20line"),
              std::string::npos)
        << url;
    EXPECT_NE(url.find("rate-2"), std::string::npos) << "the subject names the stars";
    view->btn_ok->Press();
    EXPECT_EQ(playNext, 1);
}

// With no text typed, submit still goes on to the thank-you panel, but it opens no address.
TEST_F(RateViewTest, AnEmptyAdviceSendsNoMail) {
    RateView* view = Open();
    TapStar(view->_ratingStars1.Get(), 3);
    view->btn_submit->Press();
    EXPECT_TRUE(UrlOpener::History().empty());
    EXPECT_TRUE(Shown(view->cg_panel_thanks.Get()));
    EXPECT_FALSE(Shown(view->cg_panel_advice.Get()));
}

TEST_F(RateViewTest, ASecondTapDuringTheCloseAnswersNothingMore) {
    RateView* view = Open();
    Ref<RateView> ref(view);
    TapStar(view->_ratingStars1.Get(), 5);
    view->btn_ok->Press();
    int64_t stamp = RateData::Instance().rate_timestamp;
    // Moves the clock so that a second answer would store a different time. Without this, the
    // comparison with the first stamp would pass even if the answer had been stored twice.
    now += 10;
    // The popup is still shrinking: its buttons are on screen for another few frames.
    Frames(2);
    // The presses below need a live view, so the test first makes sure that two frames have not
    // been enough to destroy it.
    ASSERT_TRUE(ref);
    view->btn_ok->Press();
    view->btn_thank_close->Press();
    App::UI()->CloseTop();
    EXPECT_EQ(playNext, 1);
    EXPECT_EQ(RateData::Instance().rate_timestamp, stamp);
    // Long enough for the 3 s delay to pass, so a second request started by the later presses
    // would show up in the count.
    Seconds(3.5f);
    EXPECT_EQ(Ratings(), 1);
}

TEST_F(RateViewTest, StarsLightUpToTheTappedOneAndATapOnALitStarKeepsIt) {
    GameObject* go =
        TemplateLoader::Instantiate("Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/RatingStars.prefab");
    ASSERT_NE(go, nullptr);
    UIRatingStars* row = go->GetComponent<UIRatingStars>();
    ASSERT_NE(row, nullptr);
    TapStar(row, 4);
    EXPECT_EQ(Lit(row), (std::vector<int>{1, 2, 3, 4}));
    // A tap on a lower star also has to put out the ones above it: from four lit stars, 3 and 4 go
    // dark.
    TapStar(row, 2);
    EXPECT_EQ(Lit(row), (std::vector<int>{1, 2}));
    TapStar(row, 2);
    EXPECT_EQ(Lit(row), (std::vector<int>{1, 2})) << "the lit star flips off, then the row lights it again";
    EXPECT_EQ(row->Value(), 2);

    std::vector<int> heard;
    // Set only after the first taps, so the list starts empty and holds just the reports from here
    // on.
    row->OnValueChanged = [&](int v) { heard.push_back(v); };
    row->SetValue(2);
    EXPECT_EQ(heard, std::vector<int>{2}) << "an unchanged value is reported too";
    row->SetEnabled(false);
    row->SetValue(5);
    EXPECT_EQ(row->Value(), 2) << "a switched-off row ignores values";
    EXPECT_EQ(Lit(row), (std::vector<int>{1, 2}));
    // The ignored value must not be reported either: the handler has still been called only once.
    EXPECT_EQ(heard.size(), 1u);
    row->SetEnabled(true);
    TapStar(row, 5);
    EXPECT_EQ(heard, (std::vector<int>{2, 5}));
}

TEST_F(RateViewTest, InARightToLeftLanguageBothRowsRunFromTheRight) {
    for (auto [language, rtl] :
         {std::pair{ILLanguage::Arabic, true}, std::pair{ILLanguage::English, false}}) {
        SCOPED_TRACE(ILUtil::LanguageName(language));
        // The language is changed before the popup opens, so the rows are built for it. English
        // comes second and shows that the direction also goes back.
        ILUtil::ChangeLanguage(language);
        RateView* view = Open();
        for (UIRatingStars* row : {view->_ratingStars1.Get(), view->_ratingStars2.Get()}) {
            EXPECT_EQ(row->IsRTL(), rtl);
            // Star positions come from the layout, so it is rebuilt at once; otherwise the x
            // values could be older than the change of direction.
            LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<RectTransform*>(row->transform()));
            // Takes an index from 0, so x(0) is star 1 and x(4) is star 5.
            auto x = [&](int i) {
                return static_cast<RectTransform*>(row->Stars()[i]->transform())->anchoredPosition().x;
            };
            if (rtl)
                EXPECT_GT(x(0), x(4)) << "star 1 sits at the right";
            else
                EXPECT_LT(x(0), x(4));
        }
        App::UI()->CloseTop();
        Frames(20);
    }
}

} // namespace
