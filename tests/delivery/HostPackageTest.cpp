/*
 * Takes a host-mode package through its update against the loopback CDN: read the version, fetch
 * that version's manifest, download what the cache lacks, then load texts from the cached bundles.
 * A test usually calls Publish, Init, Update and Download in that order, with faults set on the
 * server before the requests they should hit. Init fills `package`, and `bundles` from the latest
 * Publish supplies the expected hashes and bytes. Request counts and range headers recorded by the
 * server show how often and how a file was fetched. Further tests cover a restart from disk, the
 * cache clean-up and the refusal of bad manifests.
 */
#include "delivery/HostCdnFixture.h"
#include "engine/packages/HostDownloaderOperation.h"

using engine::EOperationStatus;

namespace {
// Some tests spell this name out in file names such as PackageManifest_Patch.version, so a change
// here has to be made there too.
constexpr const char* kPackage = "Patch";
} // namespace

// A host-mode package made by the resource kit over a loopback CDN.
struct HostPackageTest : HostCdnFixture {
    std::shared_ptr<engine::ResourcePackage> package;

    // The order matters: the settings contain the server's URL, so the server starts first, and
    // they are written before MakeHost.
    void SetUp() override {
        HostCdnFixture::SetUp();
        StartServer();
        UseTemporaryFolders();
        WriteHostSettings(kPackage, 2);
        MakeHost(false);
    }
    // A failed ASSERT returns from this function only, so the calling test runs on with `package`
    // still null or left from before.
    void Init() {
        auto op = App::Res()->InitHostPackage(kPackage, "1");
        ASSERT_NE(op, nullptr);
        ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
        ASSERT_EQ(op->Status(), EOperationStatus::Succeed) << op->Error();
        package = App::Res()->TryGetPackage(kPackage);
    }
    // As with Init, a time-out here does not stop the caller, which is why callers look at the
    // status afterwards.
    template <class Op> void Finish(const std::shared_ptr<Op>& op) {
        ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
    }
    // Version, manifest and a downloader for what the cache lacks.
    std::shared_ptr<engine::ResourceDownloaderOperation> Update() {
        auto version = package->UpdatePackageVersionAsync(true, 60);
        Finish(version);
        EXPECT_EQ(version->Status(), EOperationStatus::Succeed) << version->Error();
        // Asks for exactly the version just read, since the manifest's file name contains it.
        auto manifest = package->UpdatePackageManifestAsync(version->PackageVersion(), true, 60);
        Finish(manifest);
        EXPECT_EQ(manifest->Status(), EOperationStatus::Succeed) << manifest->Error();
        // Up to ten transfers at once and three retries per file. Nothing is transferred before
        // BeginDownload, so a test can first check the totals or attach a callback.
        return package->CreateResourceDownloader(10, 3, 60);
    }
    void Download(const std::shared_ptr<engine::ResourceDownloaderOperation>& d) {
        d->BeginDownload();
        Finish(d);
    }
    // Requests of a package file at its main and its fallback address (retries alternate between them).
    int Requests(const std::string& file) {
        // The fallback address holds the whole path as one escaped segment: without its leading
        // slash, "Bundles/Android/Patch" becomes "Bundles%2FAndroid%2FPatch", and "?alt=media"
        // follows. Counting only the main address would miss the retries sent there.
        const std::string fallback =
            "/" + RemoteServices::EscapeDataString(FilePath(kPackage, file).substr(1)) + "?alt=media";
        return RequestsFor(FilePath(kPackage, file)) + RequestsFor(fallback);
    }
    std::string Cached(const Bundle& b) { return ReadText(CacheFiles(kPackage) / b.hash); }
    // Gives no value when loading fails; callers turn that into an empty text, which never equals
    // a published one.
    std::optional<std::string> LoadText(int i) {
        return App::Res()->LoadRawText(AddressOf(i), "test", package);
    }
};

TEST_F(HostPackageTest, VersionManifestAndTenFilesAreFetchedWithARetryAtMostTenAtOnce) {
    Publish(kPackage, "2.0.0", {2000, 3000, 400, 5000, 600, 7000, 800, 900, 1000, 1100});
    Init();
    EXPECT_EQ(package->ActiveManifest(), nullptr) << "nothing saved or packaged yet";
    // One failed answer for the fourth file means two requests for it and one for each other file,
    // hence the total of 11 checked below.
    Fault(kPackage, bundles[3].name, "status");
    auto d = Update();
    EXPECT_EQ(package->GetPackageVersion(), "2.0.0");
    ASSERT_EQ(d->TotalDownloadCount(), 10);
    int64_t total = 0;
    for (auto& b : bundles)
        total += static_cast<int64_t>(b.stored.size());
    // The total covers each file once at its stored size; a retry does not add to it.
    EXPECT_EQ(d->TotalDownloadBytes(), total);
    std::vector<std::pair<int, int64_t>> progress;
    // Attached before Download, which begins the transfers, so that no progress is missed.
    d->OnDownloadProgressCallback = [&](int, int count, int64_t, int64_t bytes) {
        progress.emplace_back(count, bytes);
    };
    Download(d);
    ASSERT_EQ(d->Status(), EOperationStatus::Succeed) << d->Error();
    for (size_t i = 0; i < bundles.size(); ++i) {
        SCOPED_TRACE(bundles[i].name);
        EXPECT_EQ(Cached(bundles[i]), std::string(bundles[i].stored.begin(), bundles[i].stored.end()));
        EXPECT_EQ(Requests(bundles[i].name), i == 3 ? 2 : 1);
        EXPECT_EQ(LoadText(static_cast<int>(i)).value_or(""), bundles[i].text);
    }
    // The cast is unchecked and relies on the package being in host mode, whose downloader is of
    // this type.
    EXPECT_EQ(std::static_pointer_cast<engine::HostDownloaderOperation>(d)->RequestCount(), 11);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(10, total));
    auto stats = Stats();
    EXPECT_LE(stats["max_concurrent"].get<int>(), 11) << "ten transfers and the probe at most";
    EXPECT_EQ(List(CacheFiles(kPackage)).size(), 10u) << "no part is left";
    // The version request carries the generation and the time stamp.
    bool sawVersion = false;
    // Compares only the start of each request, because the time stamp after "t=" differs from run
    // to run.
    for (auto& p : stats["requests"])
        if (p.get<std::string>().rfind(
                FilePath(kPackage, "PackageManifest_Patch.version") + "?generation=1&t=", 0) == 0)
            sawVersion = true;
    EXPECT_TRUE(sawVersion);
}

TEST_F(HostPackageTest, ALargeFileCutMidwayIsResumedWithARangeRequest) {
    // The sizes lie on either side of the 1 MiB from which a file is resumed: 3 MiB and 500 bytes.
    Publish(kPackage, "2.0.0", {3u << 20, 500});
    Init();
    Fault(kPackage, bundles[0].name, "cut");
    Fault(kPackage, bundles[1].name, "cut");
    auto d = Update();
    Download(d);
    ASSERT_EQ(d->Status(), EOperationStatus::Succeed) << d->Error();
    EXPECT_EQ(Cached(bundles[0]), std::string(bundles[0].stored.begin(), bundles[0].stored.end()));
    EXPECT_EQ(Cached(bundles[1]), std::string(bundles[1].stored.begin(), bundles[1].stored.end()));
    auto ranges = Stats()["ranges"];
    ASSERT_EQ(ranges.size(), 1u) << "only the file of at least 1 MiB resumes; the small one starts over";
    EXPECT_EQ(ranges[0]["path"], FilePath(kPackage, bundles[0].name));
    const std::string range = ranges[0]["range"];
    // Skips the six characters of "bytes="; the conversion stops at the dash, so "bytes=1048576-"
    // gives 1048576.
    const uint64_t from = std::stoull(range.substr(6));
    EXPECT_GT(from, 0u);
    // Strictly between zero and the full size: bytes from the first try were kept, and some were
    // still to come.
    EXPECT_LT(from, bundles[0].stored.size());
    EXPECT_EQ(Requests(bundles[0].name), 2);
    EXPECT_EQ(LoadText(0).value_or(""), bundles[0].text);
}

TEST_F(HostPackageTest, AFileWhoseHashDoesNotMatchIsRefusedAndFetchedAgain) {
    // Three retries follow the first try, so four corrupt answers use up every attempt, while a
    // single one leaves a good second try.
    struct Case {
        const char* name;
        int corruptions;
        bool succeeds;
    } cases[] = {{"refused once, then fetched", 1, true}, {"refused on every try", 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty cache and fresh server counts. The framework's own SetUp ran
        // before this and its TearDown follows the last case, so the calls stay paired.
        TearDown();
        SetUp();
        // 2 MiB is large enough to be resumed, so the absence of range requests below is due to
        // the refusal and not to the size.
        Publish(kPackage, "2.0.0", {2u << 20, 700});
        Init();
        Fault(kPackage, bundles[0].name, "corrupt", c.corruptions);
        // Has to exist before the update and download whose messages it collects.
        engine::LogCapture log;
        auto d = Update();
        Download(d);
        EXPECT_EQ(d->Status() == EOperationStatus::Succeed, c.succeeds) << d->Error();
        EXPECT_TRUE(log.Contains("differs from the manifest's " + bundles[0].hash));
        EXPECT_EQ(Stats()["ranges"].size(), 0u) << "a refused file is fetched whole, never resumed";
        const auto files = List(CacheFiles(kPackage));
        if (c.succeeds) {
            EXPECT_EQ(Cached(bundles[0]), std::string(bundles[0].stored.begin(), bundles[0].stored.end()));
            EXPECT_EQ(Requests(bundles[0].name), 2);
        } else {
            EXPECT_NE(d->Error().find(bundles[0].name), std::string::npos) << d->Error();
            EXPECT_EQ(std::count(files.begin(), files.end(), bundles[0].hash), 0)
                << "never under its final name";
            // The partial file must be gone as well, or a later run could resume from refused
            // bytes.
            EXPECT_EQ(std::count(files.begin(), files.end(), bundles[0].hash + ".part"), 0);
            EXPECT_EQ(Requests(bundles[0].name), 4) << "the first try and three more";
        }
    }
}

TEST_F(HostPackageTest, AFullCacheHasNothingToFetchAndTheSavedManifestServesWithoutTheCdn) {
    Publish(kPackage, "2.0.0", {900, 1200, 1500});
    Init();
    Download(Update());
    // The second update reads the same version and manifest again; the empty downloader shows that
    // cached files are not queued.
    auto again = Update();
    EXPECT_EQ(again->TotalDownloadCount(), 0);
    // A new run starts from the saved manifest and reads its bundles from the cache, CDN or not.
    App::Res()->DestroyPackage(kPackage);
    // Stopped before the new Init, so the manifest and the text checked below can come only from
    // disk.
    server->Stop();
    Init();
    // Unlike in the first test, where nothing had been saved, Init alone now yields an active
    // manifest.
    ASSERT_NE(package->ActiveManifest(), nullptr);
    EXPECT_EQ(package->GetPackageVersion(), "2.0.0");
    for (auto& b : package->ActiveManifest()->bundles)
        EXPECT_TRUE(package->IsCached(b)) << b.name;
    EXPECT_EQ(LoadText(2).value_or(""), bundles[2].text);
}

TEST_F(HostPackageTest, TheCleanUpRemovesCachedFilesTheManifestNoLongerLists) {
    Publish(kPackage, "2.0.0", {900, 1200});
    Init();
    Download(Update());
    // Copied now because the next Publish replaces `bundles`.
    const std::string stale = bundles[1].hash;
    Publish(kPackage, "3.0.0", {900, 1300}); // bundle 1 changed, bundle 0 did not
    // Has the shape of a cached file's partial name, 64 hex digits and ".part", but belongs to no
    // listed bundle.
    WriteText(CacheFiles(kPackage) / (std::string(64, 'e') + ".part"), "left by a cut transfer");
    auto d = Update();
    EXPECT_EQ(d->TotalDownloadCount(), 1) << "the unchanged bundle stays cached";
    Download(d);
    // Runs after Update has made 3.0.0 the active manifest, since that manifest decides which
    // files are still in use. Bundle 1's old file and the stray part go, and two files remain.
    auto clear = package->ClearUnusedCacheFilesAsync();
    Finish(clear);
    EXPECT_EQ(clear->Status(), EOperationStatus::Succeed) << clear->Error();
    std::vector<std::string> expected = {bundles[0].hash, bundles[1].hash};
    // The hashes come in no fixed order, so the expected names are sorted to match the listing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(List(CacheFiles(kPackage)), expected) << "gone: " << stale;
}

// What the CDN says is outside input: a manifest or version that could become a path, size a buffer
// or name the wrong thing is refused whole, and the manifest in use stays.
TEST_F(HostPackageTest, UnsafeManifestsAndVersionsAreRefused) {
    // A well-formed hash, so that a case fails for the one field it spoils and not for this one.
    const std::string hash(64, 'a');
    // Takes JSON values rather than strings and numbers, so a case can pass the wrong type, such
    // as 5 for the name or "10" for the size.
    auto bundle = [&](nlohmann::json name, nlohmann::json size, nlohmann::json h) {
        return nlohmann::json{{"name", name}, {"size", size}, {"hash", h}, {"assets", {"Assets/A.json"}}};
    };
    struct Case {
        const char* name;
        nlohmann::json bundles;
        const char* error;
    } cases[] = {
        {"parent folder", {bundle("../../evil.bundle", 10, hash)}, "unsafe name"},
        {"absolute path", {bundle("/etc/passwd", 10, hash)}, "unsafe name"},
        {"sub-folder", {bundle("a/b.bundle", 10, hash)}, "unsafe name"},
        {"back-slash", {bundle("a\\b.bundle", 10, hash)}, "unsafe name"},
        {"hidden file", {bundle(".bundle", 10, hash)}, "unsafe name"},
        {"empty name", {bundle("", 10, hash)}, "unsafe name"},
        {"space", {bundle("a b.bundle", 10, hash)}, "unsafe name"},
        {"non-ASCII", {bundle("b\xc3\xa9.bundle", 10, hash)}, "unsafe name"},
        {"name not text", {bundle(5, 10, hash)}, "unsafe name"},
        {"negative size", {bundle("a.bundle", -1, hash)}, "bad size"},
        {"size past the limit", {bundle("a.bundle", 3ull << 30, hash)}, "bad size"},
        {"size as text", {bundle("a.bundle", "10", hash)}, "bad size"},
        {"no size",
         {nlohmann::json{{"name", "a.bundle"}, {"hash", hash}, {"assets", {"Assets/A.json"}}}},
         "no size"},
        {"short hash", {bundle("a.bundle", 10, "abc")}, "bad hash"},
        {"hash a path", {bundle("a.bundle", 10, "../" + std::string(61, 'a'))}, "bad hash"},
        {"listed twice", {bundle("a.bundle", 10, hash), bundle("a.bundle", 10, hash)}, "listed twice"},
        {"not a list", nlohmann::json::object(), "not a manifest"},
    };
    // A good release is installed first, so there is an active manifest that each refusal must
    // leave in place.
    Publish(kPackage, "2.0.0", {900});
    Init();
    Download(Update());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Package and version are correct, which leaves the bundle list as the only reason to
        // refuse.
        nlohmann::json m = {{"package", kPackage}, {"version", "9.0.0"}, {"bundles", c.bundles}};
        WriteText(PackageFolder(kPackage) / "PackageManifest_Patch_9.0.0.json", m.dump());
        // The version is given directly, so the published version file can go on saying 2.0.0.
        auto op = package->UpdatePackageManifestAsync("9.0.0", true, 60);
        Finish(op);
        EXPECT_EQ(op->Status(), EOperationStatus::Failed);
        EXPECT_NE(op->Error().find(c.error), std::string::npos) << op->Error();
        EXPECT_EQ(package->GetPackageVersion(), "2.0.0");
    }
    // A manifest of another package or version, and versions that are no file names.
    WriteText(PackageFolder(kPackage) / "PackageManifest_Patch_9.0.0.json",
              R"({"package":"Other","version":"9.0.0","bundles":[]})");
    auto other = package->UpdatePackageManifestAsync("9.0.0", true, 60);
    Finish(other);
    EXPECT_NE(other->Error().find("names the package \"Other\""), std::string::npos) << other->Error();
    // Each of these would become part of a manifest's file name: "../../x" would climb out of the
    // folder, and 300 digits make an overlong name.
    for (const std::string& v :
         std::vector<std::string>{"../../x", "1.0/2", "", " ", std::string(300, '1')}) {
        SCOPED_TRACE(v.substr(0, 20));
        WriteText(PackageFolder(kPackage) / "PackageManifest_Patch.version", v);
        auto op = package->UpdatePackageVersionAsync(false, 60);
        Finish(op);
        EXPECT_EQ(op->Status(), EOperationStatus::Failed);
    }
    // The saved folder still holds just the two files of 2.0.0, so neither a refused manifest nor
    // a refused version was written there.
    EXPECT_EQ(List(data / "yoo" / kPackage / "ManifestFiles"),
              (std::vector<std::string>{"PackageManifest_Patch.version", "PackageManifest_Patch_2.0.0.json"}))
        << "nothing refused was kept";
    EXPECT_EQ(ReadText(data / "yoo" / kPackage / "ManifestFiles/PackageManifest_Patch.version"), "2.0.0");
}
