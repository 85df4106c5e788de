/*
 * Checks the SDK's log file: which dated files are deleted with age, which lines reach the file at
 * a given level, and what closing it does. The level and the file are shared by the whole process,
 * so the tests reset the file before logging and set the level back to None at the end.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/AppConfig.h"
#include "sdk/Log.h"
#include "support/SdkFixture.h"

namespace {

using Olvo::Log;
using LogTest = vt_test::SdkFixture;

TEST_F(LogTest, DatedLogFilesOlderThanThreeWholeDaysAreDeleted) {
    namespace fs = std::filesystem;
    fs::create_directories(Log::LogFileDir());
    // 2025-03-09 12:00:00 UTC
    const long long now = 1741521600;
    // Age is cut down to whole days and must be above 3. At 12:00:00 on the 9th, a file from
    // 12:00:01 on the 5th is 3 days and 23:59:59 old and stays, while one from 11:59:59 is past 4
    // days and goes.
    struct Case {
        const char* name;
        bool kept;
    };
    const Case cases[] = {
        {"20250309T110000.log", true},  // today
        {"20250306T120001.log", true},  // 2 days 23:59:59 back
        {"20250305T120001.log", true},  // 3 whole days and a bit: not more than 3 whole days
        {"20250305T115959.log", false}, // 4 whole days
        {"20250101T000000.txt", false}, // any extension
        {"notes.log", true},            // not a dated name
        {"20251399T000000.log", true},  // not a date
    };
    for (auto& c : cases)
        std::ofstream(fs::path(Log::LogFileDir()) / c.name) << "x";
    EXPECT_EQ(Log::DeleteExpiredFiles(now), 2);
    for (auto& c : cases)
        EXPECT_EQ(fs::exists(fs::path(Log::LogFileDir()) / c.name), c.kept) << c.name;
}

TEST_F(LogTest, WhatPrintsAlsoGoesToTheRunsLogFileAndNothingElseDoes) {
    for (auto level : {Olvo::LogLevel::Error, Olvo::LogLevel::Max}) {
        Log::ResetFile();
        Log::SetLevel(level);
        Log::W("warned");
        Log::E("Tag", "failed");
        std::ifstream in(Log::CurrentFile());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("[Tag]::failed"), std::string::npos);
        EXPECT_EQ(text.find("warned") != std::string::npos, level == Olvo::LogLevel::Max)
            << "a release build's warnings are silent, in the file too";
        // Removed so that the second round cannot find lines of the first.
        std::filesystem::remove(Log::CurrentFile());
    }
    Log::SetLevel(Olvo::LogLevel::None);
}

TEST_F(LogTest, AClosedLogFileTakesNoMoreLinesUntilItIsResetAndMakesNoFolder) {
    Log::ResetFile();
    Log::SetLevel(Olvo::LogLevel::Max);
    Log::I("before");
    ASSERT_FALSE(Log::CurrentFile().empty());
    // Closed before the folder is removed, as a line logged to an open file could bring the folder
    // back.
    Log::CloseFile();
    std::filesystem::remove_all(Log::LogFileDir()); // the data reset takes the folder
    Log::I("after");
    EXPECT_EQ(Log::CurrentFile(), "");
    EXPECT_FALSE(std::filesystem::exists(Log::LogFileDir())) << "no folder made again";
    // Only the reset lifts the closed state, and the next line then makes folder and file again.
    Log::ResetFile();
    Log::I("next run");
    EXPECT_TRUE(std::filesystem::exists(Log::CurrentFile()));
    Log::SetLevel(Olvo::LogLevel::None);
}

} // namespace
