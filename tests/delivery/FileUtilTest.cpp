/*
 * Checks the file and folder helpers on a real folder: creating, emptying, deleting, and writing
 * and reading back. The asynchronous pair is chained in a coroutine, which the test drives by
 * stepping frames until its task completes.
 */
#include "delivery/FileUtil.h"
#include "delivery/DeliveryFixture.h"
#include "engine/core/Debug.h"

namespace {
// The path is taken by value because the caller's temporary string is gone once the coroutine
// suspends. The two pointers must stay valid until the task completes.
engine::Task<void> WriteThenRead(std::string path, bool* wrote, std::optional<std::vector<uint8_t>>* read) {
    auto write = FileUtil::WriteFileAsync(path, std::string("short"));
    *wrote = co_await write;
    auto load = FileUtil::ReadFileAsync(path);
    *read = co_await load;
}
} // namespace

struct FileUtilTest : DeliveryFixture {};

TEST_F(FileUtilTest, CreateDirMakesEveryMissingParentAndCleanEmptiesIt) {
    auto deep = root / "a/b/c";
    FileUtil::CreateDir(deep.string());
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    WriteText(deep / "x.txt", "x");
    // With the flag set the folder's contents go, here b/c/x.txt, but the folder itself stays.
    FileUtil::CreateDir((root / "a").string(), true);
    EXPECT_TRUE(std::filesystem::is_directory(root / "a"));
    EXPECT_TRUE(List(root / "a").empty());
    WriteText(root / "t/sub/f.meta", "m");
    WriteText(root / "t/f.txt", "f");
    FileUtil::DeleteDir((root / "t").string());
    EXPECT_FALSE(std::filesystem::exists(root / "t"));
    FileUtil::DeleteDir((root / "never").string());
}

TEST_F(FileUtilTest, MissingFilesAreQuietAndWritesReplaceWholly) {
    engine::LogCapture log;
    FileUtil::DeleteFile((root / "missing.bin").string());
    EXPECT_FALSE(FileUtil::ReadFile((root / "missing.bin").string()).has_value());
    EXPECT_TRUE(log.Lines().empty());

    auto path = root / "new/folder/file.txt";
    // Longer than the text that replaces it: overwriting without truncating would read back as
    // "shorth longer earlier text".
    ASSERT_TRUE(FileUtil::WriteFile(path.string(), std::string("a much longer earlier text")));
    bool wrote = false;
    std::optional<std::vector<uint8_t>> read;
    auto t = WriteThenRead(path.string(), &wrote, &read);
    ASSERT_TRUE(StepUntil([&] { return t.IsCompleted(); }));
    EXPECT_TRUE(wrote);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(read->begin(), read->end()), "short");
    EXPECT_EQ(List(path.parent_path()), std::vector<std::string>{"file.txt"});
    FileUtil::DeleteFile(path.string());
    EXPECT_FALSE(FileUtil::Exists(path.string()));

    // A write that cannot happen reports false instead of success.
    WriteText(root / "blocker", "file");
    // The parent is a plain file, so no folder can be made there and the write must fail.
    EXPECT_FALSE(FileUtil::WriteFile((root / "blocker/inside.txt").string(), std::string("x")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FileUtil.WriteFile"));
}
