/*
 * Checks the rule that picks a level's file: levels 0 and 1 come with the game, and the tested
 * levels from 2 on are downloaded.
 */
#include "game/data/LevelFile.h"

#include <gtest/gtest.h>

#include "delivery/FileUtil.h"
#include "game/data/MainDBItemConfig.h"
#include "support/GameFixture.h"

// Which file the controller loads for level N and whether it is on the device, for packaged and
// downloaded levels with and without their file.
TEST_F(GameFixture, TheFileOfALevelIsPackagedOrDownloadedByItsNumber) {
    MainDBItemConfig record;
    record.FromJson(nlohmann::json::parse(R"({"id":"l05_attic_reward"})"));
    const std::string packaged = record.GetPackageAssetPath();
    const std::string downloaded = record.GetDownloadAssetPath();
    ASSERT_NE(packaged, downloaded);
    struct Case {
        int level;
        bool fileThere;
        bool isPackaged, onDevice;
        // Refers to the two path strings above, which outlive the table.
        const std::string& path;
    } cases[] = {
        {0, false, true, true, packaged},     {1, false, true, true, packaged},
        {2, false, false, false, downloaded}, {2, true, false, true, downloaded},
        {7, true, false, true, downloaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << (c.fileThere ? " with" : " without") << " file");
        // The file is written or deleted for every row, so a row does not depend on the one before
        // it. In the first two rows the download is absent and the level still counts as on the
        // device, because it is packaged. Level 2 appears twice to show that for a downloaded
        // level the file itself decides.
        if (c.fileThere)
            ASSERT_TRUE(FileUtil::WriteFile(downloaded, std::string("bundle")));
        else
            FileUtil::DeleteFile(downloaded);
        EXPECT_EQ(LevelFile::IsPackaged(c.level), c.isPackaged);
        EXPECT_EQ(LevelFile::IsOnDevice(c.level, record), c.onDevice);
        EXPECT_EQ(LevelFile::PathOf(c.level, record), c.path);
    }
}
