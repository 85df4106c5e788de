/*
 * Runs download tasks through the static DownloadUtil queue against a test HTTP server, stepping
 * engine frames until the callbacks have arrived. A Recorder turns each callback into a string, so
 * comparing one vector checks order, outcome and that no handler ran twice; the files in the
 * bundle folder are then compared with what was served. Tests queue their tasks before they step
 * frames, because the queue order and the merging of equal IDs are decided in AddTask. The path
 * test at the end uses no fixture or server and sets up the engine itself.
 */
#include <nlohmann/json.hpp>

#include "delivery/AssetBundleMgr.h"
#include "delivery/DeliveryFixture.h"
#include "delivery/DownloadUtil.h"
#include "delivery/PathUtil.h"
#include "engine/web/WebRequest.h"

namespace {

// Callbacks are registered as this object's address plus a method, so the recorder has to outlive
// the tasks that hold them. That pair is also what marks a handler as already held when it is
// added twice.
struct Recorder {
    std::vector<std::string> events;
    // A record still found under its ID adds a second event, so the exact event lists below also
    // fail if callbacks run before the queue has let go of the record.
    void OnSuccess(DownloadTask& t) {
        events.push_back("success:" + t.ID());
        // The queue's completion step already ran: the record is out and the next one started.
        if (DownloadUtil::GetTask(t.ID())) events.push_back("still-queued:" + t.ID());
    }
    void OnFail(DownloadTask& t) { events.push_back("fail:" + t.ID()); }
    // A separate method on the same object counts as a different handler from OnSuccess, which
    // lets the merge test tell the two records' callbacks apart.
    void OnSuccessToo(DownloadTask& t) { events.push_back("success2:" + t.ID()); }
};

DownloadTaskPtr Make(const vt_test::TestHttpServer& s, const std::string& path, const std::string& id,
                     std::optional<int> timeout = std::nullopt) {
    return std::make_shared<DownloadTask>(s.Url(path), TaskModule::MainLevelBundle, id, Suffix::Bundle,
                                          timeout);
}

} // namespace

struct DownloadQueueTest : DeliveryFixture {
    Recorder rec;
    // Finishing a task empties its handler lists, so a record that is queued again has to be
    // watched again.
    void Watch(const DownloadTaskPtr& t) {
        t->AddSuccessCallback({&rec, &Recorder::OnSuccess});
        t->AddFailCallback({&rec, &Recorder::OnFail});
    }
    std::filesystem::path BundleDir() const { return data / "Download" / "MainLevelBundle"; }
};

TEST_F(DownloadQueueTest, RunsOneAtATimeInOrderAndLandsTheServedBytes) {
    StartServer();
    WriteText(served / "level-assets/Android/l03.bundle", std::string(200000, 'a'));
    WriteText(served / "level-assets/Android/l05.bundle", "five");
    auto a = Make(*server, "/level-assets/Android/l03.bundle", "l03");
    // Nothing is written under this name, so the middle record fails and shows that the queue goes
    // on to the third.
    auto b = Make(*server, "/level-assets/Android/missing.bundle", "l04");
    auto c = Make(*server, "/level-assets/Android/l05.bundle", "l05");
    for (auto& t : {a, b, c})
        Watch(t);
    for (auto& t : {a, b, c})
        DownloadUtil::AddTask(t);
    // No frame has been stepped yet: on an idle queue AddTask itself starts the transfer, and
    // later records wait.
    EXPECT_EQ(a->State(), TaskState::Downloading);
    EXPECT_EQ(b->State(), TaskState::Wait);
    ASSERT_TRUE(StepUntil([&] { return rec.events.size() >= 3; }));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"success:l03", "fail:l04", "success:l05"}));
    EXPECT_EQ(a->SavePath(), (BundleDir() / "l03.bundle").string());
    EXPECT_EQ(ReadText(BundleDir() / "l03.bundle"), std::string(200000, 'a'));
    EXPECT_EQ(ReadText(BundleDir() / "l05.bundle"), "five");
    // The exact listing also shows that the failed l04 left nothing behind, under its own name or
    // a temporary one.
    EXPECT_EQ(List(BundleDir()), (std::vector<std::string>{"l03.bundle", "l05.bundle"}));
    EXPECT_EQ(DownloadUtil::QueueCount(), 0u);
    EXPECT_FALSE(DownloadUtil::IsDownloading());
    for (auto& t : {a, b, c}) {
        // Complete means finished, not successful: the failed record ends in it too, and only the
        // callback that ran tells the two apart.
        EXPECT_EQ(t->State(), TaskState::Complete);
        EXPECT_EQ(t->SuccessHandlerCount() + t->FailHandlerCount(), 0u);
    }

    // The probe is sent once the queue has drained, so it cannot overlap a download and raise the
    // maximum above 1.
    auto probe = engine::WebRequest::Get(server->Url("/__stats"));
    bool done = false;
    probe->Send([&](engine::WebRequest&) { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(nlohmann::json::parse(probe->text())["max_concurrent"], 1);

    // Idle queue: the next record starts at once, and a finished record can be queued again.
    DownloadUtil::AddTask(a);
    EXPECT_EQ(a->State(), TaskState::Downloading);
    // Adding handlers after AddTask is early enough here, since no frame is stepped in between.
    Watch(a);
    ASSERT_TRUE(StepUntil([&] { return rec.events.size() >= 4; }));
    EXPECT_EQ(rec.events.back(), "success:l03");
}

TEST_F(DownloadQueueTest, SameIdSharesOneDownloadAndEveryHandlerRunsOnce) {
    StartServer();
    WriteText(served / "x.bundle", "x");
    // Keeps the queue busy so that `first` is still waiting while the other record is merged into
    // it. It is not watched and adds no events.
    auto slow = Make(*server, "/__slow/200", "slow");
    DownloadUtil::AddTask(slow);
    auto first = Make(*server, "/x.bundle", "l06");
    auto second = Make(*server, "/x.bundle", "l06");
    Watch(first);
    second->AddSuccessCallback({&rec, &Recorder::OnSuccessToo});
    DownloadUtil::AddTask(first);
    DownloadUtil::AddTask(second);                           // merged into `first`
    first->AddSuccessCallback({&rec, &Recorder::OnSuccess}); // already held: moved to the end, not doubled
    DownloadUtil::AddTask(first);                            // the very record again: nothing changes
    EXPECT_EQ(DownloadUtil::QueueCount(), 2u);
    // The merged record never enters the queue itself; its handler runs through `first`.
    EXPECT_EQ(second->State(), TaskState::None);
    // The lookup goes by ID and returns the queued record, so the URL "u" is not taken up.
    EXPECT_EQ(DownloadUtil::GetOrCreateDownloadTask("l06", TaskModule::MainLevelBundle, Suffix::Bundle, "u"),
              first);
    ASSERT_TRUE(StepUntil([&] { return rec.events.size() >= 2; }));
    // Further frames give a handler that runs twice the chance to show up before the lists are
    // compared.
    Steps(5);
    // The handlers of `first` go from OnSuccess, to OnSuccess and OnSuccessToo after the merge, to
    // OnSuccessToo and OnSuccess after the repeated add.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"success2:l06", "success:l06"}));
}

TEST_F(DownloadQueueTest, AddFirstJumpsTheWaitingButNotTheRunningAndRemoveSparesTheRunning) {
    StartServer();
    for (const char* n : {"b", "c", "d", "e"})
        WriteText(served / (std::string(n) + ".bundle"), n);
    auto a = Make(*server, "/__slow/300", "a");
    auto b = Make(*server, "/b.bundle", "b");
    auto c = Make(*server, "/c.bundle", "c");
    auto d = Make(*server, "/d.bundle", "d");
    auto e = Make(*server, "/e.bundle", "e");
    for (auto& t : {a, b, c, d, e})
        Watch(t);
    DownloadUtil::AddTask(a);
    DownloadUtil::AddTask(b);
    DownloadUtil::AddTask(c);
    DownloadUtil::AddTask(e);
    // With a running, the waiting order goes from b, c, e to d, b, c, e; removing c below leaves
    // d, b, e.
    DownloadUtil::AddTask(d, true);
    DownloadUtil::RemoveTask(a);   // downloading: stays
    DownloadUtil::RemoveTask("c"); // waiting: goes, its handlers never run
    EXPECT_EQ(DownloadUtil::QueueCount(), 4u);
    ASSERT_TRUE(StepUntil([&] { return rec.events.size() >= 4; }));
    Steps(5);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"success:a", "success:d", "success:b", "success:e"}));
}

TEST_F(DownloadQueueTest, FailuresLeaveNoPartialFileAndKeepAnEarlierGoodCopy) {
    StartServer();
    const auto save = BundleDir() / "l07.bundle";
    // The old copy sits at the very path the task saves to, so a failure that truncates or deletes
    // the target first would show.
    WriteText(save, "earlier good copy");
    struct Case {
        const char* path;
        std::optional<int> timeout;
    } cases[] = {{"/missing.bundle", {}},
                 {"/__short", {}},
                 {"/__reset", {}},
                 {"/__slow/4000", 1},
                 {"/__status/503", {}}};
    // All cases use one ID and one target, so each also proves that the failure before it left the
    // queue able to start the same record again.
    for (auto& c : cases) {
        rec.events.clear();
        auto t = Make(*server, c.path, "l07", c.timeout);
        Watch(t);
        DownloadUtil::AddTask(t);
        ASSERT_TRUE(StepUntil([&] { return !rec.events.empty(); })) << c.path;
        Steps(3);
        EXPECT_EQ(rec.events, std::vector<std::string>{"fail:l07"}) << c.path;
        EXPECT_EQ(ReadText(save), "earlier good copy") << c.path;
        EXPECT_EQ(List(BundleDir()), std::vector<std::string>{"l07.bundle"}) << c.path;
        EXPECT_FALSE(DownloadUtil::IsDownloading());
    }
}

TEST_F(DownloadQueueTest, ARefusedBodyFailsTheRecordAndKeepsAnEarlierGoodCopy) {
    StartServer();
    const std::string good = ScrambledLevelBundle("l08");
    const auto save = BundleDir() / "l08.bundle";
    WriteText(save, good);
    std::string damaged = good;
    // Flips one bit and keeps the length, so a size comparison alone would not notice the damage.
    damaged.back() = static_cast<char>(damaged.back() ^ 1);
    // Each body is served as an ordinary file, so the transfer itself completes and the refusal
    // has to come from the body check.
    const std::pair<const char*, std::string> bodies[] = {
        {"html", "<html><body>Sign in to the hotel Wi-Fi</body></html>"},
        {"empty", ""},
        {"cut", good.substr(0, good.size() / 3)},
        {"damaged", damaged},
    };
    for (const auto& [name, body] : bodies) {
        rec.events.clear();
        WriteText(served / (std::string(name) + ".bundle"), body);
        auto t = Make(*server, "/" + std::string(name) + ".bundle", "l08");
        // Set before AddTask, which may start the transfer at once.
        t->SetBodyCheck(&AssetBundleMgr::CheckDownloadedBundle);
        Watch(t);
        DownloadUtil::AddTask(t);
        ASSERT_TRUE(StepUntil([&] { return !rec.events.empty(); })) << name;
        EXPECT_EQ(rec.events, std::vector<std::string>{"fail:l08"}) << name;
        EXPECT_EQ(ReadText(save), good) << name << ": the earlier copy stays";
        EXPECT_EQ(List(BundleDir()), std::vector<std::string>{"l08.bundle"}) << name;
    }
    // A later try that gets the bundle lands it.
    const std::string newer = ScrambledLevelBundle("l08-new");
    // Built from another name than the first copy, so the last comparison shows that the old file
    // was replaced.
    WriteText(served / "l08.bundle", newer);
    rec.events.clear();
    auto t = Make(*server, "/l08.bundle", "l08");
    t->SetBodyCheck(&AssetBundleMgr::CheckDownloadedBundle);
    Watch(t);
    DownloadUtil::AddTask(t);
    ASSERT_TRUE(StepUntil([&] { return !rec.events.empty(); }));
    EXPECT_EQ(rec.events, std::vector<std::string>{"success:l08"});
    EXPECT_EQ(ReadText(save), newer);
}

TEST_F(DownloadQueueTest, AFolderThatCannotBeMadeFailsTheRecordAndTheQueueMovesOn) {
    StartServer();
    WriteText(served / "ok.json", "{}");
    // A plain file occupies the folder's name, so creating the folder fails without any change of
    // permissions.
    WriteText(data / "Download" / "MainLevelBundle", "a file where the folder should be");
    auto blocked = Make(*server, "/ok.json", "l08");
    // Same URL, but another module and so another folder: only the blocked target separates this
    // record from the failing one.
    auto next = std::make_shared<DownloadTask>(server->Url("/ok.json"), TaskModule::LevelDB,
                                               "MainLevelDBJsonConfig", Suffix::Json);
    Watch(blocked);
    Watch(next);
    DownloadUtil::AddTask(blocked);
    DownloadUtil::AddTask(next);
    ASSERT_TRUE(StepUntil([&] { return rec.events.size() >= 2; }));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"fail:l08", "success:MainLevelDBJsonConfig"}));
    EXPECT_EQ(ReadText(data / "Download/LevelDB/MainLevelDBJsonConfig.json"), "{}");
}

TEST(PathUtil, DownloadPathsAndUnsafeIds) {
    engine::Engine::Instance().Reset();
    engine::EngineOptions o;
    // The process ID in the name keeps test processes running at the same time apart.
    o.dataDir =
        (std::filesystem::temp_directory_path() / ("vt_pathutil_" + std::to_string(::getpid()))).string();
    engine::Engine::Instance().Init(o);
    EXPECT_EQ(PathUtil::GetDownloadPath(TaskModule::MainLevelBundle, "l03_harbour_theme", Suffix::Bundle),
              o.dataDir + "/Download/MainLevelBundle/l03_harbour_theme.bundle");
    EXPECT_EQ(PathUtil::GetDownloadPath(TaskModule::LevelDB, "MainLevelDBJsonConfig", Suffix::Json),
              o.dataDir + "/Download/LevelDB/MainLevelDBJsonConfig.json");
    // An empty path is the refusal. An ID with a dot is refused too, as the suffix is appended
    // here: "l01.bundle" would otherwise end in ".bundle.bundle".
    for (const char* bad : {"", "../escape", "a/b", "l01.bundle", "..", "x y", "a\\b"})
        EXPECT_EQ(PathUtil::GetDownloadPath(TaskModule::MainLevelBundle, bad, Suffix::Bundle), "") << bad;
    DownloadTask t("http://127.0.0.1/x", TaskModule::MainLevelBundle, "l01_kitchen_normal", Suffix::Bundle);
    EXPECT_EQ(t.ToString(), "MainLevelBundle-l01_kitchen_normal");
    // Equality and hash go by ID alone: URL, module and suffix all differ here, yet the two count
    // as the same task.
    DownloadTask same("http://other", TaskModule::LevelDB, "l01_kitchen_normal", Suffix::Json);
    EXPECT_TRUE(t == same);
    EXPECT_EQ(std::hash<DownloadTask>()(t), std::hash<DownloadTask>()(same));
    engine::Engine::Instance().Reset();
}
