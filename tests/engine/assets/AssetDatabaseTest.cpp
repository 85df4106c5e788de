/*
 * Checks asset addresses, the provider chain behind AssetDatabase and the loading of text, sprites
 * and textures. Tests that need files build a TempContent, which swaps its own folder provider in
 * for the default ones and puts those back when it goes out of scope. The provider list, cache and
 * settings are shared by the whole process, so a test that changes them must restore them. Writing
 * a file through TempContent also calls ClearCache, so checks that two loads give the same object
 * must not have a write between them.
 */
#include <gtest/gtest.h>

#include "TempContent.h"
#include "engine/assets/AssetAddress.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FolderAssetProvider.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

// The prefix match is case-sensitive, and an empty, "." or ".." segment, a backslash or a trailing
// slash makes the address invalid.
TEST(AssetAddress, AcceptsPathsUnderTheRootAndRefusesEscapes) {
    struct Case {
        const char* address;
        bool ok;
        const char* rel;
    };
    const Case cases[] = {
        {"Assets/VantorelleGame/Bundles/Prefab/Views/HomeView.prefab", true,
         "VantorelleGame/Bundles/Prefab/Views/HomeView.prefab"},
        {"Assets/a.png", true, "a.png"},
        {"Assets/a..b/c.png", true, "a..b/c.png"}, // dots inside a name are fine
        {"Assets/../secret.txt", false, ""},
        {"Assets/x/../../secret.txt", false, ""},
        {"Assets/./x.png", false, ""},
        {"/etc/passwd", false, ""},
        {"Assets//etc/passwd", false, ""},
        {"Assets/x\\..\\y", false, ""},
        {"assets/x.png", false, ""},
        {"Assets/", false, ""},
        {"Assets/x/", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        std::string rel, err;
        EXPECT_EQ(AssetAddress::ToRelativePath(c.address, rel, err), c.ok) << c.address;
        // The relative path is compared for accepted addresses only; a refused one must explain
        // itself through err.
        if (c.ok)
            EXPECT_EQ(rel, c.rel);
        else
            EXPECT_FALSE(err.empty()) << c.address;
    }
    // Extension lowers the case, so "B.PNG" gives ".png".
    EXPECT_EQ(AssetAddress::Extension("Assets/a/B.PNG"), ".png");
    // The dot belongs to the folder "a.b", not to the file name "c", so there is no extension.
    EXPECT_EQ(AssetAddress::Extension("Assets/a.b/c"), "");
    EXPECT_EQ(AssetAddress::Stem("Assets/Levels/l01_kitchen_normal.scene"), "l01_kitchen_normal");
    // The old extension is replaced, not kept: "coin.png" becomes "coin.sprite.json", the name
    // under which a sprite's metadata is stored.
    EXPECT_EQ(AssetAddress::WithExtension("Assets/UI/coin.png", ".sprite.json"),
              "Assets/UI/coin.sprite.json");
}

TEST(AssetDatabase, ServesBytesAndTextFromTheContentFolder) {
    vt_test::TempContent content;
    std::string addr = content.Write("Game/Config/a.txt", "hello");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(AssetDatabase::LoadBytes(addr, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
    EXPECT_EQ(AssetDatabase::LoadText(addr).value_or(""), "hello");
    EXPECT_TRUE(AssetDatabase::Exists(addr));

    LogCapture log;
    // The vector still holds "hello" from the load above, so the next check proves that a failed
    // load empties it.
    EXPECT_FALSE(AssetDatabase::LoadBytes("Assets/Game/Config/missing.txt", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Assets: cannot load \"Assets/Game/Config/missing.txt\": no such asset"));
}

TEST(AssetDatabase, NeverReadsOutsideItsRoot) {
    vt_test::TempContent content;
    // The secret really exists one level above the content folder, so "Assets/../secret.txt" would
    // find it if the path were followed. A false result therefore means refusal, not a missing
    // file.
    content.WriteOutside("secret.txt", "top secret");
    content.Write("inside.txt", "ok");
    LogCapture log;
    std::vector<uint8_t> bytes;
    for (const char* addr :
         {"Assets/../secret.txt", "Assets/sub/../../secret.txt", "/secret.txt", "Assets//secret.txt"}) {
        EXPECT_FALSE(AssetDatabase::Exists(addr)) << addr;
        EXPECT_FALSE(AssetDatabase::LoadBytes(addr, bytes)) << addr;
        EXPECT_TRUE(bytes.empty());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "may not step out of its folder"));
    // The provider on its own is just as strict.
    FolderAssetProvider p(content.contentDir());
    EXPECT_FALSE(p.Has("Assets/../secret.txt"));
    EXPECT_FALSE(p.Read("Assets/../secret.txt", bytes));
    // A successful read through the same provider shows that the refusals above do not come from a
    // wrong root folder.
    EXPECT_TRUE(p.Read("Assets/inside.txt", bytes));
}

TEST(AssetDatabase, AsksProvidersInOrderAndTheFirstThatHasItWins) {
    vt_test::TempContent content;
    content.Write("UI/both.png", "from content");
    content.WriteOutside("generated/UI/both.png", "from generated");
    content.WriteOutside("generated/UI/only_generated.png", "rasterised");
    // TempContent added its provider first, so this one is asked second: "both.png" comes from
    // content, and only a file that content lacks falls through to here.
    AssetDatabase::AddProvider(std::make_shared<FolderAssetProvider>(content.root() + "/generated"));
    EXPECT_EQ(AssetDatabase::LoadText("Assets/UI/both.png").value_or(""), "from content");
    EXPECT_EQ(AssetDatabase::LoadText("Assets/UI/only_generated.png").value_or(""), "rasterised");
    auto front = std::make_shared<FolderAssetProvider>(content.root() + "/generated");
    // The second argument puts the provider ahead of the others, which turns the result for
    // "both.png" around.
    AssetDatabase::AddProvider(front, true);
    EXPECT_EQ(AssetDatabase::LoadText("Assets/UI/both.png").value_or(""), "from generated");
    // The earlier provider over the same folder was added at the back, so content wins again once
    // the front one is gone.
    AssetDatabase::RemoveProvider(front);
    EXPECT_EQ(AssetDatabase::LoadText("Assets/UI/both.png").value_or(""), "from content");
}

TEST(AssetDatabase, DefaultRootsComeFromSettings) {
    AppConfig::Set("assets.contentDir", "/tmp/vt-content-x");
    AppConfig::Set("assets.generatedDir", "/tmp/vt-generated-x");
    EXPECT_EQ(AssetDatabase::ContentRoot(), "/tmp/vt-content-x");
    EXPECT_EQ(AssetDatabase::GeneratedRoot(), "/tmp/vt-generated-x");
    // The settings must be in place before this call, because the two folder providers are built
    // from them: content first, generated second.
    AssetDatabase::UseDefaultProviders();
    auto ps = AssetDatabase::Providers();
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0]->Describe(), "folder /tmp/vt-content-x");
    EXPECT_EQ(ps[1]->Describe(), "folder /tmp/vt-generated-x");
    // Settings and providers outlive the test. Clearing the settings and building the defaults
    // again keeps the /tmp folders from leaking into later tests.
    AppConfig::Clear();
    AssetDatabase::UseDefaultProviders();
    EXPECT_EQ(AssetDatabase::ContentRoot(), std::string(VT_SOURCE_DIR) + "/content");
}

TEST(AssetDatabase, SpritesComeFromPngsWithOptionalMetadataAndFromTheGeneratedFolder) {
    vt_test::TempContent content;
    std::string plain = content.WritePng("UI/plain.png", 8, 4);
    std::string sliced = content.WritePng("UI/panel.png", 64, 32);
    // The rect covers 48 of the texture's 64 pixels in width, so the checks below can tell the
    // sprite's size from the texture's.
    content.Write("UI/panel.sprite.json", R"({"pivot": [0, 1], "border": [8, 6, 8, 6], "pixelsPerUnit": 64,
                                             "rect": [0, 0, 48, 32]})");
    auto a = AssetDatabase::LoadSprite(plain);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "plain");
    // Without metadata the sprite covers the whole picture, with its pivot in the centre and 100
    // pixels per unit.
    EXPECT_EQ(a->rect(), (Rect{0, 0, 8, 4}));
    EXPECT_EQ(a->normalizedPivot(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(a->pixelsPerUnit(), 100);
    EXPECT_EQ(AssetDatabase::LoadSprite(plain), a); // one live sprite per address

    auto b = AssetDatabase::LoadSprite(sliced);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect(), (Rect{0, 0, 48, 32}));
    EXPECT_EQ(b->normalizedPivot(), Vec2(0, 1));
    EXPECT_EQ(b->border(), (Vec4{8, 6, 8, 6}));
    EXPECT_FLOAT_EQ(b->pixelsPerUnit(), 64);
    EXPECT_EQ(b->texture()->width(), 64);

    // An SVG source in content/, its PNG in the generated folder.
    content.Write("UI/icon.svg", "<svg/>");
    // The last argument drops the "content/" prefix, so the file lands in <root>/generated. The
    // returned address would start with "Assets/generated/", which is why the load below spells
    // out its own.
    content.WritePng("generated/UI/icon.png", 16, 16, true);
    AssetDatabase::AddProvider(std::make_shared<FolderAssetProvider>(content.root() + "/generated"));
    auto c = AssetDatabase::LoadSprite("Assets/UI/icon.png");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->texture()->width(), 16);

    LogCapture log;
    content.WritePng("UI/bad.png", 4, 4);
    // The picture itself is valid. Metadata of the wrong type fails the whole sprite instead of
    // falling back to the default pivot.
    content.Write("UI/bad.sprite.json", R"({"pivot": "middle"})");
    EXPECT_EQ(AssetDatabase::LoadSprite("Assets/UI/bad.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sprite metadata \"Assets/UI/bad.sprite.json\" is not valid"));
    content.Write("UI/broken.png", "not a png");
    EXPECT_EQ(AssetDatabase::LoadSprite("Assets/UI/broken.png"), nullptr);
    EXPECT_EQ(AssetDatabase::LoadSprite("Assets/UI/none.png"), nullptr);
}

TEST(AssetDatabase, PicturesDecodedSideBySideJoinTheCacheInTheirOrder) {
    vt_test::TempContent content;
    std::vector<std::string> addresses;
    // Each picture gets its own width, 8 + i, so p3 is 11 wide and a result in the wrong slot
    // shows up.
    for (int i = 0; i < 12; ++i)
        addresses.push_back(content.WritePng("Level/p" + std::to_string(i) + ".png", 8 + i, 4));
    content.Write("Level/broken.png", "not a png");
    // Loaded after the last write, since a write clears the cache, and held so that the texture
    // stays alive for the batch.
    auto held = AssetDatabase::LoadTexture(addresses[3]); // already live: handed back, not decoded again
    auto got = AssetDatabase::LoadTextures(addresses);
    ASSERT_EQ(got.size(), addresses.size());
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(got[static_cast<size_t>(i)], nullptr) << i;
        EXPECT_EQ(got[static_cast<size_t>(i)]->width(), 8 + i) << "in the order asked";
        EXPECT_EQ(AssetDatabase::LoadTexture(addresses[static_cast<size_t>(i)]), got[static_cast<size_t>(i)])
            << "later loads find it";
    }
    EXPECT_EQ(got[3], held);
    // Failures come back as null, logged (decoded on this thread: one picture needs no worker).
    LogCapture log;
    auto failed = AssetDatabase::LoadTextures({"Assets/Level/broken.png", "Assets/Level/none.png"});
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], nullptr);
    EXPECT_EQ(failed[1], nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level/broken.png"));
    EXPECT_TRUE(AssetDatabase::LoadTextures({}).empty());
    // Failures among pictures that decode, on the workers too: no worker leaves SDL's error text
    // behind, which the sanitizer build's leak check would report.
    std::vector<std::string> broken;
    for (int i = 0; i < 24; ++i)
        broken.push_back(content.Write("Level/broken" + std::to_string(i) + ".png", "not a png either"));
    std::vector<std::string> mixed = addresses;
    // Indices 0 to 3 stay good, 4 to 27 are the 24 broken files and 28 to 35 are the remaining
    // good ones.
    mixed.insert(mixed.begin() + 4, broken.begin(), broken.end());
    auto some = AssetDatabase::LoadTextures(mixed);
    ASSERT_EQ(some.size(), mixed.size());
    // Each slot must be null exactly when its file is broken, so a failure may neither shift nor
    // spoil its neighbours.
    for (size_t i = 0; i < mixed.size(); ++i)
        EXPECT_EQ(some[i] == nullptr, i >= 4 && i < 4 + broken.size()) << mixed[i];
}
