/*
 * Exercises the platform layer through its static calls: data folders, device id, language,
 * address opening, haptics, Android answers and network state. The fixture gives a test its own
 * temporary folder and a headless engine, and tests steer the code through AppConfig settings,
 * environment variables and files. Much of the state belongs to the process, so the teardown
 * resets it and a test cleans up what the teardown leaves out. LogCapture is created just before
 * the call under test, so that it sees the messages of that call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Network.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/UrlOpener.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the scope of a test and puts the old value back.
class EnvVar {
public:
    // The old value is copied into a string before the change, because setenv may invalidate the
    // pointer that getenv returned. setenv copies the new value, so callers may pass c_str() of a
    // temporary. A null value removes the variable.
    EnvVar(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Guards on one variable may be nested, since locals are destroyed in reverse order. In the
    // language test the second LC_ALL guard first puts "it_IT.UTF-8" back, then the first one
    // restores what was there before the test.
    ~EnvVar() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the guard; the tests pass string
    // literals.
    const char* _name;
    // Empty optional means the variable was not set at all, which differs from being set to an
    // empty string.
    std::optional<std::string> _old;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vt_platform_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The data folder is a subfolder that does not exist yet, so a test can see that the
        // platform code creates it.
        InitEngine(dir + "/data", true);
    }
    // These resets undo state that would otherwise reach the next test in the same process. The
    // folder goes last, after the engine that points into it has been reset.
    void TearDown() override {
        Engine::Instance().Reset();
        AppConfig::Clear();
        AndroidBridge::Reset();
        UrlOpener::ClearHistory();
        Platform::ResetCache();
        fs::remove_all(dir);
    }
    // Resets the engine before Init, so a test can call it again in mid-run to move to another
    // data folder or leave headless mode.
    void InitEngine(const std::string& dataDir, bool headless) {
        Engine::Instance().Reset();
        EngineOptions eo;
        eo.dataDir = dataDir;
        eo.headless = headless;
        Engine::Instance().Init(eo);
    }
    std::string dir;
};

TEST_F(PlatformTest, PersistentDataFolderFromOptionThenXdgThenHome) {
    EXPECT_EQ(Platform::PersistentDataPath(), dir + "/data");
    EXPECT_TRUE(fs::is_directory(dir + "/data")) << "made on first use";

    // An empty data folder option hands the choice to the environment variables.
    InitEngine("", true);
    {
        EnvVar xdg("XDG_DATA_HOME", (dir + "/xdg").c_str());
        EXPECT_EQ(Platform::PersistentDataPath(), dir + "/xdg/vantorelle");
    }
    {
        // XDG_DATA_HOME has to be removed here, as the machine running the test may define it and
        // it would win over HOME.
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EnvVar home("HOME", (dir + "/home").c_str());
        EXPECT_EQ(Platform::PersistentDataPath(), dir + "/home/.local/share/vantorelle");
    }
    {
        // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
        EnvVar xdg("XDG_DATA_HOME", "relative/path");
        EnvVar home("HOME", (dir + "/home").c_str());
        EXPECT_EQ(Platform::PersistentDataPath(), dir + "/home/.local/share/vantorelle");
    }
}

TEST_F(PlatformTest, PackagedFolderFromSettingElseBuildFolder) {
    // The build folder differs between machines, so only its presence is checked before the
    // setting overrides it.
    EXPECT_FALSE(Platform::StreamingAssetsPath().empty());
    AppConfig::Set("packagedDir", dir + "/pkg");
    EXPECT_EQ(Platform::StreamingAssetsPath(), dir + "/pkg");
}

TEST_F(PlatformTest, DeviceIdIsRandomStoredAndStable) {
    std::string id = Platform::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), id);
    Platform::ResetCache(); // a restart reads the stored id
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), id);

    // No ResetCache here: moving to another data folder has to be enough to get a different id.
    InitEngine(dir + "/other", true);
    std::string other = Platform::DeviceUniqueIdentifier();
    EXPECT_NE(other, id) << "a fresh install makes its own id";

    // The machine id must not be passed off as the device id. Where the file does not exist the
    // string stays empty, and the comparison still holds.
    std::string machineId;
    std::ifstream("/etc/machine-id") >> machineId;
    EXPECT_NE(other, machineId);

    // A damaged id file with stored settings that know no id is replaced by a new id.
    std::ofstream(dir + "/other/device_id") << "garbage";
    // The settings have to be emptied as well, because an id they still know would be recovered
    // instead of replaced.
    PrefsStore::DeleteAll();
    Platform::ResetCache();
    std::string replaced = Platform::DeviceUniqueIdentifier();
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, other);
}

// The id lives in a file and, as a second copy, in the settings under DEVICE_UNIQUE_ID. When both
// are gone, it can still be read from the prefix of keys such as "<id>_PlayerData_coin". The cases
// combine a missing, empty or malformed file with what the settings still hold.
TEST_F(PlatformTest, ALostDeviceIdFileIsRecoveredFromTheStoredSettings) {
    const std::string idFile = dir + "/data/device_id";
    // OwnCopy leaves DEVICE_UNIQUE_ID in place, ScopedKeysOnly leaves just the prefixed keys, and
    // Nothing empties the settings.
    enum class Store { OwnCopy, ScopedKeysOnly, Nothing };
    struct Case {
        const char* file; // nullptr: no file
        Store store;
    };
    const Case cases[] = {
        {nullptr, Store::OwnCopy},        {"", Store::OwnCopy},          {"0123-not-an-id\n", Store::OwnCopy},
        {nullptr, Store::ScopedKeysOnly}, {"\n", Store::ScopedKeysOnly}, {"zz", Store::ScopedKeysOnly},
        {nullptr, Store::Nothing},        {"", Store::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "(no file)") + " / " + std::to_string(int(c.store)));
        // Settings, file and cache are all cleared before the id is asked for, so a case starts
        // with a new id and not with the one recovered in the case before.
        PrefsStore::DeleteAll();
        fs::remove(idFile);
        Platform::ResetCache();
        const std::string id = Platform::DeviceUniqueIdentifier();
        PrefsStore::SetInt(id + "_PlayerData_coin", 250);
        PrefsStore::SetInt(id + "_PlayerData_hint", 2);
        // The real id prefixes two keys and this one prefixes one, so recovery from prefixes has
        // to pick the more frequent scope, not just any prefix that looks like an id.
        PrefsStore::SetInt("ffffffffffffffffffffffffffffffff_other", 1); // a scope with fewer keys
        // The test does not write DEVICE_UNIQUE_ID itself; asking for the id above has already
        // stored it.
        if (c.store != Store::OwnCopy) PrefsStore::DeleteKey("DEVICE_UNIQUE_ID");
        if (c.store == Store::Nothing) PrefsStore::DeleteAll();
        ASSERT_TRUE(PrefsStore::Save());

        // The next start finds the id file lost or damaged.
        if (c.file)
            std::ofstream(idFile, std::ios::trunc) << c.file;
        else
            fs::remove(idFile);
        // Closing the store and clearing the cache drop what is held in memory, so the id can only
        // come from disk, as after a real restart. This needs the Save above.
        PrefsStore::Close();
        Platform::ResetCache();
        LogCapture log;
        const std::string again = Platform::DeviceUniqueIdentifier();
        if (c.store == Store::Nothing) {
            EXPECT_NE(again, id) << "nothing knows the old id: a new one";
            EXPECT_FALSE(log.Contains(LogLevel::Warning, "recovered"));
        } else {
            EXPECT_EQ(again, id);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "recovered the id " + id));
        }
        // Both places hold the id in use again.
        std::string fileText;
        // Reading with >> stops at white space, so a line end after the id does not disturb the
        // comparison.
        std::ifstream(idFile) >> fileText;
        EXPECT_EQ(fileText, again);
        EXPECT_EQ(PrefsStore::GetString("DEVICE_UNIQUE_ID"), again);
    }
}

// The table covers the mapping from locale names: encodings and modifiers such as "@latin" do not
// matter, while the region matters for Chinese, where TW and HK give Traditional, CN gives
// Simplified and a bare "zh" gives the general value. "C" and "POSIX" count as English, whereas an
// empty or unfamiliar name is Unknown.
TEST_F(PlatformTest, SystemLanguageFromLocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},
        {"fr_CA", SystemLanguage::French},
        {"en_US.UTF-8", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"pt_BR", SystemLanguage::Portuguese},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"he_IL", SystemLanguage::Hebrew},
        {"hi_IN", SystemLanguage::Hindi},
        {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (auto& c : cases)
        EXPECT_EQ(Platform::LanguageFromLocale(c.locale), c.language) << c.locale;

    EnvVar all("LC_ALL", "it_IT.UTF-8");
    EnvVar lang("LANG", "es_ES.UTF-8");
    EXPECT_EQ(Platform::GetSystemLanguage(), SystemLanguage::Italian) << "LC_ALL wins over LANG";
    // LC_ALL and LC_MESSAGES both take precedence over LANG, so both must be absent before the
    // Spanish value can show through.
    EnvVar noAll("LC_ALL", nullptr);
    EnvVar noMessages("LC_MESSAGES", nullptr);
    EXPECT_EQ(Platform::GetSystemLanguage(), SystemLanguage::Spanish);
    EXPECT_STREQ(Platform::LanguageName(SystemLanguage::Spanish), "Spanish");
}

TEST_F(PlatformTest, RuntimePlatformFromSetting) {
    EXPECT_EQ(Platform::GetRuntimePlatform(), RuntimePlatform::Android);
    AppConfig::Set("platform", "LinuxPlayer");
    EXPECT_EQ(Platform::GetRuntimePlatform(), RuntimePlatform::LinuxPlayer);
    EXPECT_STREQ(Platform::RuntimePlatformName(Platform::GetRuntimePlatform()), "LinuxPlayer");
    // An unknown name is not an error: the default, Android, is used and a warning names the bad
    // value.
    AppConfig::Set("platform", "Amiga");
    LogCapture log;
    EXPECT_EQ(Platform::GetRuntimePlatform(), RuntimePlatform::Android);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown platform setting 'Amiga'"));
}

// The scheme is compared without regard to case. An https address is still refused when it
// contains a line break, and "--help" shows that text which a program could take for an option
// does not get through.
TEST_F(PlatformTest, OpenUrlAcceptsOnlyHttpsAndMailto) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"HTTPS://example.org", true},
        {"mailto:help@example.org?subject=Hi%20there", true},
        {"http://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"", false},
        {"https://example.org/\nsecond-line", false},
    };
    for (auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(UrlOpener::OpenURL(c.url), c.allowed) << c.url;
        if (c.allowed)
            EXPECT_TRUE(log.Contains(LogLevel::Log, std::string("OpenURL: ") + c.url)) << c.url;
        else
            EXPECT_TRUE(log.Contains(LogLevel::Error, "OpenURL: refused")) << c.url;
    }
    // Three addresses in the table are allowed, so refused ones leave no entry in the history.
    EXPECT_EQ(UrlOpener::History().size(), 3u);
}

TEST_F(PlatformTest, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell) {
    // Headless mode is switched off so that the configured opener is really started as a process.
    InitEngine(dir + "/data", false);
    std::string out = dir + "/args.txt";
    std::string script = dir + "/opener.sh";
    // The script records its argument count and its first argument. It writes to a ".part" file
    // and renames it, so the waiting loop below cannot find the output half written.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out << ".part && mv " << out
                          << ".part " << out << "\n";
    fs::permissions(script, fs::perms::owner_all);
    AppConfig::Set("urlOpener", script);

    // A shell would split this at the semicolon, run the substitutions and create the "pwned"
    // file. Passed as one argument, it arrives unchanged.
    std::string url = "mailto:a@b.c?subject=x;touch " + dir + "/pwned&body=$(id) `id` 'q'";
    ASSERT_TRUE(UrlOpener::OpenURL(url));
    // OpenURL does not wait for the opener to finish, so the test polls for its output, for up to
    // 400 times 10 ms, about 4 seconds.
    for (int i = 0; i < 400 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string argc, arg;
    std::getline(in, argc);
    std::getline(in, arg);
    EXPECT_EQ(argc, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(dir + "/pwned"));

    // A program that cannot be started has to be reported by the call itself, through both its
    // result and the log.
    AppConfig::Set("urlOpener", dir + "/no-such-opener");
    LogCapture log;
    EXPECT_FALSE(UrlOpener::OpenURL("https://example.org"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OpenURL: cannot start"));
}

TEST_F(PlatformTest, HapticsAreLoggedNoOps) {
    // The history is static and the fixture does not clear it, so it is emptied here to make the
    // count of one below hold.
    Haptics::ClearHistory();
    Haptics::Initialize();
    EXPECT_TRUE(Haptics::IsInitialized());
    LogCapture log;
    Haptics::Play(HapticType::MediumImpact);
    EXPECT_TRUE(log.Contains("Haptics: MediumImpact"));
    ASSERT_EQ(Haptics::History().size(), 1u);
    Haptics::Release();
    EXPECT_FALSE(Haptics::IsInitialized());
}

TEST_F(PlatformTest, AndroidCallsAnsweredFromTheDeviceProfile) {
    const std::string cls = "com.example.Plugin";
    int version = 0;
    std::string error;
    // Without a profile no class exists, and the error names the class; once the class is known, a
    // missing method gets an error of its own.
    EXPECT_FALSE(AndroidBridge::CallStatic(cls, "GetVersion", {}, &error));
    EXPECT_EQ(error, "no Java class com.example.Plugin");
    EXPECT_FALSE(AndroidBridge::HasUserAuthorizedPermission("android.permission.CAMERA"));

    // Static calls are nested as class, then method, then the value to return. The JSON type of
    // the value decides which typed call succeeds, so "pixel" can be read as a string but not as
    // an int.
    AppConfig::Set("deviceProfile", {{"staticCalls", {{cls, {{"GetVersion", 33}, {"GetName", "pixel"}}}}},
                                     {"permissions", {{"android.permission.CAMERA", true}}},
                                     {"systemProperties", {{"ro.product.brand", "acme"}}}});
    ASSERT_TRUE(AndroidBridge::CallStaticInt(cls, "GetVersion", version));
    EXPECT_EQ(version, 33);
    std::string name;
    EXPECT_TRUE(AndroidBridge::CallStaticString(cls, "GetName", name));
    EXPECT_EQ(name, "pixel");
    EXPECT_FALSE(AndroidBridge::CallStaticInt(cls, "GetName", version)) << "wrong result type";
    EXPECT_FALSE(AndroidBridge::CallStatic(cls, "Missing", {}, &error));
    EXPECT_EQ(error, "no static method Missing on com.example.Plugin");
    EXPECT_TRUE(AndroidBridge::HasUserAuthorizedPermission("android.permission.CAMERA"));
    EXPECT_EQ(AndroidBridge::GetSystemProperty("ro.product.brand"), "acme");
    EXPECT_EQ(AndroidBridge::GetSystemProperty("ro.missing", "d"), "d");

    const std::string notif = "android.permission.POST_NOTIFICATIONS";
    AndroidBridge::RequestUserPermission(notif);
    EXPECT_EQ(AndroidBridge::RequestCount(notif), 1);
    EXPECT_FALSE(AndroidBridge::HasUserAuthorizedPermission(notif)) << "the profile's user did not grant it";
    // Without this setting a request is counted but grants nothing. The count of 2 below shows
    // that the counter lives outside the profile, which has just been set anew.
    AppConfig::Set("deviceProfile", {{"grantOnRequest", true}});
    AndroidBridge::RequestUserPermission(notif);
    EXPECT_TRUE(AndroidBridge::HasUserAuthorizedPermission(notif));
    EXPECT_EQ(AndroidBridge::RequestCount(notif), 2);
}

// The route tables are passed in as text, in the layout of the Linux /proc/net files, so the
// result does not depend on the network of the machine. A default route has an all-zero
// destination; it counts only if its flags mark it as up. The 0003 and 0002 rows differ in just
// that lowest bit.
TEST_F(PlatformTest, ReachabilityFollowsTheDefaultRouteOfAnInterfaceThatIsUp) {
    const std::string v4Head =
        "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
    // The destination is all zero here too, so only the flags and the interface tell this entry
    // apart from a usable default route.
    const std::string v6Loopback =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 lo\n";
    struct Case {
        const char* name;
        std::string v4, v6;
        bool reachable;
    } cases[] = {
        {"IPv4 default route up", v4Head + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "",
         true},
        {"only the local subnet", v4Head + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "",
         false},
        {"default route down", v4Head + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "",
         false},
        {"IPv6 default route up", v4Head,
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "fd000000000000000000000000000001 00000400 00000002 00000000 00000003 eth0\n",
         true},
        {"IPv6 reject route on loopback", v4Head, v6Loopback, false},
        {"no tables (no /proc)", "", "", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(Network::HasDefaultRoute(c.v4, c.v6), c.reachable) << c.name;

    Network::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Network::InternetReachability(), NetworkReachability::NotReachable);
    Network::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Network::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // The override is process-wide and the fixture does not reset it, so it has to be removed here
    // or later tests would see it.
    Network::SetReachabilityOverride(std::nullopt);
}

} // namespace
