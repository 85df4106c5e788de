/*
 * Checks the typed key-value storage that LocalStorageKit builds on PrefsStore. A value is stored
 * under the player id, an underscore and the key, while one registry without a player prefix maps
 * each key to a type code: 0 for int, 1 for float, 2 for string and 3 for bool. Writes stay in
 * memory until a flush, so tests of persistence go through Restart, which reopens the file and
 * makes a new kit. The last tests cover the document gathered for the server and damaged stored
 * data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/Utility.h"
#include "framework/support/EngineFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;

namespace {

class LocalStorageKitTest : public EngineFixture {
protected:
    // A "restart": the store re-reads its file and a new kit is made.
    LocalStorageKit Restart() {
        // Reopening drops whatever was not flushed. It has to come before the new kit, whose
        // constructor reads the key registry from the store.
        PrefsStore::Open(PrefsStore::FilePath());
        return LocalStorageKit();
    }
};

TEST_F(LocalStorageKitTest, TypedValuesAndTheBoolRule) {
    LocalStorageKit kit;
    kit.SetData("i", 7);
    kit.SetData("f", 0.25f);
    kit.SetData("s", "text");
    kit.SetData("b", true);
    EXPECT_EQ(kit.GetData("i", 0), 7);
    EXPECT_EQ(kit.GetData("f", 0.f), 0.25f);
    EXPECT_EQ(kit.GetData("s", ""), "text");
    EXPECT_TRUE(kit.GetData("b", false));
    EXPECT_EQ(kit.GetData("b", 0), 1) << "a bool is stored as the int 1";
    // The key exists, so the default of true is not used: the stored 2 is compared with 1 and
    // reads as false.
    kit.SetData("two", 2);
    EXPECT_FALSE(kit.GetData("two", true)) << "only 1 reads as true";
    EXPECT_TRUE(kit.GetData("absent", true));
    EXPECT_EQ(kit.GetData("absent", std::string("d")), "d");
}

TEST_F(LocalStorageKitTest, RegistryListsEachKeyOnceWithItsLatestType) {
    LocalStorageKit kit;
    kit.SetData("BGM_VOLUME", 1.f);
    kit.SetData("BGM_MUTE", 0);
    kit.SetData("BGM_VOLUME", 1.f); // unchanged type: still written
    kit.SetData("x", 1);
    // The key changes from int to string. Its registry entry goes from 0 to 2 and keeps its place
    // between BGM_MUTE and flag.
    kit.SetData("x", "now a string");
    kit.SetData("flag", false);
    EXPECT_EQ(PrefsStore::GetString("STORAGE_ALL_KEYS_KEY"),
              R"({"BGM_VOLUME":1,"BGM_MUTE":0,"x":2,"flag":3})");
    // The registry is not player scoped; a restarted kit reads it back.
    LocalStorageKit again;
    EXPECT_EQ(again.RegistryJson(), R"({"BGM_VOLUME":1,"BGM_MUTE":0,"x":2,"flag":3})");
}

TEST_F(LocalStorageKitTest, EmptyKeysAndIdsAreRefused) {
    LocalStorageKit kit;
    kit.SetData("a", 1);
    std::string before = PrefsStore::GetString("STORAGE_ALL_KEYS_KEY");
    auto keysBefore = PrefsStore::Keys();
    LogCapture log;
    kit.SetData("", 5);
    kit.SetData("", "x");
    EXPECT_EQ(kit.GetData("", 9), 9);
    // Two refused writes and one refused read make three lines. The read still returns the
    // caller's default, 9.
    EXPECT_EQ(log.Count("key 为空"), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "key 为空"));
    EXPECT_EQ(PrefsStore::GetString("STORAGE_ALL_KEYS_KEY"), before);
    EXPECT_EQ(PrefsStore::Keys(), keysBefore);
    std::string id = kit.GetPlayerID();
    // An empty id is logged and the current player stays selected, so the values stored so far
    // remain reachable.
    kit.SetPlayerID("");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "id 为空"));
    EXPECT_EQ(kit.GetPlayerID(), id);
}

TEST_F(LocalStorageKitTest, PlayerScopeIsTheStoredRandomDeviceId) {
    LocalStorageKit kit;
    std::string id = kit.GetPlayerID();
    EXPECT_EQ(id, engine::Platform::DeviceUniqueIdentifier());
    EXPECT_EQ(id, kit.GetDeviceId());
    EXPECT_EQ(id.size(), 32u);
    std::string machineId;
    // On a machine without this file the string stays empty, and the comparison below still holds
    // because the id has 32 characters.
    std::ifstream("/etc/machine-id") >> machineId;
    EXPECT_NE(id, machineId);
    kit.SetData("coin", 12);
    EXPECT_EQ(PrefsStore::GetInt(id + "_coin"), 12);
    // The values sit behind the id in the store, so both have to be on disk before the cached id
    // is dropped. A different id after the restart would look for "coin" under another prefix and
    // find nothing.
    ASSERT_TRUE(kit.Save());
    // A restart of the process keeps the same id, so the values are found again.
    engine::Platform::ResetCache();
    LocalStorageKit after = Restart();
    EXPECT_EQ(after.GetPlayerID(), id);
    EXPECT_EQ(after.GetData("coin", 0), 12);
}

TEST_F(LocalStorageKitTest, TwoPlayerIdsShareOneRegistryButNotValues) {
    LocalStorageKit kit;
    kit.SetPlayerID("p1");
    kit.SetData("coin", 1);
    kit.SetPlayerID("p2");
    // The default of -1 tells a missing value apart from the 1 stored for the other player.
    EXPECT_EQ(kit.GetData("coin", -1), -1);
    kit.SetData("coin", 2);
    kit.SetData("hint", 3);
    kit.SetPlayerID("p1");
    EXPECT_EQ(kit.GetData("coin", -1), 1);
    // The player p1 has no value for "hint", yet it is listed: a registry entry says that some
    // player wrote the key, not that the current one did.
    EXPECT_EQ(kit.RegistryJson(), R"({"coin":0,"hint":0})");
}

TEST_F(LocalStorageKitTest, ValuesReachANewProcessOnlyAfterAFlush) {
    {
        LocalStorageKit kit;
        kit.SetData("saved", 1);
        ASSERT_TRUE(kit.Save());
        // Written after Save, so this value is gone once the file is read again.
        kit.SetData("lost", 1);
    }
    LocalStorageKit kit = Restart();
    EXPECT_EQ(kit.GetData("saved", 0), 1);
    EXPECT_EQ(kit.GetData("lost", 0), 0);
    kit.SetData("paused", 1);
    kit.OnApplicationPause(false);
    EXPECT_TRUE(PrefsStore::HasUnsavedChanges()) << "resuming does not flush";
    kit.OnApplicationPause(true);
    EXPECT_FALSE(PrefsStore::HasUnsavedChanges());
    kit.SetData("destroyed", 1);
    // Destroy flushes as well, which is why "destroyed" is found by the third kit without a call
    // to Save.
    kit.Destroy();
    LocalStorageKit third = Restart();
    EXPECT_EQ(third.GetData("paused", 0), 1);
    EXPECT_EQ(third.GetData("destroyed", 0), 1);
}

TEST_F(LocalStorageKitTest, StorageVersionAndTheGatheredDocument) {
    LocalStorageKit kit;
    kit.SetData("name", "Ann");
    kit.SetData("coin", 5);
    kit.SetData("vol", 0.5f);
    kit.SetData("music", true);
    LogCapture log;
    // The version is stored as an ordinary int key. It therefore shows up in the registry with
    // code 0 and inside intData, besides the document's own storage_version field.
    kit.SetStorageVersion(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "更新Storage Version：3"));
    EXPECT_EQ(kit.GetStorageVersion(), 3);
    EXPECT_EQ(kit.RegistryJson(), R"({"name":2,"coin":0,"vol":1,"music":3,"STORAGE_VERSION_KEY":0})");
    RemoteStorageData doc = kit.GetRemoteData();
    // "music" is in the registry but missing here, because the document has sections for strings,
    // ints and floats and none for bools.
    EXPECT_EQ(doc.ToJson(), R"({"storage_version":3,"data":{"stringData":{"name":"Ann"},"intData":{"coin":5,)"
                            R"("STORAGE_VERSION_KEY":3},"floatData":{"vol":0.5}}})");
    // The document reads back through the framework's JSON entry point.
    auto back = Utility::Json::Deserialize<RemoteStorageData>(doc.ToJson());
    EXPECT_EQ(back.storage_version, 3);
    EXPECT_EQ(back.data.intData.at("coin"), 5);
    EXPECT_EQ(back.data.stringData.at("name"), "Ann");
}

TEST_F(LocalStorageKitTest, ADocumentIntegerBeyond32BitsIsRefusedNotWrapped) {
    LogCapture log;
    auto doc = Utility::Json::Deserialize<RemoteStorageData>(
        R"({"storage_version":2,"data":{"intData":{"coin":4294967296,"hint":-5,"big":-2147483649,"max":2147483647}}})");
    // Only "hint" and "max" remain. 4294967296 is 2 to the power of 32 and would wrap to 0, and
    // -2147483649 is one below the smallest 32-bit value, while 2147483647 is the largest and is
    // accepted.
    EXPECT_EQ(doc.data.intData.size(), 2u);
    EXPECT_EQ(doc.data.intData.at("hint"), -5);
    EXPECT_EQ(doc.data.intData.at("max"), 2147483647);
    EXPECT_EQ(doc.data.intData.count("coin"), 0u) << "refused, not read as 0";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'coin' holds 4294967296, beyond a 32-bit integer"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'big' holds -2147483649"));
}

// A broken registry must not stop start-up: it is logged and the kit starts with what it can use.
TEST_F(LocalStorageKitTest, CorruptKeyRegistryIsLoggedAndTreatedAsEmpty) {
    // The first three registries are unusable as a whole: one does not parse and two are valid
    // JSON but not objects. The last is repaired entry by entry: "b" holds text and "c" holds 7,
    // which is no type code, so "a" and "d" survive.
    struct Case {
        const char* stored;
        const char* registry;
    } cases[] = {
        {"{not json", "{}"},
        {"[1,2]", "{}"},
        {"\"text\"", "{}"},
        {R"({"a":0,"b":"x","c":7,"d":1})", R"({"a":0,"d":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before the kit is made, since the constructor is what reads and checks the
        // registry.
        PrefsStore::SetString("STORAGE_ALL_KEYS_KEY", c.stored);
        LogCapture log;
        LocalStorageKit kit;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "LocalStorageKit:"));
        EXPECT_EQ(kit.RegistryJson(), c.registry);
        kit.SetData("after", 1);
        EXPECT_EQ(kit.GetData("after", 0), 1);
    }
}

} // namespace
