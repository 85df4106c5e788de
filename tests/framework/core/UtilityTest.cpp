/*
 * Checks the static helpers of Utility for durations, timestamps, JSON, bytes and files, and runs
 * the built executable once through the shell. The file tests use the fixture's temporary folder
 * and a running engine, because an asynchronous write reports back through the main loop. Failures
 * are observed in three ways: a return value, a captured log line, or an exception.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "framework/core/Utility.h"
#include "framework/support/EngineFixture.h"

using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

TEST(UtilityTime, DurationText) {
    // Units that come out as zero are left out: 3725 = 1 * 3600 + 2 * 60 + 5 shows hours, minutes
    // and seconds, 60 shows minutes alone, and 0 gives an empty text.
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, ""},        {59, "59秒"},
                 {60, "1分钟"},  {3725, "1小时2分钟5秒"},
                 {86400, "1天"}, {90061, "1天1小时1分钟1秒"}};
    for (const auto& c : cases)
        EXPECT_EQ(Utility::Time::ToString(c.seconds), c.text) << c.seconds;
}

TEST(UtilityTime, TimestampsAndDates) {
    // The two clocks are read one after the other, so a second may tick over between them; hence
    // the tolerance of 1.
    EXPECT_LE(std::abs(Utility::Time::Timestamp() - Utility::Time::GetTimestamp()), 1);
    EXPECT_LE(std::abs(Utility::Time::GetTimestamp() - static_cast<int64_t>(std::time(nullptr))), 1);
    EXPECT_EQ(Utility::Time::GetTimestamp(Utility::Time::GetDateTime(0)), 0.0);
    EXPECT_EQ(Utility::Time::GetTimestamp(Utility::Time::GetDateTime(1700000000)), 1700000000.0);
    // Now is local time: it differs from UTC by the zone's offset.
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // GetTimestamp does not take the zone off again, so the difference is the zone itself: two
    // hours ahead of UTC gives about 7200. The tolerance of 2 covers the time between the two
    // clock reads.
    double offset = Utility::Time::GetTimestamp(Utility::Time::Now()) - static_cast<double>(t);
    EXPECT_NEAR(offset, static_cast<double>(local.tm_gmtoff), 2.0);
}

TEST(UtilityJson, RoundTripAndMalformedText) {
    std::map<std::string, std::string> post{{"data", "x"}};
    EXPECT_EQ(Utility::Json::Serialize(post), R"({"data":"x"})");
    auto back = Utility::Json::Deserialize<std::map<std::string, std::string>>(R"({"a":"1","b":"2"})");
    EXPECT_EQ(back.at("b"), "2");
    using IntMap = std::map<std::string, int>;
    // Malformed text raises an exception instead of giving an empty map, so callers with outside
    // input have to catch it.
    EXPECT_THROW(Utility::Json::Deserialize<IntMap>("{broken"), std::exception);
}

TEST(UtilityEncrypt, ConcatenateAndXorInPlace) {
    std::vector<uint8_t> a{1, 2}, b{3};
    EXPECT_EQ(Utility::Encrypt::ConcatenateBytes(a, b), (std::vector<uint8_t>{1, 2, 3}));
    std::vector<uint8_t> data{0x00, 0x5a, 0xff};
    // XOR changes the caller's vector and returns a reference to it. 0x5a ^ 0x5a = 0x00 and 0xff ^
    // 0x5a = 0xa5; applying the same key again restores the data.
    auto& same = Utility::Encrypt::XOR(data, 0x5a);
    EXPECT_EQ(&same, &data);
    EXPECT_EQ(data, (std::vector<uint8_t>{0x5a, 0x00, 0xa5}));
    Utility::Encrypt::XOR(data, 0x5a);
    EXPECT_EQ(data, (std::vector<uint8_t>{0x00, 0x5a, 0xff}));
}

class UtilityFiles : public EngineFixture {
protected:
    // Runs frames until the task is done (the worker's completion comes back through the main loop).
    template <class T> void RunUntilDone(engine::Task<T>& task) {
        // Gives up after 2000 frames with a millisecond's sleep after each, so a stuck worker
        // fails the test instead of hanging it. The ASSERT below leaves only this helper, not the
        // calling test.
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
            engine::Engine::Instance().RunFrame();
            if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(task.IsCompleted());
    }
};

TEST_F(UtilityFiles, ReadsOfMissingFilesLogThePath) {
    LogCapture log;
    std::string missing = dataDir + "/nope.txt";
    // The text form returns "" for a missing file, just as for an empty one; only the byte form
    // tells them apart with an empty optional. Each read logs once, hence the count of 2.
    EXPECT_EQ(Utility::Files::ReadStringByFile(missing), "");
    EXPECT_FALSE(Utility::Files::ReadBytesByFile(missing).has_value());
    EXPECT_EQ(log.Count("path dont exists ! : " + missing), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "path dont exists ! : "));
}

TEST_F(UtilityFiles, WritesCreateFoldersReplaceFilesAndReportFailure) {
    std::string path = dataDir + "/a/b/c.txt";
    EXPECT_TRUE(Utility::Files::WriteStringByFile(path, "first"));
    EXPECT_TRUE(Utility::Files::WriteStringByFile(path, "二"));
    EXPECT_EQ(Utility::Files::ReadStringByFile(path), "二");
    auto bytes = Utility::Files::ReadBytesByFile(path);
    ASSERT_TRUE(bytes.has_value());
    // The character takes 3 bytes in UTF-8. A size of 3 also proves that the 5 bytes of "first"
    // were replaced, not partly overwritten.
    EXPECT_EQ(bytes->size(), 3u);

    // A regular file standing where a folder is needed makes the write fail whatever rights the
    // user running the test has.
    std::ofstream(dataDir + "/blocker") << "a file";
    LogCapture log;
    EXPECT_FALSE(Utility::Files::WriteStringByFile(dataDir + "/blocker/x.txt", "lost?"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "File Write Fail! \n"));
}

TEST_F(UtilityFiles, CopiesAPackagedFile) {
    fs::create_directories(dataDir + "/pkg/sub");
    std::ofstream(dataDir + "/pkg/sub/f.json") << "{}";
    // The source name given to the copy is relative to this folder; the fixture clears the setting
    // afterwards.
    engine::AppConfig::Set("packagedDir", dataDir + "/pkg");
    EXPECT_TRUE(Utility::Files::CopyStreamingAssetsFile("sub/f.json", dataDir + "/out/f.json"));
    EXPECT_EQ(Utility::Files::ReadStringByFile(dataDir + "/out/f.json"), "{}");
    LogCapture log;
    EXPECT_FALSE(Utility::Files::CopyStreamingAssetsFile("sub/missing.json", dataDir + "/out/m.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CopyStreamingAssetsFile fail"));
}

TEST_F(UtilityFiles, AsyncWriteCompletesOrHandsItsErrorToTheAwaiter) {
    auto ok = Utility::Files::WriteBytesByFileAsync(dataDir + "/async.bin", {1, 2, 3});
    RunUntilDone(ok);
    EXPECT_NO_THROW(ok.GetResult());
    EXPECT_EQ(Utility::Files::ReadBytesByFile(dataDir + "/async.bin"), (std::vector<uint8_t>{1, 2, 3}));

    // Unlike WriteStringByFile, the asynchronous write does not create missing folders. Its error
    // stays in the task until GetResult throws it.
    auto bad = Utility::Files::WriteBytesByFileAsync(dataDir + "/no/such/folder/x.bin", {1});
    RunUntilDone(bad);
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_THROW(bad.GetResult(), std::runtime_error);
    EXPECT_FALSE(fs::exists(dataDir + "/no"));
}

// The application closes as a player closing it would and exits 0.
TEST(AppExecutable, HeadlessRunForNFramesExitsCleanly) {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/vt_exe_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // The output goes to a file in the temporary folder so that it can be shown if the exit status
    // is not 0; the folder may only be removed after that.
    std::string cmd = std::string(VT_BINARY_DIR) + "/vantorelle --headless --frames 5 --data-dir " + tmpl +
                      " > " + tmpl + "/out.txt 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << Utility::Files::ReadStringByFile(std::string(tmpl) + "/out.txt");
    fs::remove_all(tmpl);
}

} // namespace
