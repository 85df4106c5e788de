/*
 * Writes a one-entry index into a temporary folder and checks that the query finds a bundle there
 * by package, file name and checksum together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AppConfig.h"
#include "game/data/GameQueryServices.h"

namespace fs = std::filesystem;

TEST(GameQueryServices, AnswersFromThePackagedIndexAndNamesTheBundleFolder) {
    fs::path dir = fs::temp_directory_path() / ("vt_gamequery_" + std::to_string(std::rand()));
    fs::create_directories(dir);
    std::ofstream(dir / "BuildinFileManifest.json")
        << R"({"BuildinFiles":[{"PackageName":"DefaultPackage","FileName":"ui.bundle","FileCRC32":"0a1b"}]})";
    engine::AppConfig::Set("packagedDir", dir.string());
    // Has to follow the new packagedDir, so the helper answers from this index and not from one
    // loaded earlier.
    StreamingAssetsHelper::Reset();
    GameQueryServices q;
    EXPECT_TRUE(q.Query("DefaultPackage", "ui.bundle", "0a1b"));
    EXPECT_FALSE(q.Query("DefaultPackage", "ui.bundle", "ffff"));
    EXPECT_FALSE(q.Query("DefaultPackage", "other.bundle", "0a1b"));
    EXPECT_STREQ(game::StreamingAssetsDefine::RootFolderName, "yoo");
    StreamingAssetsHelper::Reset();
    engine::AppConfig::Clear();
    fs::remove_all(dir);
}
