/*
 * Runs web requests against a real server process on the loopback interface and checks how each
 * one ends: its result, its body or file, and how often its completion is called. Nothing finishes
 * by itself: a test sends a request and then keeps polling the web client, or runs engine frames,
 * until the completion has been called or the wait runs out. The client, the engine and the
 * configuration are shared by the whole process, so tests that set up the engine or change the
 * configuration reset them afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/async/CancellationTokenSource.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/platform/AtomicFile.h"
#include "engine/web/TestHttpServer.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A file that cannot be opened reads as an empty string, so tests that care about the difference
// check existence separately. Binary mode keeps the bytes unchanged.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Gives each test its own server and folder. The server publishes only the files subfolder, while
// downloads are saved beside it in root, so a saved file never appears among the served ones.
struct WebTest : ::testing::Test {
    fs::path root;
    std::unique_ptr<vt_test::TestHttpServer> server;
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vt_web_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run with the same process id and test name may have left.
        fs::remove_all(root);
        fs::create_directories(root / "files");
        std::ofstream(root / "files/hello.txt") << "hello loopback";
        server = std::make_unique<vt_test::TestHttpServer>((root / "files").string());
        ASSERT_TRUE(server->ok());
    }
    void TearDown() override { AppConfig::Clear(); }

    // True once the server holds a request for `path` (it may still be answering it).
    bool ServerGot(const std::string& path) {
        // The question goes through the same client as the transfer under test, so waiting for the
        // answer also moves that transfer forward.
        auto probe = WebRequest::Get(server->Url("/__stats"));
        bool done = false;
        probe->Send([&](WebRequest&) { done = true; });
        if (!vt_test::PollUntil([&] { return done; })) return false;
        // Parsing with exceptions turned off yields a discarded value on bad input, which the
        // object test below turns into false.
        auto stats = nlohmann::json::parse(probe->text(), nullptr, false);
        if (!stats.is_object()) return false;
        for (auto& p : stats["requests"])
            if (p == path) return true;
        return false;
    }

    // Sends and waits; returns the finished request.
    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> r, int* completions = nullptr) {
        // The counter is shared with the callback so that it still exists if the completion
        // arrives after a timed-out wait has returned.
        auto calls = std::make_shared<int>(0);
        r->Send([calls](WebRequest&) { ++*calls; });
        EXPECT_TRUE(vt_test::PollUntil([&] { return *calls > 0; }));
        vt_test::PollPasses(); // the completion runs once
        if (completions) *completions = *calls;
        return r;
    }
};

} // namespace

TEST_F(WebTest, GetAndPostCarryHeadersAndBodies) {
    int calls = 0;
    auto r = Run(WebRequest::Get(server->Url("/hello.txt")), &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r->result(), WebResult::Success);
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hello loopback");
    EXPECT_FLOAT_EQ(r->downloadProgress(), 1.f);

    auto p = WebRequest::Post(server->Url("/__echo"), "a=1&b=two");
    ASSERT_TRUE(p->SetRequestHeader("X-Probe", "yes"));
    // A line break in a value would let it add a header of its own, and a header name may not hold
    // a space. Both calls are refused without spoiling the request, which is then sent with
    // X-Probe alone.
    EXPECT_FALSE(p->SetRequestHeader("X-Evil", "v\r\nInjected: 1"));
    EXPECT_FALSE(p->SetRequestHeader("Bad Name", "v"));
    Run(p);
    ASSERT_EQ(p->result(), WebResult::Success);
    auto echo = nlohmann::json::parse(p->text());
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["body"], "a=1&b=two");
    EXPECT_EQ(echo["headers"]["X-Probe"], "yes");
    // The test sets no content type, so this one comes from Post itself.
    EXPECT_EQ(echo["headers"]["Content-Type"], "application/x-www-form-urlencoded");
    EXPECT_FALSE(echo["headers"].contains("Injected"));
    EXPECT_EQ(p->GetResponseHeader("content-type"), "application/json");
}

// An HTTP error status is a ProtocolError and keeps its response code; a cut or reset transfer, a
// port with no listener and a scheme other than HTTP are ConnectionErrors. Only the slow case sets
// a time limit; the others must fail for their own reason.
TEST_F(WebTest, FailuresAreReportedByKind) {
    struct Case {
        std::string url;
        int timeout;
        WebResult expected;
    } cases[] = {
        {server->Url("/missing.txt"), 0, WebResult::ProtocolError},
        {server->Url("/__status/500"), 0, WebResult::ProtocolError},
        {server->Url("/__slow/3000"), 1, WebResult::Timeout},
        {server->Url("/__short"), 0, WebResult::ConnectionError},
        {server->Url("/__reset"), 0, WebResult::ConnectionError},
        {"http://127.0.0.1:1/nothing-listens", 0, WebResult::ConnectionError},
        {"file:///etc/passwd", 0, WebResult::ConnectionError},
        {"ftp://127.0.0.1/x", 0, WebResult::ConnectionError},
    };
    for (auto& c : cases) {
        auto r = WebRequest::Get(c.url);
        r->SetTimeout(c.timeout);
        int calls = 0;
        Run(r, &calls);
        // Failure must complete exactly once too, even for a URL that is turned down without any
        // transfer.
        EXPECT_EQ(calls, 1) << c.url;
        EXPECT_EQ(r->result(), c.expected) << c.url << ": " << r->error();
        EXPECT_FALSE(r->error().empty()) << c.url;
    }
    auto notFound = Run(WebRequest::Get(server->Url("/missing.txt")));
    EXPECT_EQ(notFound->responseCode(), 404);
}

TEST_F(WebTest, AbortEndsARunningTransferOnce) {
    auto r = WebRequest::Get(server->Url("/__slow/30000"));
    int calls = 0;
    WebResult seen = WebResult::InProgress;
    // The result is read inside the callback to show that it is already final when the completion
    // runs.
    r->Send([&](WebRequest& req) {
        ++calls;
        seen = req.result();
    });
    // Without this wait the abort could hit a request that has not reached the server, and the
    // test would not cover a running transfer.
    ASSERT_TRUE(vt_test::PollUntil([&] { return ServerGot("/__slow/30000"); })) << "the transfer is running";
    ASSERT_EQ(calls, 0);
    r->Abort();
    ASSERT_TRUE(vt_test::PollUntil([&] { return calls > 0; }));
    // Aborting a finished request must change nothing: the count stays at 1 after further polling.
    r->Abort();
    vt_test::PollPasses();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, WebResult::Aborted);
    EXPECT_EQ(WebClient::Instance().ActiveCount(), 0u);
}

TEST_F(WebTest, ProgressRisesToOneWhileDripping) {
    auto r = WebRequest::Get(server->Url("/__drip/64000/300"));
    std::vector<float> seen;
    r->SetProgressCallback([&](float p) { seen.push_back(p); });
    Run(r);
    ASSERT_EQ(r->result(), WebResult::Success);
    // At least two reports are needed to show progress on the way and not just the final 1. The
    // order check accepts repeated values but no step back.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 1.f);
    EXPECT_EQ(r->downloadedBytes(), 64000u);
}

TEST_F(WebTest, DownloadToFileReplacesOnlyOnACompleteTransfer) {
    fs::path save = root / "save.bin";
    std::ofstream(save) << "earlier good copy";
    for (const char* bad : {"/__short", "/__reset", "/missing.txt"}) {
        auto r = WebRequest::Get(server->Url(bad));
        r->SetDownloadFile(save.string());
        Run(r);
        EXPECT_NE(r->result(), WebResult::Success) << bad;
        // The body goes to a temporary file first, so a failed transfer leaves the earlier copy
        // untouched and, without resuming, no temporary file either.
        EXPECT_EQ(ReadFile(save), "earlier good copy") << bad;
        EXPECT_FALSE(fs::exists(WebRequest::TempPathFor(save.string()))) << bad;
    }
    auto r = WebRequest::Get(server->Url("/hello.txt"));
    r->SetDownloadFile(save.string());
    Run(r);
    EXPECT_EQ(r->result(), WebResult::Success);
    EXPECT_EQ(ReadFile(save), "hello loopback");
    // A body written to a file is not also held in memory.
    EXPECT_TRUE(r->data().empty());
    EXPECT_FALSE(fs::exists(WebRequest::TempPathFor(save.string())));

    // The server's answer is fine here; the file cannot be created, which is reported as a
    // processing error and not a connection error.
    auto noFolder = WebRequest::Get(server->Url("/hello.txt"));
    noFolder->SetDownloadFile((root / "no/such/folder/x.bin").string());
    int calls = 0;
    Run(noFolder, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(noFolder->result(), WebResult::DataProcessingError);
}

TEST(WebHttps, CertificateAndHostNameAreChecked) {
    fs::path dir = fs::temp_directory_path() / ("vt_web_tls_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The certificate files must exist before the server starts, because their paths are passed on
    // its command line.
    vt_test::TestCertificates certs(dir / "ca");
    ASSERT_TRUE(certs.ok) << "openssl could not make the test certificates";
    fs::create_directories(dir / "files");
    std::ofstream(dir / "files/hello.txt") << "over tls";
    vt_test::TestHttpServer server((dir / "files").string(), certs.certFile, certs.keyFile);
    ASSERT_TRUE(server.ok());

    auto run = [](const std::string& url) {
        auto r = WebRequest::Get(url);
        bool done = false;
        r->Send([&](WebRequest&) { done = true; });
        EXPECT_TRUE(vt_test::PollUntil([&] { return done; }));
        return r;
    };
    // Unknown authority: the system store does not know the test CA.
    auto unknown = run(server.Url("/hello.txt", "https", "localhost"));
    EXPECT_EQ(unknown->result(), WebResult::ConnectionError) << unknown->error();

    // From here on the test CA is trusted, so the last request can fail only over the host name.
    AppConfig::Set("web.caFile", certs.caFile);
    auto good = run(server.Url("/hello.txt", "https", "localhost"));
    EXPECT_EQ(good->result(), WebResult::Success) << good->error();
    EXPECT_EQ(good->text(), "over tls");
    // The certificate names "localhost" only.
    auto wrongHost = run(server.Url("/hello.txt", "https", "127.0.0.1"));
    EXPECT_EQ(wrongHost->result(), WebResult::ConnectionError) << wrongHost->error();
    // This test has no fixture to clear the setting, and a CA file left configured would reach
    // later tests.
    AppConfig::Clear();
}

TEST_F(WebTest, CompletesInTheEngineCompletionPhase) {
    Engine& e = Engine::Instance();
    e.Reset();
    EngineOptions o;
    e.Init(o);
    auto r = WebRequest::Get(server->Url("/hello.txt"));
    bool inPhase = false;
    r->Send([&](WebRequest&) { inPhase = e.IsInFramePhase(FramePhase::Completions); });
    // Whole frames are run instead of polling the client directly, because a completion called
    // from a bare poll would lie outside every frame phase.
    ASSERT_TRUE(vt_test::StepUntilInTime([&] { e.RunFrame(); }, [&] { return r->isDone(); }));
    e.RunFrame();
    EXPECT_EQ(r->result(), WebResult::Success);
    EXPECT_TRUE(inPhase);
    e.Reset();
}

namespace {
// The URLs and the token are taken by value because the coroutine uses them after it has
// suspended, when the caller's temporaries are gone. The pointers refer to the caller's variables,
// which must outlive the task.
Task<void> FetchTwice(std::string okUrl, std::string slowUrl, CancellationToken token, std::string* text,
                      std::shared_ptr<WebRequest>* slowOut, bool* canceled) {
    auto first = WebRequest::SendAsync(WebRequest::Get(okUrl));
    auto ok = co_await first;
    *text = ok->text();
    auto slow = WebRequest::Get(slowUrl);
    *slowOut = slow;
    // Cancelling the token makes the second await throw. The request was handed out beforehand, so
    // the caller can still inspect it afterwards.
    try {
        auto second = WebRequest::SendAsync(slow, token);
        co_await second;
    } catch (const OperationCanceledException&) {
        *canceled = true;
    }
}
} // namespace

TEST_F(WebTest, AwaitableRequestsResumeOnTheLoopAndCancelAborts) {
    Engine& e = Engine::Instance();
    e.Reset();
    e.Init(EngineOptions{});
    CancellationTokenSource cts;
    std::string text;
    std::shared_ptr<WebRequest> slow;
    bool canceled = false;
    auto t = FetchTwice(server->Url("/hello.txt"), server->Url("/__slow/5000"), cts.Token(), &text, &slow,
                        &canceled);
    // Once the text is set, the coroutine has run on to its second await without pausing, so the
    // cancel below strikes the slow request.
    vt_test::StepUntilInTime([&] { e.RunFrame(); }, [&] { return !text.empty(); });
    EXPECT_EQ(text, "hello loopback");
    cts.Cancel();
    ASSERT_TRUE(vt_test::StepUntilInTime([&] { e.RunFrame(); }, [&] { return t.IsCompleted(); }));
    EXPECT_TRUE(canceled);
    // The task may end before the transfer behind it does; these frames let the abort finish
    // before its result is checked.
    for (int i = 0; i < 5; ++i)
        e.RunFrame();
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->result(), WebResult::Aborted);
    e.Reset();
}

// A resumed download continues the part an earlier try left with a range request; a part that cannot
// be continued is kept for the caller to judge, and a finished file that fails its check never takes
// the final name and is not kept to resume from.
TEST_F(WebTest, AResumedDownloadContinuesItsPartAndTheCheckGuardsTheFinalName) {
    std::string whole;
    // The repeating alphabet exposes a wrong join: byte 1200 must be 'e', since 1200 % 26 is 4,
    // while a body sent again from the start would put an 'a' there.
    for (int i = 0; i < 5000; ++i)
        whole += static_cast<char>('a' + i % 26);
    std::ofstream(root / "files/big.bin", std::ios::binary) << whole;
    const fs::path save = root / "big.bin", part = WebRequest::TempPathFor((root / "big.bin").string());
    // One earlier part and the outcome expected from it. A part of 5000 bytes asks for a range
    // starting past the last byte, 4999, so the request fails, nothing is saved and the part
    // stays.
    struct Case {
        const char* name;
        std::string part; // left by an earlier try
        bool refuse;      // the check says no
        WebResult result;
        bool saved, partKept;
        uint64_t resumedFrom;
    } cases[] = {
        {"continues at byte 1200", whole.substr(0, 1200), false, WebResult::Success, true, false, 1200},
        {"no part: the whole file", "", false, WebResult::Success, true, false, 0},
        {"a part as long as the file", whole, false, WebResult::ProtocolError, false, true, 5000},
        {"refused by the check", whole.substr(0, 100), true, WebResult::DataProcessingError, false, false,
         100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed so that each case starts from its own part only, not from the
        // previous case's result.
        fs::remove(save);
        fs::remove(part);
        if (!c.part.empty()) std::ofstream(part, std::ios::binary) << c.part;
        auto r = WebRequest::Get(server->Url("/big.bin"));
        r->SetDownloadFile(save.string());
        r->SetResumeDownload(true);
        std::string checked;
        // Returning a message refuses the file; it is called with the temporary path, before the
        // final name is taken.
        r->SetDownloadCheck([&](const std::string& temp) {
            checked = ReadFile(temp);
            return c.refuse ? std::string("wrong hash") : std::string();
        });
        Run(r);
        EXPECT_EQ(r->result(), c.result) << r->error();
        EXPECT_EQ(r->resumedFrom(), c.resumedFrom);
        EXPECT_EQ(fs::exists(save), c.saved);
        if (c.saved) {
            EXPECT_EQ(ReadFile(save), whole);
        }
        // The failed range request has no finished file to check. In the refused case the check
        // must see all 5000 bytes, the 100 already there and the 4900 fetched.
        if (c.result != WebResult::ProtocolError) {
            EXPECT_EQ(checked, whole) << "the check sees the whole file";
        }
        EXPECT_EQ(fs::exists(part), c.partKept);
    }
}
