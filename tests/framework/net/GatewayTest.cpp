/*
 * Runs HttpKit, Gateway and LocalStorageRemote against a loopback server that answers with files
 * written by the tests. Reply stores the answer for a path, Run steps engine frames until a task
 * has finished, and ErrorOf turns a failed task into its error text. Game replies come in an
 * envelope of err_code, data and msg, where data is encrypted when the request succeeded. Gateway
 * holds the latest gateway reply and supplies the Authorization header, and LocalStorageRemote
 * uses its storage version to decide whether to download. Gateway and GameSettingData keep static
 * state, so TearDown resets both.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/web/TestHttpServer.h"
#include "framework/core/App.h"
#include "framework/core/BuiltinEventDefine.h"
#include "framework/core/EventKit.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/net/CryptoAES.h"
#include "framework/net/Gateway.h"
#include "framework/net/HttpKit.h"
#include "framework/net/LocalStorageRemote.h"
#include "framework/settings/GameSettingData.h"
#include "framework/support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using Json = nlohmann::ordered_json;

namespace {

// A host with the framework's own kits and the HTTP kit, a loopback server whose files are the
// server's replies, and the settings asset's host pointed at it.
class NetTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        saved = App::SaveKitRegistry();
        App::ClearKitRegistry();
        // Puts back just the HTTP factory from the saved registrations, so the other linked layers
        // take no part in these tests. The entry is copied, and saved stays complete for TearDown.
        App::InstallKit(AppKitSlot::Http, saved.factories[static_cast<size_t>(AppKitSlot::Http)]);
        // The directory comes from the base fixture, whose SetUp must have run before.
        root = fs::path(dataDir) / "www";
        fs::create_directories(root);
        server = std::make_unique<vt_test::TestHttpServer>(root.string());
        ASSERT_TRUE(server->ok());
        auto* go = engine::GameObject::Create("App");
        go->AddComponent<App>();
        ASSERT_NE(App::Http(), nullptr);
        GameSetting* setting = GameSettingData::Setting();
        ASSERT_NE(setting, nullptr);
        // Gateway and storage requests name a path only; this makes them go to the loopback
        // server.
        setting->hostUrl = server->Url("");
        // Both listeners count events in fixture members. They capture this, which outlives the
        // host because TearDown destroys the host first.
        App::Event()->AddEvent<>(BuiltinEventDefine::Gateway::TokenInvalid,
                                 EventDelegate<>([this] { ++tokenInvalid; }));
        App::Event()->AddEvent<>(BuiltinEventDefine::Storage::UpdateComplete,
                                 EventDelegate<>([this] { ++updated; }));
    }
    // The registrations come back only after the base TearDown has destroyed the host that was
    // built from the reduced set.
    void TearDown() override {
        Gateway::Reset();
        server.reset();
        EngineFixture::TearDown();
        GameSettingData::Reset();
        App::RestoreKitRegistry(std::move(saved));
    }

    // Writes the reply the server gives for `path` (GET and POST alike).
    void Reply(const std::string& path, const Json& reply) {
        // Without its leading slash the path stays below the server's root. Joining an absolute
        // path would replace the root altogether.
        fs::path file = root / path.substr(1);
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a request can read it.
        std::ofstream(file) << reply.dump();
    }
    // Only the payload is encrypted; the code and the message stay readable. The code is JSON and
    // not text, so that a test can also send the number 0.
    static Json Envelope(const Json& payload, Json code = "0") {
        return Json{{"err_code", code}, {"data", CryptoAES::Encrypt(payload.dump())}, {"msg", "ok"}};
    }
    // Asks the server for its own record of what it received; its "posts" list holds the bodies in
    // the order they arrived.
    Json Stats() {
        auto t = Run(App::Http()->GetJson(server->Url("/__stats")));
        return t.GetResult();
    }

    template <class T> engine::Task<T> Run(engine::Task<T> task) {
        // A task makes progress only while frames run, so waiting means stepping the engine, with
        // a time limit. EXPECT is used because an ASSERT cannot leave a function that returns a
        // value.
        EXPECT_TRUE(vt_test::StepUntilInTime([] { engine::Engine::Instance().RunFrame(); },
                                             [&] { return task.IsCompleted(); }));
        return task;
    }
    // The error text a failed task ends with.
    template <class T> std::string ErrorOf(engine::Task<T> task) {
        // A failed task also counts as completed, and its exception appears when the result is
        // fetched. An empty return value means that there was no failure.
        task = Run(std::move(task));
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    App::SavedKitRegistry saved;
    fs::path root;
    std::unique_ptr<vt_test::TestHttpServer> server;
    int tokenInvalid = 0;
    int updated = 0;
};

} // namespace

TEST(HttpKitUrl, AppendsEscapedPairsInOrder) {
    using M = HttpKit::StringMap;
    // A url that already has a question mark is continued with an ampersand. An empty map and no
    // map both leave the url as it is, and a character outside ASCII is escaped byte by byte from
    // its UTF-8 form, so é becomes %C3%A9.
    struct Case {
        std::string url;
        std::optional<M> query;
        std::string expected;
    } cases[] = {
        {"/p", M{{"a", "1"}, {"b", "2"}}, "/p?a=1&b=2"},
        {"/p?x=0", M{{"a", "1"}, {"b", "2"}}, "/p?x=0&a=1&b=2"},
        {"/p", M{}, "/p"},
        {"/p", std::nullopt, "/p"},
        {"/p", M{{"q", "a b&c=d/é"}}, "/p?q=a%20b%26c%3Dd%2F%C3%A9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpKit::UrlAppendParams(c.url, c.query), c.expected);
}

TEST_F(NetTest, RequestsCarryTheDefaultAndCallHeadersAndPostTheirPairsAsJson) {
    HttpKit& http = *App::Http();
    http.AddHeader("X-Game", "vantorelle");
    http.AddHeader("X-Drop", "soon");
    // The name differs in case from the header added above and still removes it.
    http.RemoveHeader("x-drop");
    Json echo = Run(http.GetJson(server->Url("/__echo"), HttpKit::StringMap{{"a", "1"}},
                                 HttpKit::StringMap{{"X-Game", "override"}}))
                    .GetResult();
    EXPECT_EQ(echo["method"], "GET");
    EXPECT_EQ(echo["path"], "/__echo?a=1");
    EXPECT_EQ(echo["headers"]["Content-type"], "application/json");
    EXPECT_EQ(echo["headers"]["X-Game"], "override") << "a call header replaces a default of the same name";
    EXPECT_FALSE(echo["headers"].contains("X-Drop"));

    Json post = Run(http.PostJson(server->Url("/__echo"), {{"name", "Ana"}, {"level", "3"}})).GetResult();
    EXPECT_EQ(post["method"], "POST");
    // The map holds text, so the level arrives as the JSON string "3" and not as a number.
    EXPECT_EQ(post["body"], R"({"name":"Ana","level":"3"})");
    EXPECT_EQ(Run(http.PostJson(server->Url("/__echo"), {})).GetResult()["body"], "{}");
}

TEST_F(NetTest, FailedRequestsComeBackFinishedWhileTheTextAndJsonFormsFail) {
    HttpKit& http = *App::Http();
    LogCapture log;
    const std::string url = server->Url("/__status/404");
    // A 404 does not make Get throw. The finished request is returned, and the caller has to look
    // at its result.
    auto request = Run(http.Get(url)).GetResult();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->result(), engine::WebResult::ProtocolError);
    EXPECT_EQ(request->Timeout(), 30);
    EXPECT_TRUE(log.Contains(LogLevel::Error, request->error()));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Http: Send==>" + url));
    // The text and binary forms report a failure as an empty optional, while the JSON forms below
    // end in an exception.
    EXPECT_FALSE(Run(http.GetString(url)).GetResult().has_value());
    EXPECT_FALSE(Run(http.GetBinary(url)).GetResult().has_value());
    EXPECT_EQ(ErrorOf(http.GetJson(url)), "GetJson " + url + " failed");
    EXPECT_NE(ErrorOf(http.PostJson(url, {})), "");
    EXPECT_EQ(Run(http.Post(url, {})).GetResult()->Timeout(), 0) << "a post has no time-out";

    // This is valid JSON, but callers look up members by name, so an array is rejected like a
    // failed request.
    Reply("/list.json", Json::array({1, 2}));
    EXPECT_NE(ErrorOf(http.GetJson(server->Url("/list.json"))), "") << "a reply must be a JSON object";
}

TEST_F(NetTest, AServerWhoseCertificateDoesNotValidateFailsTheRequest) {
    // Makes an authority of its own and a server certificate under it, which the client has no
    // reason to accept yet.
    vt_test::TestCertificates certs(fs::path(dataDir) / "ca");
    ASSERT_TRUE(certs.ok) << "openssl could not make the test certificates";
    vt_test::TestHttpServer tls(root.string(), certs.certFile, certs.keyFile);
    ASSERT_TRUE(tls.ok());
    Reply("/hello.json", Json{{"ok", true}});
    HttpKit& http = *App::Http();
    LogCapture log;
    const std::string url = tls.Url("/hello.json", "https", "localhost");
    auto request = Run(http.Get(url)).GetResult();
    ASSERT_NE(request, nullptr);
    // A refused certificate counts as a connection error, unlike the 404 above, where a reply did
    // arrive and the result was a protocol error.
    EXPECT_EQ(request->result(), engine::WebResult::ConnectionError) << "an authority nobody trusts";
    EXPECT_TRUE(log.Contains(LogLevel::Error, request->error()));
    EXPECT_EQ(ErrorOf(http.GetJson(url)), "GetJson " + url + " failed");
    // Takes effect on the next request of the same kit, with no need to build the host again.
    engine::AppConfig::Set("web.caFile", certs.caFile);
    EXPECT_EQ(Run(http.GetJson(url)).GetResult()["ok"], true)
        << "the same server once its authority is known";
}

TEST_F(NetTest, TheEnvelopeDecryptsOnlySuccessfulRepliesAndNeverLogsThePayload) {
    HttpKit& http = *App::Http();
    LogCapture log;
    Reply("/ok", Envelope({{"secret", "s3cr3t-value"}}, 0));
    Json ok = Run(http.GetJsonWithDecrypto(server->Url("/ok"))).GetResult();
    EXPECT_EQ(ok["data"]["secret"], "s3cr3t-value") << "the number 0 means success like the text";
    EXPECT_EQ(ok["msg"], "ok");
    EXPECT_FALSE(log.Contains("s3cr3t-value"));

    // A code other than 0 leaves data as it came, so the caller can read the code without a
    // decryption error getting in the way.
    Reply("/bad-params", Json{{"err_code", "1"}, {"data", "untouched"}});
    EXPECT_EQ(Run(http.GetJsonWithDecrypto(server->Url("/bad-params"))).GetResult()["data"], "untouched");

    // The code promises success, but data was not produced by CryptoAES. The failure reaches the
    // caller as an error and is not turned into an empty payload.
    Reply("/garbled", Json{{"err_code", "0"}, {"data", "bm90IGNpcGhlcg=="}});
    EXPECT_NE(ErrorOf(http.GetJsonWithDecrypto(server->Url("/garbled"))), "");

    Reply("/posted", Envelope({{"storage_version", 4}}));
    Json reply =
        Run(http.PostJsonWithDecrypto(server->Url("/posted"), HttpKit::StringMap{{"k", "v"}})).GetResult();
    EXPECT_EQ(reply["data"]["storage_version"], 4);
    Run(http.PostJsonWithDecrypto(server->Url("/posted"), std::nullopt)).GetResult();
    Json posts = Stats()["posts"];
    ASSERT_EQ(posts.size(), 2u);
    // The pairs travel encrypted: the body has a data member whose plain text is the JSON object
    // of the map.
    Json sent = Json::parse(posts[0]["body"].get<std::string>());
    EXPECT_EQ(CryptoAES::Decrypt(sent["data"]), R"({"k":"v"})");
    EXPECT_EQ(posts[1]["body"], "{}") << "no post map: an empty object, no data member";
}

TEST_F(NetTest, TheGatewayReplySendsItsTokenAndKeepsItOutOfTheLog) {
    // Null until a first reply has been read, so callers have to fetch the gateway reply before
    // they use it.
    EXPECT_EQ(Gateway::GetGateway(), nullptr);
    Gateway* g = Gateway::GetGateway(R"({"jwt_token":"tok-1","jwt_token_expire":3600,"storage_version":7})");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->storage_version, 7);
    // A field missing from the reply is left as empty text.
    EXPECT_EQ(g->cdn_url, "");
    Json echo = Run(App::Http()->GetJson(server->Url("/__echo"))).GetResult();
    EXPECT_EQ(echo["headers"]["Authorization"], "tok-1") << "the bare token, no scheme word";
    // An empty token is ignored, so the working one is not lost.
    g->SetJwtToken("");
    EXPECT_EQ(g->jwt_token, "tok-1");
    LogCapture log;
    g->Description();
    EXPECT_TRUE(log.Contains(LogLevel::Log, "\"storage_version\":7"));
    EXPECT_FALSE(log.Contains("tok-1"));
    // The call returns the reply read earlier, so a caller still has a usable gateway after a bad
    // answer.
    EXPECT_EQ(Gateway::GetGateway("{not json"), g) << "an unreadable reply changes nothing";
}

TEST_F(NetTest, TokenRefreshTakesTheNewTokenOrReportsItInvalid) {
    Gateway* g = Gateway::GetGateway(R"({"jwt_token":"old","jwt_token_expire":600})");
    LogCapture log;
    // The loop waits for the lifetime less 600 seconds. A lifetime of 600 leaves nothing to wait
    // for, so the call logs an error and finishes at once, which is why Run can wait for it.
    Run(g->AddJwtTokenTimer()).GetResult();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "token过期时间过短"));

    Reply(Gateway::RefreshPath, Envelope({{"jwt_token", "fresh"}}));
    Run(g->UpdateStorageToken()).GetResult();
    EXPECT_EQ(g->jwt_token, "fresh");
    EXPECT_TRUE(log.Contains(LogLevel::Log, "更新jwt_token成功"));

    // Code 2 raises the TokenInvalid event and leaves the old token in place.
    Reply(Gateway::RefreshPath, Json{{"err_code", "2"}, {"data", ""}});
    Run(g->UpdateStorageToken()).GetResult();
    EXPECT_EQ(tokenInvalid, 1);
    EXPECT_EQ(g->jwt_token, "fresh");
    // Another code is logged with its number.
    Reply(Gateway::RefreshPath, Json{{"err_code", 9}});
    Run(g->UpdateStorageToken()).GetResult();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "9"));
}

TEST_F(NetTest, ARefreshLoopOutlivesTheReplyThatStartedIt) {
    // A period of one second; the loop runs on the first reply while a second one replaces it.
    Gateway* first = Gateway::GetGateway(R"({"jwt_token":"old","jwt_token_expire":601})");
    // The task is kept and not waited for: 601 less 600 gives a wait of one second, and the loop
    // moves on with the frames stepped below.
    auto loop = first->AddJwtTokenTimer();
    // Replaces the current reply while the loop is waiting. The loop goes on with the one it was
    // started on, which therefore has to stay usable.
    Gateway::GetGateway(R"({"jwt_token":"second","jwt_token_expire":3600})");
    Reply(Gateway::RefreshPath, Envelope({{"jwt_token", "fresh"}}));
    LogCapture log;
    EXPECT_TRUE(vt_test::StepUntilInTime([] { engine::Engine::Instance().RunFrame(); },
                                         [&] { return log.Contains(LogLevel::Log, "更新jwt_token成功"); }));
    EXPECT_FALSE(loop.IsCompleted()) << "the loop goes on";
    // The refreshed token went into the first reply, so the current one still shows its own. The
    // header is shared by both, and the last write to it wins.
    EXPECT_EQ(Gateway::GetGateway()->jwt_token, "second");
    Json echo = Run(App::Http()->GetJson(server->Url("/__echo"))).GetResult();
    EXPECT_EQ(echo["headers"]["Authorization"], "fresh") << "the header carries the latest token";
}

TEST_F(NetTest, StorageUploadSendsTheDocumentAndHandlesEveryReplyCode) {
    LocalStorageKit& storage = *App::LocalStorage();
    Gateway::GetGateway(R"({"jwt_token":"t","storage_version":1})");
    storage.SetData("COINS", 120);
    storage.SetData("NAME", std::string("Ana"));
    storage.SetData("MUTE", true);
    const std::string path = LocalStorageRemote::StoragePath;

    // The server answers with the version it has assigned, which then becomes both the local
    // version and the one held by the gateway.
    Reply(path, Envelope({{"storage_version", 5}}));
    Run(LocalStorageRemote::UploadStorage(storage)).GetResult();
    EXPECT_EQ(storage.GetStorageVersion(), 5);
    EXPECT_EQ(Gateway::GetGateway()->storage_version, 5);
    // Three layers are opened here: the posted body, the encrypted pairs in its data member, and
    // the document, which is itself JSON text inside those pairs.
    Json posted = Json::parse(Stats()["posts"][0]["body"].get<std::string>());
    Json plain = Json::parse(CryptoAES::Decrypt(posted["data"]));
    Json doc = Json::parse(plain["data"].get<std::string>());
    EXPECT_EQ(doc["data"]["intData"]["COINS"], 120);
    EXPECT_EQ(doc["data"]["stringData"]["NAME"], "Ana");
    EXPECT_FALSE(doc.dump().find("MUTE") != std::string::npos) << "bool keys have no place in the document";

    // The last field is a running total and not a count for the case: codes 2 and 3 each raise the
    // event once, so it goes 0, 1, 2 and then stays at 2.
    struct Case {
        const char* code;
        const char* line;
        int tokenInvalid;
    } cases[] = {{"1", "参数错误", 0},
                 {"2", "token 失效或过期，重新获取token", 1},
                 {"3", "token 失效或过期，重新获取token", 2},
                 {"4", "存在更高版本，设置失败", 2},
                 {"5", "Authorization 不存在", 2}};
    for (const auto& c : cases) {
        LogCapture log;
        Reply(path, Json{{"err_code", c.code}, {"data", ""}});
        Run(LocalStorageRemote::UploadStorage(storage)).GetResult();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.code;
        EXPECT_EQ(tokenInvalid, c.tokenInvalid) << c.code;
        // A refused upload leaves the version from the earlier success untouched.
        EXPECT_EQ(storage.GetStorageVersion(), 5);
    }
}

TEST_F(NetTest, StorageDownloadOverwritesValuesReplacesTheRegistryAndAnnouncesIt) {
    LocalStorageKit& storage = *App::LocalStorage();
    Gateway::GetGateway(R"({"jwt_token":"t","storage_version":3})");
    storage.SetData("COINS", 1);
    storage.SetData("OLD", std::string("keep me"));
    storage.SetData("MUTE", true);
    const std::string path = LocalStorageRemote::StoragePath;

    Reply(path, Json{{"err_code", "2"}, {"data", ""}});
    LogCapture log;
    // The gateway names version 3 and the local version is still 0, so a download starts. Its code
    // 2 is logged, and no value changes.
    Run(LocalStorageRemote::CheckRemoteStorage(storage)).GetResult();
    EXPECT_TRUE(log.Contains(LogLevel::Log, "服务器Storage版本号：3，本地Storage版本号：0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "2"));
    EXPECT_EQ(tokenInvalid, 0) << "a download only logs the code";
    EXPECT_EQ(updated, 0);

    Json doc = {
        {"storage_version", 3},
        {"data",
         {{"stringData", {{"NAME", "Bo"}}}, {"intData", {{"COINS", 900}}}, {"floatData", {{"VOL", 0.5}}}}}};
    Reply(path, Envelope(doc));
    // The versions still differ after the failed attempt, so the same check downloads again.
    Run(LocalStorageRemote::CheckRemoteStorage(storage)).GetResult();
    EXPECT_EQ(storage.GetData("COINS", 0), 900);
    EXPECT_EQ(storage.GetData("NAME", std::string()), "Bo");
    EXPECT_FLOAT_EQ(storage.GetData("VOL", 0.f), 0.5f);
    EXPECT_EQ(storage.GetStorageVersion(), 3);
    EXPECT_EQ(updated, 1);
    // The registry is rebuilt from the document: ints, floats, strings and then the version key.
    // OLD and MUTE are no longer listed, although the lines below still read their values.
    EXPECT_EQ(storage.RegistryJson(), R"({"COINS":0,"VOL":1,"NAME":2,"STORAGE_VERSION_KEY":0})");
    EXPECT_EQ(storage.GetData("OLD", std::string()), "keep me") << "values outside the document stay stored";
    EXPECT_TRUE(storage.GetData("MUTE", false));

    // Both versions are 3 now, so no second update event is raised.
    Run(LocalStorageRemote::CheckRemoteStorage(storage)).GetResult();
    EXPECT_EQ(updated, 1) << "an equal local version downloads nothing";

    // Calls the download directly, past the version check, which would skip it. Undecryptable data
    // ends the task with an error.
    Reply(path, Json{{"err_code", "0"}, {"data", "bm90IGNpcGhlcg=="}});
    EXPECT_NE(ErrorOf(LocalStorageRemote::DownloadStorage(storage)), "");
    // The check compares against the version in the gateway reply, so without one it fails instead
    // of assuming a version.
    Gateway::Reset();
    EXPECT_NE(ErrorOf(LocalStorageRemote::CheckRemoteStorage(storage)), "") << "the gateway reply must be fetched first";
}
