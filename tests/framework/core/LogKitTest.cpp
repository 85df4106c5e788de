/*
 * Checks that LogKit passes each call to the installed logger at the right level, with values
 * turned into text. One test reads the console through LogCapture to examine the default logger;
 * the other installs a recorder and compares its lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/core/DefaultLogger.h"
#include "framework/core/LogKit.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Puts a letter for the method in front of each message, so one vector shows both the level and
// the order of the calls.
struct RecordingLogger : ILogger {
    std::vector<std::string> lines;
    void Log(const std::string& m) override { lines.push_back("I " + m); }
    void Warning(const std::string& m) override { lines.push_back("W " + m); }
    void Error(const std::string& m) override { lines.push_back("E " + m); }
    void Exception(const std::exception& e) override { lines.push_back(std::string("X ") + e.what()); }
};

class LogKitTest : public ::testing::Test {
protected:
    // The logger is shared by the whole process, so each test ends by putting the default one
    // back.
    void TearDown() override { LogKit::SetLogger(nullptr); }
};

TEST_F(LogKitTest, DefaultLoggerWritesOneConsoleLinePerCallAtItsLevel) {
    // Null does not switch logging off; it selects DefaultLogger, as the last check of this test
    // confirms.
    LogKit::SetLogger(nullptr);
    LogCapture log;
    LogKit::I("信息");
    LogKit::W("warn");
    LogKit::E("error text");
    LogKit::Exception(std::runtime_error("bad"));
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, LogLevel::Log);
    EXPECT_EQ(lines[0].text, "信息"); // no prefix
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].text, "error text");
    EXPECT_EQ(lines[3].level, LogLevel::Exception);
    EXPECT_EQ(lines[3].text, "bad");
    EXPECT_NE(std::dynamic_pointer_cast<DefaultLogger>(LogKit::Logger()), nullptr);
}

TEST_F(LogKitTest, AnInstalledLoggerReceivesEachCallWithTheValuesText) {
    auto rec = std::make_shared<RecordingLogger>();
    LogKit::SetLogger(rec);
    LogKit::I(std::string("s"));
    LogKit::I(42);
    LogKit::W(true);
    LogKit::E(0.1);
    LogKit::E(2.5f);
    LogKit::I(-7LL);
    LogKit::Exception(std::logic_error("le"));
    // Pins the text form of values: a bool becomes "True" with a capital, and 0.1 stays "0.1"
    // where std::to_string would give "0.100000".
    EXPECT_EQ(rec->lines,
              (std::vector<std::string>{"I s", "I 42", "W True", "E 0.1", "E 2.5", "I -7", "X le"}));
}

} // namespace
