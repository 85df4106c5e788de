// A start-up fixture with a package published on the loopback CDN the way the content build
// publishes one: head/tail-scrambled bundles, their manifest (name, size, SHA-256, CRC-32, assets)
// and the version file under "Bundles/Android/<package>/". Faults for the next requests of a file
// are set on the server ("status", "cut", "corrupt").
#pragma once
#include <zlib.h>

#include "delivery/HTXOR.h"
#include "delivery/RemoteServices.h"
#include "delivery/StartUpFixture.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/crypto/Sha256.h"
#include "engine/web/UrlEscape.h"

// Publish writes a release into the served folder and keeps the expected values in `bundles`,
// which tests compare with what the client cached or loaded. Fault and Stats talk to the running
// server over HTTP, so both need StartServer first, and so does WriteHostSettings if the settings
// are to carry the server's URL.
struct HostCdnFixture : StartUpFixture {
    struct Bundle {
        std::string name, address, text;
        // The scrambled bytes as served. Size, CRC-32 and `hash` are taken over these, while
        // `text` is the readable content inside.
        std::vector<uint8_t> stored;
        std::string hash;
    };
    // Describes the latest Publish only, with entry i made from sizes[i]. Copy a hash that is
    // needed later before publishing again.
    std::vector<Bundle> bundles;

    static std::string AddressOf(int i) {
        return "Assets/VantorelleGame/Tables/T" + std::to_string(i) + ".json";
    }
    std::filesystem::path PackageFolder(const std::string& package) const {
        return served / "Bundles" / RemoteServices::Platform / package;
    }
    // The URL path of the file that PackageFolder locates on disk; it starts with a slash and has
    // no query.
    std::string FilePath(const std::string& package, const std::string& file) const {
        return std::string("/Bundles/") + RemoteServices::Platform + "/" + package + "/" + file;
    }
    // `sizes[i]` bytes of text in bundle i (at least a few dozen bytes: the bundle adds its header).
    void Publish(const std::string& package, const std::string& version, const std::vector<size_t>& sizes) {
        // Only the list is cleared, not the served folder. Bundle names carry no version, so a
        // second release overwrites bundles of the same index, while manifests, named by version,
        // stay side by side.
        bundles.clear();
        nlohmann::json list = nlohmann::json::array();
        for (size_t i = 0; i < sizes.size(); ++i) {
            Bundle b;
            b.name = package + "_b" + std::to_string(i) + ".bundle";
            b.address = AddressOf(static_cast<int>(i));
            // The text depends on index and size alone, so publishing bundle 0 again with 900
            // bytes gives the same text, and tests rely on its hash staying the same.
            b.text = "{\"n\":" + std::to_string(i) + ",\"pad\":\"";
            // Stops two characters short to leave room for the closing quote and brace: for 900
            // the loop ends at 898. For bundle 0 the opening part takes 14 characters, so a size
            // below 16 still gives 16.
            for (size_t k = 0; b.text.size() + 2 < sizes[i]; ++k)
                b.text += static_cast<char>('a' + (k * 7 + i) % 26);
            b.text += "\"}";
            engine::BundleWriter w;
            w.Add(b.address, {b.text.begin(), b.text.end()});
            b.stored = w.Finish();
            // Scrambling works in place and has to come before the hash, CRC-32 and size are
            // taken, or the manifest would describe bytes the server never sends.
            EncryptoHTXOR::XORBytes(b.stored, DecryptoHTXOR::HKEY(), DecryptoHTXOR::TKEY());
            const std::string bytes(b.stored.begin(), b.stored.end());
            b.hash = engine::Sha256::Hex(bytes);
            char crc[16];
            // Padded to eight digits so that leading zeros are kept.
            std::snprintf(
                crc, sizeof crc, "%08x",
                static_cast<unsigned>(crc32(0L, b.stored.data(), static_cast<uInt>(b.stored.size()))));
            WriteText(PackageFolder(package) / b.name, bytes);
            list.push_back({{"name", b.name},
                            {"size", b.stored.size()},
                            {"crc32", crc},
                            {"hash", b.hash},
                            {"assets", {b.address}}});
            bundles.push_back(std::move(b));
        }
        nlohmann::json m = {{"package", package}, {"version", version}, {"bundles", list}};
        WriteText(PackageFolder(package) / ("PackageManifest_" + package + "_" + version + ".json"),
                  m.dump());
        // Holds just the version, from which a client builds the manifest's file name: "2.0.0" of
        // Patch leads to PackageManifest_Patch_2.0.0.json.
        WriteText(PackageFolder(package) / ("PackageManifest_" + package + ".version"), version);
    }
    // The next `times` requests of the package file fail as `kind` says.
    void Fault(const std::string& package, const std::string& file, const std::string& kind, int times = 1,
               int code = 503) {
        // The path is escaped because it travels as a query value. Waiting for the answer below
        // ensures that the fault is in place before the caller's next request.
        auto r = engine::WebRequest::Get(server->Url(
            "/__fault?path=" + engine::UrlEscape::Component(FilePath(package, file)) + "&kind=" + kind +
            "&times=" + std::to_string(times) + "&code=" + std::to_string(code)));
        bool done = false;
        r->Send([&](engine::WebRequest&) { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }));
        ASSERT_EQ(r->result(), engine::WebResult::Success) << r->error();
    }
    nlohmann::json Stats() {
        auto probe = engine::WebRequest::Get(server->Url("/__stats"));
        probe->SetRequestHeader("Connection", "close");
        bool done = false;
        probe->Send([&](engine::WebRequest&) { done = true; });
        // A probe that does not finish gives a null value, and text that is not JSON gives a
        // discarded one instead of an exception.
        if (!StepUntil([&] { return done; })) return {};
        return nlohmann::json::parse(probe->text(), nullptr, false);
    }
    // A settings asset listing `package` in `playMode`, with the loopback server as both CDN bases.
    void WriteHostSettings(const std::string& package, int playMode) {
        // Without a server both bases fall back to a fixed loopback port, so settings can still be
        // written.
        const std::string cdn = server ? server->Url("") : "http://127.0.0.1:9";
        nlohmann::json j = {{"buildPipeline", "BuiltinBuildPipeline"},
                            {"builtinPackageList",
                             {{{"packageName", "DefaultPackage"},
                               {"playMode", 0},
                               {"generation", "1"},
                               {"yooVersion", "1.0.0"}},
                              {{"packageName", package},
                               {"playMode", playMode},
                               {"generation", "1"},
                               {"yooVersion", "1.0.0"}}}},
                            {"defaultPackageName", "DefaultPackage"},
                            {"hostUrl", "https://api.test"},
                            {"cdnUrl", cdn},
                            {"cdnUrlFallback", cdn}};
        WriteText(packaged / "Resources/GameSetting.json", j.dump());
    }
    // Files in here are named by their manifest hash, not by bundle name.
    std::filesystem::path CacheFiles(const std::string& package) const {
        return data / "yoo" / package / "CacheFiles";
    }
};
