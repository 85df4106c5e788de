/*
 * Checks that a settings file is taken as a whole or not at all. Each test writes JSON text to a
 * temporary file, loads it and then looks at the logged error or at the settings held by the
 * process-wide AppConfig, which is cleared after every test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct AppConfigTest : ::testing::Test {
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    fs::path file = fs::temp_directory_path() / ("vt_appconfig_" + std::to_string(::getpid()) + ".json");
    void TearDown() override {
        AppConfig::Clear();
        fs::remove(file);
    }
    bool Load(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(file) << text;
        return AppConfig::LoadFile(file.string());
    }
};

TEST_F(AppConfigTest, SettingsOfTheWrongTypeOrOutOfRangeAreRefusedNamingTheSetting) {
    // Dotted and nested spellings are mixed on purpose: both lead to the same setting, and the
    // message names it in dotted form.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"cdn.origin": 12345})", "setting \"cdn.origin\" must be a string"},
        {R"({"cdn": {"origin": true}})", "setting \"cdn.origin\" must be a string"},
        {R"({"window.width": -400})", "setting \"window.width\" must be an integer from 16 to 16384"},
        {R"({"window": {"height": 100000}})",
         "setting \"window.height\" must be an integer from 16 to 16384"},
        {R"({"window.width": 540.5})", "setting \"window.width\" must be an integer"},
        {R"({"window.vsync": "yes"})", "setting \"window.vsync\" must be true or false"},
        {R"({"bundle.levelKey": 256})", "setting \"bundle.levelKey\" must be an integer from 0 to 255"},
        {R"({"screen": {"dpi": -1}})", "setting \"screen.dpi\" must be a number from 0 to 10000"},
        {R"({"safeArea": [0, 0, 1080]})", "setting \"safeArea\" must be [x, y, width, height]"},
        {R"({"safeArea": {"top": "132"}})", "setting \"safeArea\" must be"},
        {R"({"safeArea": {"middle": 3}})", "setting \"safeArea\" has no side \"middle\""},
        {R"({"deviceProfile": []})", "setting \"deviceProfile\" must be an object"},
        {R"({"ui.fontDirs": "/fonts"})", "setting \"ui.fontDirs\" must be a list"},
    };
    for (const auto& [text, why] : refused) {
        SCOPED_TRACE(text);
        AppConfig::Clear();
        // A value set beforehand shows that a refused file leaves earlier settings untouched,
        // which an empty configuration could not prove.
        AppConfig::Set("platform", "Android");
        LogCapture log;
        EXPECT_FALSE(Load(text));
        EXPECT_TRUE(log.Contains(LogLevel::Error, why));
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_EQ(AppConfig::All(), nlohmann::json({{"platform", "Android"}}))
            << "nothing of the file is taken";
    }
}

TEST_F(AppConfigTest, SoundSettingsAndUnknownOnesAreTaken) {
    // A vsync of 0 passes although the refusal message speaks of true or false, and a key unknown
    // to the checks is kept as it is.
    ASSERT_TRUE(Load(R"({"cdn.origin": "http://127.0.0.1:8080", "window": {"width": 540, "height": 960},
        "safeArea": {"top": 132, "bottom": 48}, "screen.dpi": 401.5, "window.vsync": 0,
        "sdk.debug": true, "bundle.levelKey": 0, "something.new": [1, 2]})"));
    EXPECT_EQ(AppConfig::GetString("cdn.origin", ""), "http://127.0.0.1:8080");
    EXPECT_EQ(AppConfig::GetInt("window.width", 0), 540);
    EXPECT_EQ(AppConfig::GetDouble("screen.dpi", 0), 401.5);
    EXPECT_TRUE(AppConfig::Has("something.new"));
    EXPECT_TRUE(Load(R"({"safeArea": [0, 48, 1080, 1740]})"));
}

} // namespace
