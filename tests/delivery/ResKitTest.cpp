/*
 * Exercises ResKit, which loads assets through packages and keeps the handles of those loads under
 * tags chosen by the caller. Most tests feed it a package over temporary folders: a simulated one
 * reading loose files, or an offline one reading a scrambled bundle built on the spot. Loading
 * adds a handle to its tag, ReleaseAsset lets the tag's handles go, and the package asked to
 * unload can then drop bundles that no handle uses. The last test turns to the built package
 * instead and compares its bytes with the files they were made from.
 */
#include "delivery/HTXOR.h"
#include "delivery/StartUpFixture.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/BundleWriter.h"

using engine::EOperationStatus;
using engine::LogCapture;
using engine::TextAsset;

namespace {
const std::string kA = "Assets/VantorelleGame/Bundles/Configs/A.json";
const std::string kB = "Assets/VantorelleGame/Bundles/Configs/B.json";
} // namespace

struct ResKitTest : StartUpFixture {
    // A kit of the test's own, driven directly and not through App::Res(), so packages and tags
    // start empty each time.
    ResKit kit;
    void SetUp() override {
        StartUpFixture::SetUp();
        // The folders are switched before the assets are written, so that both files land in the
        // temporary content folder.
        UseTemporaryFolders();
        WriteAsset(kA, "{\"a\":1}");
        WriteAsset(kB, "{\"b\":2}");
        kit.Init(nullptr);
    }
    void TearDown() override {
        // The kit lets go of its packages and handles before the base fixture takes down what they
        // rest on.
        kit.Destroy();
        StartUpFixture::TearDown();
    }
    // A simulated package over the temporary content folder, initialised and made the default.
    std::shared_ptr<engine::ResourcePackage> Simulated(const std::string& name = "DefaultPackage") {
        // Works once per name and kit: initialising a package that already exists gives null
        // instead of an operation.
        auto op = kit.InitSimulatePackage(name);
        EXPECT_NE(op, nullptr);
        EXPECT_TRUE(StepUntil([&] { return op->IsDone(); }, 10));
        EXPECT_EQ(op->Status(), EOperationStatus::Succeed) << op->Error();
        auto p = kit.TryGetPackage(name);
        // Loads that name no package go to the default one, so the helper sets it for the tests.
        kit.SetDefaultPackage(p);
        return p;
    }
    // An offline package with one head/tail-scrambled bundle holding kA and kB; the manifest gives
    // the stored file's CRC-32 as `crc32` when that is not empty ("right" for the file's own).
    std::shared_ptr<engine::ResourcePackage> Offline(const std::string& crc32 = {}) {
        // The packed text for kA differs from the loose file that SetUp wrote, so a test can tell
        // which of the two sources answered.
        engine::BundleWriter w;
        for (const auto& [addr, text] :
             {std::pair{kA, std::string("{\"a\":\"packed\"}")}, {kB, std::string("{}")}})
            w.Add(addr, {text.begin(), text.end()});
        auto bytes = w.Finish();
        // Scrambling comes before the checksum below, as the manifest's CRC is that of the stored
        // bytes.
        EncryptoHTXOR::XORBytes(bytes, DecryptoHTXOR::HKEY(), DecryptoHTXOR::TKEY());
        auto dir = packaged / "yoo/DefaultPackage";
        WriteText(dir / "DefaultPackage_configs.bundle", std::string(bytes.begin(), bytes.end()));
        // This file names the current version, and the manifest's file name must contain it: 1.0.0
        // leads to PackageManifest_DefaultPackage_1.0.0.json.
        WriteText(dir / "PackageManifest_DefaultPackage.version", "1.0.0");
        nlohmann::json bundle = {{"name", "DefaultPackage_configs.bundle"}, {"assets", {kA, kB}}};
        // Three outcomes: "right" is replaced by the real CRC as eight hexadecimal digits, other
        // text goes into the manifest unchanged, and an empty argument leaves the field out, so
        // nothing is checked.
        if (crc32 == "right") {
            char text[9];
            std::snprintf(text, sizeof text, "%08x", engine::BundleFormat::Crc32(bytes.data(), bytes.size()));
            bundle["crc32"] = text;
        } else if (!crc32.empty()) {
            bundle["crc32"] = crc32;
        }
        WriteText(dir / "PackageManifest_DefaultPackage_1.0.0.json",
                  nlohmann::json({{"bundles", nlohmann::json::array({bundle})}}).dump());
        auto op = kit.InitOfflinePackage("DefaultPackage");
        EXPECT_TRUE(StepUntil([&] { return op->IsDone(); }, 10));
        EXPECT_EQ(op->Status(), EOperationStatus::Succeed) << op->Error();
        auto p = kit.TryGetPackage("DefaultPackage");
        kit.SetDefaultPackage(p);
        return p;
    }
};

TEST_F(ResKitTest, LoadsWithoutAnyPackageGiveNoneAndNameBothErrors) {
    LogCapture log;
    EXPECT_EQ(kit.LoadAsset<TextAsset>(kA, "t"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, ResKit::NoPackageError));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "handle is null"));
    // Two layers report in turn: the search for a package fails first, and the load then finds
    // that it has no handle.
    EXPECT_LT(log.IndexOf(ResKit::NoPackageError), log.IndexOf("handle is null"));
    EXPECT_FALSE(kit.LoadRawText(kA, "t").has_value());
    // A load that produced no handle leaves nothing under its tag, unlike the failed load of a
    // missing asset, whose handle is kept.
    EXPECT_EQ(kit.CachedHandleCount("t"), 0u);

    auto t = kit.LoadAssetAsync<TextAsset>(kA, "t");
    Steps(2);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsFaulted()) << "an asynchronous load without a package fails its await";
}

TEST_F(ResKitTest, InitialisingAnExistingPackageGivesNone) {
    Simulated();
    // The name alone decides: once it is taken, offline and host initialisation are refused as
    // well, although the existing package is a simulated one.
    EXPECT_EQ(kit.InitSimulatePackage("DefaultPackage"), nullptr);
    EXPECT_EQ(kit.InitOfflinePackage("DefaultPackage"), nullptr);
    EXPECT_EQ(kit.InitHostPackage("DefaultPackage", "1"), nullptr);
}

TEST_F(ResKitTest, SynchronousLoadsAreCachedUnderTheirTagUntilReleased) {
    Simulated();
    auto a = kit.LoadAsset<TextAsset>(kA, "screen");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "{\"a\":1}");
    EXPECT_EQ(kit.LoadRawText(kB, "screen").value_or(""), "{\"b\":2}");
    // The text {"b":2} is seven bytes long.
    EXPECT_EQ(kit.LoadRawData(kB, "screen").value_or(std::vector<uint8_t>{}).size(), 7u);
    EXPECT_EQ(kit.CachedHandleCount("screen"), 3u) << "each load is its own handle";
    // A name with no such package silently falls back to the default package.
    ASSERT_NE(kit.LoadAsset<TextAsset>(kA, "other", "NoSuchPackage"), nullptr);
    // The handle is filed under the tag as usual, even though the package came from the fallback.
    EXPECT_EQ(kit.CachedHandleCount("other"), 1u);

    kit.ReleaseAsset("screen");
    EXPECT_EQ(kit.CachedHandleCount("screen"), 0u);
    EXPECT_EQ(kit.CachedHandleCount("other"), 1u) << "tags are released independently";
    // A released tag starts afresh on its next load.
    ASSERT_NE(kit.LoadAsset<TextAsset>(kA, "screen"), nullptr);
    EXPECT_EQ(kit.CachedHandleCount("screen"), 1u);
}

TEST_F(ResKitTest, TheSameHandleIsHeldOncePerTagAndReleasedOnce) {
    auto p = Simulated();
    // Loaded straight from the package, so the kit knows nothing of this handle until AddCache is
    // called.
    auto h = p->LoadAssetSync<TextAsset>(kA);
    kit.AddCache("t", h);
    kit.AddCache("t", h);
    EXPECT_EQ(kit.CachedHandleCount("t"), 1u);
    // Duplicates are turned away within one tag, not across tags, so the same handle now stands
    // under both "t" and "u".
    kit.AddCache("u", h);
    EXPECT_EQ(kit.CachedHandleCount("u"), 1u);
    kit.ReleaseAsset("t");
    // Tags do not count their shares in a handle: releasing "t" ends it for "u" too, whose entry
    // stays behind and holds a dead handle.
    EXPECT_FALSE(h->IsValid());
    EXPECT_EQ(h->GetAssetObject<TextAsset>(), nullptr);
    EXPECT_NO_FATAL_FAILURE(kit.ReleaseAsset("u")) << "a second release of a released handle does nothing";
    // Scene handles are never cached.
    kit.AddCache("t", p->LoadSceneAsync("Assets/VantorelleGame/None.scene"));
    // The tag was emptied by the release above, so zero here shows that the scene handle was
    // turned away.
    EXPECT_EQ(kit.CachedHandleCount("t"), 0u);
}

TEST_F(ResKitTest, AFailedLoadGivesNoneAndKeepsItsHandleUntilTheTagIsReleased) {
    Simulated();
    LogCapture log;
    EXPECT_EQ(kit.LoadAsset<TextAsset>("Assets/VantorelleGame/Missing.json", "t"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no asset \"Assets/VantorelleGame/Missing.json\""));
    EXPECT_EQ(kit.CachedHandleCount("t"), 1u);
    // The address exists this time; it is the requested type that does not fit, and the result is
    // null just the same.
    EXPECT_EQ(kit.LoadAsset<engine::Template>(kA, "t"), nullptr) << "a JSON text is not a template";
    kit.ReleaseAsset("t");
    EXPECT_EQ(kit.CachedHandleCount("t"), 0u);
}

TEST_F(ResKitTest, AsynchronousLoadsCacheTheHandleBeforeTheyFinish) {
    Simulated();
    auto t = kit.LoadAssetAsync<TextAsset>(kA, "t");
    auto raw = kit.LoadRawTextAsync(kB, "t");
    // Checked before the engine takes a step: the handle goes under its tag during the call
    // itself, so the tag already holds a load that is still under way.
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_EQ(kit.CachedHandleCount("t"), 2u);
    ASSERT_TRUE(StepUntil([&] { return t.IsCompleted() && raw.IsCompleted(); }, 10));
    auto a = t.GetResult();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "{\"a\":1}");
    EXPECT_EQ(raw.GetResult().value_or(""), "{\"b\":2}");
    // With a package present, a missing asset completes the task with null; a missing package
    // makes it fault instead.
    auto missing = kit.LoadAssetAsync<TextAsset>("Assets/VantorelleGame/Missing.json", "t");
    ASSERT_TRUE(StepUntil([&] { return missing.IsCompleted(); }, 10));
    EXPECT_EQ(missing.GetResult(), nullptr) << "a failed asynchronous load yields none";
}

// A packaged bundle is checked against its manifest CRC as it loads: a file that differs is not used.
TEST_F(ResKitTest, APackagedBundleLoadsOnlyWhenItMatchesItsManifestCrc) {
    for (const auto& [crc, loads] :
         {std::pair{std::string("right"), true}, {std::string("0badf00d"), false}}) {
        SCOPED_TRACE(crc);
        auto p = Offline(crc);
        // Made inside the loop, so each round searches its own messages alone.
        LogCapture log;
        auto a = kit.LoadAsset<TextAsset>(kA, "screen");
        EXPECT_EQ(a != nullptr, loads);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "the manifest says 0badf00d"), !loads);
        // A bundle refused for its CRC is not counted as loaded.
        EXPECT_EQ(p->LoadedBundleCount(), loads ? 1u : 0u);
        // The next round initialises DefaultPackage again, which would give null if this round's
        // package were still there.
        kit.Destroy();
        kit.Init(nullptr);
    }
}

// Offline: a bundle stays loaded while an unreleased handle reads from it.
TEST_F(ResKitTest, ReleasingATagLetsItsPackageUnloadWhatNothingUses) {
    auto p = Offline();
    auto a = kit.LoadAsset<TextAsset>(kA, "screen");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "{\"a\":\"packed\"}") << "the package's bundle wins over the content folder";
    EXPECT_EQ(p->LoadedBundleCount(), 1u);
    // Releasing a tag that holds nothing still makes the package look for unused bundles; this one
    // survives because "screen" holds a handle into it.
    kit.ReleaseAsset("never-used");
    EXPECT_EQ(p->LoadedBundleCount(), 1u) << "still in use by the tag 'screen'";
    // The two halves of a release are separate: the tag's handles go whatever package is named,
    // while the name decides which package is asked to unload. The bundle therefore stays loaded
    // without a user until the next release reaches the default package.
    kit.ReleaseAsset("screen", "NoSuchPackage");
    EXPECT_EQ(kit.CachedHandleCount("screen"), 0u);
    EXPECT_EQ(p->LoadedBundleCount(), 1u) << "a package name with no package unloads nothing";
    kit.ReleaseAsset("never-used");
    EXPECT_EQ(p->LoadedBundleCount(), 0u) << "a tag never used still asks the default package to unload";
}

TEST_F(ResKitTest, ScenesLoadFromThePackageWithoutBeingCached) {
    Simulated();
    // Written after the package was initialised and still found, because a simulated package looks
    // in the content folder at the time of the load.
    WriteAsset("Assets/VantorelleGame/Scenes/s01.scene", R"({"objects":[{"name":"A"},{"name":"B"}]})");
    auto t = kit.LoadSceneAsync("Assets/VantorelleGame/Scenes/s01.scene", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntil([&] { return t.IsCompleted(); }, 10));
    engine::Scene* s = t.GetResult();
    ASSERT_NE(s, nullptr);
    // The scene takes its name from the file, without folder or extension.
    EXPECT_EQ(s->name(), "s01");
    EXPECT_EQ(s->rootCount(), 2);
    auto missing = kit.LoadSceneAsync("Assets/VantorelleGame/Scenes/none.scene");
    ASSERT_TRUE(StepUntil([&] { return missing.IsCompleted(); }, 10));
    // As with assets, a scene that does not exist completes with null and does not fault the
    // await.
    EXPECT_EQ(missing.GetResult(), nullptr);
}

// The default package as the build makes it (build/data), read through the kit offline.
TEST_F(ResKitTest, TheBuiltDefaultPackageRoundTripsTheContentFolder) {
    // Undoes the temporary set-up made for the other tests, so that the kit reads the package the
    // build produced.
    engine::AppConfig::Clear();
    engine::AssetDatabase::UseDefaultProviders();
    auto op = kit.InitOfflinePackage("DefaultPackage");
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }, 10));
    ASSERT_EQ(op->Status(), EOperationStatus::Succeed) << op->Error();
    EXPECT_FALSE(op->PackageVersion().empty());
    kit.SetDefaultPackage(kit.TryGetPackage("DefaultPackage"));
    const std::string catalogue = "Assets/VantorelleGame/Bundles/Configs/MainLevelDB.json";
    auto raw = kit.LoadRawData(catalogue, "t");
    ASSERT_TRUE(raw.has_value());
    std::string authored =
        ReadText(std::string(VT_SOURCE_DIR) + "/content/VantorelleGame/Bundles/Configs/MainLevelDB.json");
    // Compared as raw bytes with the authored source, so a change in line endings or formatting on
    // the way into the bundle would fail here.
    EXPECT_EQ(std::string(raw->begin(), raw->end()), authored);
    // Rasterised sprites travel in the bundles too, byte for byte.
    std::filesystem::path generated = std::string(VT_BINARY_DIR) + "/generated/VantorelleGame/Bundles/UI";
    // Takes the first PNG the directory walk meets. The order of that walk is unspecified, so the
    // test relies on no particular picture.
    std::string png;
    for (auto& e : std::filesystem::recursive_directory_iterator(generated))
        if (e.path().extension() == ".png") {
            png = e.path().string();
            break;
        }
    ASSERT_FALSE(png.empty());
    // The address is the path below the generated folder with "Assets/" in front:
    // generated/VantorelleGame/Bundles/UI/x.png becomes Assets/VantorelleGame/Bundles/UI/x.png.
    std::string address =
        "Assets/" + std::filesystem::relative(png, std::string(VT_BINARY_DIR) + "/generated").string();
    auto sprite = kit.LoadRawData(address, "t");
    ASSERT_TRUE(sprite.has_value()) << address;
    EXPECT_EQ(std::string(sprite->begin(), sprite->end()), ReadText(png));
    EXPECT_NE(kit.LoadAsset<engine::Sprite>(address, "t"), nullptr);
    EXPECT_GE(kit.DefaultPackage()->LoadedBundleCount(), 2u);
    // The three loads above share the tag "t", so one release frees their handles and leaves the
    // package with no bundle in use.
    kit.ReleaseAsset("t");
    EXPECT_EQ(kit.DefaultPackage()->LoadedBundleCount(), 0u);
}
