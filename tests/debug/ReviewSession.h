// The whole game with the review server beside it: tools/review/review_server.py on a loopback port
// over a folder of level entries the test writes, the build's CDN tree on another, and the review
// address pointed at the first. The list opens as the debug panel's button opens it.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "debug/AcceptanceLevelEndView.h"
#include "debug/AcceptanceLevelItem.h"
#include "debug/AcceptanceListView.h"
#include "debug/FirebaseServerHelper.h"
#include "e2e/support/GameSession.h"
#include "engine/web/TestHttpServer.h"
#include "engine/web/WebRequest.h"
#include "game/data/TipView.h"
#include "game/level/prompts/LoadingView.h"

class ReviewSession : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        if (HasFatalFailure()) return;
        levels = std::filesystem::path(dataDir) / "review_levels";
        std::filesystem::create_directories(levels);
        review = std::make_unique<vt_test::TestHttpServer>(vt_test::TestHttpServer::Script{
            {std::string(VT_SOURCE_DIR) + "/tools/review/review_server.py", "--levels", levels.string(),
             "--port", "0", "--test-controls", "--stdin-stops"}});
        ASSERT_TRUE(review->ok()) << "the review server starts";
        ASSERT_TRUE(cdn.ok());
        engine::AppConfig::Set("review.origin", review->Url(""));
        engine::AppConfig::Set("cdn.origin", cdn.Url(""));
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log)
                if (line.find("Firebase") != std::string::npos || line.find("rror") != std::string::npos ||
                    line.find("Template") != std::string::npos)
                    std::printf("log: %s\n", line.c_str());
        GameSession::TearDown();
        FirebaseServerHelper::DestroyInstance();
        review.reset();
    }

    // One level entry on the server.
    void Entry(const std::string& id, int treasures, float types, const std::string& android,
               const std::string& ios = "待验收", const std::string& generation = "1") {
        nlohmann::json e = {{"id", id},
                            {"a_g", generation},
                            {"i_g", generation},
                            {"treasure_num", treasures},
                            {"camera_size", 9},
                            {"treasure_type_num", types},
                            {"android_state", android},
                            {"ios_state", ios},
                            {"size", "1 MB"}};
        std::ofstream(levels / (id + ".json")) << e.dump();
    }
    // A returning player on the home screen.
    void LaunchToHome() {
        StoreProgress({.level = 1, .tutorialDone = true});
        Launch();
        ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 400));
    }
    static AcceptanceListView* List() { return View<AcceptanceListView>(); }
    static AcceptanceLevelEndView* EndPopup() { return View<AcceptanceLevelEndView>(); }
    // The loading popup is open (from the frame of its open on).
    static bool LoadingShown() {
        LoadingView* v = App::UI() ? App::UI()->GetUI<LoadingView>() : nullptr;
        return v && !v->IsDestroyPending();
    }
    // The toast shown now, a few frames given to one just opened.
    static std::string Toast() {
        Frames(3);
        TipView* tip = View<TipView>();
        return tip && tip->IsActive() ? tip->CurrentText() : "";
    }
    // The list as the panel's button opens it, waited for until the server's answer was taken.
    void OpenList() {
        FirebaseServerHelper::Instance().InitLevelList();
        ASSERT_TRUE(StepUntilServed([] { return List() != nullptr && !LoadingShown(); })) << "the list opens";
    }
    // The cells shown, top first.
    static std::vector<AcceptanceLevelItem*> Cells() {
        std::vector<AcceptanceLevelItem*> out(List() ? List()->GetNumberOfCells() : 0, nullptr);
        engine::LoopListView* list = List() ? List()->_scroller.Get() : nullptr;
        for (size_t i = 0; list && i < out.size(); ++i)
            if (auto* item = list->GetShownItemByItemIndex(static_cast<int>(i)))
                out[i] = item->gameObject()->GetComponent<AcceptanceLevelItem>();
        return out;
    }
    // The next review requests fail in the given way ("status", "err_code", "junk", "payload").
    void Fault(const std::string& kind, int times = 1) {
        bool done = false;
        engine::WebRequest::Get(review->Url("/__fault?kind=" + kind + "&times=" + std::to_string(times)))
            ->Send([&](engine::WebRequest&) { done = true; });
        ASSERT_TRUE(StepUntilServed([&] { return done; }));
    }
    // The review requests the server has seen.
    nlohmann::json Requests() {
        std::string text;
        bool done = false;
        engine::WebRequest::Get(review->Url("/__stats"))->Send([&](engine::WebRequest& r) {
            text = r.text();
            done = true;
        });
        EXPECT_TRUE(StepUntilServed([&] { return done; }));
        auto j = nlohmann::json::parse(text, nullptr, false);
        return j.is_object() ? j["requests"] : nlohmann::json::array();
    }

    std::filesystem::path levels;
    std::unique_ptr<vt_test::TestHttpServer> review;
    vt_test::TestHttpServer cdn{std::string(VT_BINARY_DIR) + "/cdn"};
};
