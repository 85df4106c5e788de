/*
 * Checks the helpers that join the game to the device: mail links, haptics, foreground tracking,
 * version text, device identity and facts, and the retry delay of level downloads. The fixture
 * seeds process-wide settings and clears the recorded URL and haptic histories, so a test calls a
 * helper and then reads what it left in the history, the preferences or the static config fields.
 * Settings, environment variables and the network override outlive a single test, so code that
 * changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Network.h"
#include "engine/platform/UrlOpener.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/LevelFile.h"
#include "game/data/GameForegroundCheckUtil.h"
#include "game/data/MailUtil.h"
#include "game/data/VibrationController.h"
#include "sdk/DeviceUtil.h"
#include "sdk/NetworkUtil.h"
#include "sdk/OlvoAppVersion.h"
#include "sdk/OlvoSettings.h"
#include "sdk/QZTConfig.h"
#include "support/GameFixture.h"

namespace {
class DeviceServicesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Both histories belong to the process. Without the clearing, entries from an earlier test
        // would shift the indexes and counts that the tests below compare.
        engine::UrlOpener::ClearHistory();
        engine::Haptics::ClearHistory();
        engine::AppConfig::Set("sdk.productName", "P");
        engine::AppConfig::Set("sdk.supportEmail", "help@vantorelle.example");
        engine::AppConfig::Set("sdk.buildInfo", "1.2.3-45");
        // Reload has to follow the Set calls, because the mail subjects are expected to show the
        // values given just above.
        Olvo::OlvoSettings::Reload();
        LoadRecords();
    }
    void TearDown() override {
        // The overrides go first and the reload second; in the other order the settings would be
        // read again while the test values were still in place.
        engine::AppConfig::Clear();
        Olvo::OlvoSettings::Reload();
        GameFixture::TearDown();
    }
    // Reverses percent encoding so that a test can compare the text a mail application would see.
    // For "%26" the two digits are read in base 16 as 38, which is '&'. A '%' without two
    // characters after it is copied as it stands, '+' stays '+', and digits that are not
    // hexadecimal make std::stoi throw.
    static std::string Decode(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%' && i + 2 < s.size()) {
                out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
                // Skips the two digits; the loop's own increment then steps past the '%'.
                i += 2;
            } else {
                out.push_back(s[i]);
            }
        }
        return out;
    }
};
} // namespace

TEST_F(DeviceServicesTest, MailUrlEncodesTypedTextSoItCannotAddFields) {
    const std::string typed = "She said \"hi\" & 'bye' + 1\nsecond line\r\n$(rm -rf ~) `id` ; | > x";
    std::string url = MailUtil::BuildMailUrl({"help@vantorelle.example"}, "Sub & ject=1", typed);
    // rfind with position 0 can match only at the start, so this is a prefix test. The '&' and '='
    // inside the subject have to arrive as %26 and %3D, or the mail application would read a
    // further field.
    EXPECT_EQ(url.rfind("mailto:help@vantorelle.example?subject=Sub%20%26%20ject%3D1&body=", 0), 0u) << url;
    // 6 is the length of "&body=", so what remains is the encoded body alone.
    std::string body = url.substr(url.find("&body=") + 6);
    for (char c : std::string(" \"'&+\n\r$()`;|>=?#"))
        EXPECT_EQ(body.find(c), std::string::npos) << int(c);
    // The first '&' of the whole link must be the one before body. Together with the loop above,
    // which finds none inside the body, this leaves a single separator.
    EXPECT_EQ(url.find('&'), url.find("&body=")) << "exactly one field separator";
    EXPECT_EQ(Decode(body), typed) << "the mail application gets the text unchanged";
}

TEST_F(DeviceServicesTest, ContactAndRateMailsOpenThroughTheUrlOpener) {
    MailUtil::SendContactUsMail();
    MailUtil::SendRateMail("A", 3);
    auto opened = engine::UrlOpener::History();
    ASSERT_EQ(opened.size(), 2u);
    // Cuts out the text between "?subject=", 9 characters long, and "&body=", then decodes it. The
    // separators are found before decoding, since a decoded subject may itself contain '&'.
    auto subject = [&](const std::string& u) {
        auto s = u.find("?subject=") + 9;
        return Decode(u.substr(s, u.find("&body=") - s));
    };
    auto body = [&](const std::string& u) { return Decode(u.substr(u.find("&body=") + 6)); };
    EXPECT_EQ(subject(opened[0]), "Feedback-P(1.2.3-45)");
    // The text is compared just as far as the REPORTTIME label, because the time after it changes
    // from run to run.
    EXPECT_EQ(body(opened[0]).rfind("--------------------\nREPORTTIME:", 0), 0u);
    // The line breaks on both sides make each entry match a whole line, so COIN:1000 would not
    // pass for COIN:100. VERSION is the part of the build text before the dash; coins, hints and
    // level are the values of a new player.
    for (const char* line :
         {"\nVERSION:1.2.3\n", "\nLEVEL:0\n", "\nCOIN:100\n", "\nHINT:2\n", "\nLANGUAGE:English\n"})
        EXPECT_NE(body(opened[0]).find(line), std::string::npos) << line;
    EXPECT_EQ(subject(opened[1]), "Rate Feedback-Quenvar(1.2.3-45,rate-3)");
    // The player's own words come first, then the rule, then the rating.
    EXPECT_EQ(body(opened[1]).rfind("A\n--------------------\nRATING:3\nREPORTTIME:", 0), 0u);
}

TEST_F(DeviceServicesTest, VibrationFollowsTheSwitch) {
    VibrationController::Instance().Vibration(engine::HapticType::MediumImpact);
    // The first call went through with the switch at its default, which is on. After this line a
    // request must leave no trace, so the history keeps the medium impact and not the heavy one.
    SettingData::Instance().SetVibrationEnable(false);
    VibrationController::Instance().Vibration(engine::HapticType::HeavyImpact);
    EXPECT_EQ(engine::Haptics::History(), std::vector<engine::HapticType>{engine::HapticType::MediumImpact});
}

TEST_F(DeviceServicesTest, ForegroundEventWhenFocusedAndRunning) {
    // The delegate is built from the address of this local object, so the object has to live as
    // long as events can still reach it.
    struct Count {
        int n = 0;
        void On() { ++n; }
    } count;
    App::Event()->AddEvent(GameConst::Event_GameChange2Foreground, EventDelegate<>(&count, &Count::On));
    auto* check = GameForegroundCheckUtil::Instance();
    Frames(1); // started: focused, running
    // Leaving takes both signals, and neither may send the event. Coming back is then done in two
    // steps to show that focus alone is not enough: the event goes out once, when the second
    // condition is met.
    check->OnApplicationPause(true);
    check->OnApplicationFocus(false);
    EXPECT_EQ(count.n, 0);
    EXPECT_FALSE(check->IsForeground());
    check->OnApplicationFocus(true); // still paused
    EXPECT_EQ(count.n, 0);
    check->OnApplicationPause(false);
    EXPECT_EQ(count.n, 1);
    EXPECT_TRUE(check->IsForeground());
}

TEST(OlvoAppVersion, ParsesTheBuildInfoText) {
    // The text is split at the dash: "1.2.3" before it, "45" after it. Without a dash the whole
    // text is the version and the code reads "unknown". Empty text takes the application's own
    // version, while raw stays empty so a caller can tell that nothing was read.
    auto v = Olvo::OlvoAppVersion::Parse("1.2.3-45");
    EXPECT_EQ(v.raw, "1.2.3-45");
    EXPECT_EQ(v.version, "1.2.3");
    EXPECT_EQ(v.code, "45");
    auto plain = Olvo::OlvoAppVersion::Parse("2.0");
    EXPECT_EQ(plain.version, "2.0");
    EXPECT_EQ(plain.code, "unknown");
    auto none = Olvo::OlvoAppVersion::Parse("");
    EXPECT_EQ(none.raw, "");
    EXPECT_EQ(none.version, Olvo::OlvoAppVersion::ApplicationVersion);
}

TEST(OlvoAppVersion, LoadsTheBuildInfoTextTheBuildPackages) {
    // The build writes the text beside the packaged settings; a packaged folder without it gives the
    // application's own version.
    auto built = Olvo::OlvoAppVersion::Load();
    EXPECT_FALSE(built.raw.empty());
    EXPECT_EQ(built.ToString(), built.raw);

    const auto dir = std::filesystem::temp_directory_path() / "vt_build_info_test";
    std::filesystem::create_directories(dir / "Resources");
    // Points the loader at a folder that so far has no text file, which gives the empty raw value
    // checked next.
    engine::AppConfig::Set("packagedDir", dir.string());
    EXPECT_EQ(Olvo::OlvoAppVersion::Load().raw, "");
    { std::ofstream(dir / "Resources" / "build_info.txt") << "2.4.0-318\n"; }
    // The temporary stream was destroyed at the end of its statement, so the text is on disk
    // before this read. The line break at the end of the file must not become part of raw or code.
    auto read = Olvo::OlvoAppVersion::Load();
    EXPECT_EQ(read.raw, "2.4.0-318");
    EXPECT_EQ(read.code, "318");
    // Drops packagedDir before the folder is deleted, so later tests do not look for their files
    // there.
    engine::AppConfig::Clear();
    std::filesystem::remove_all(dir);
}

TEST_F(DeviceServicesTest, DeviceIdIsMadeOnceAndStored) {
    const std::string first = Olvo::QZTConfig::QZT_DEVICE_ID();
    EXPECT_FALSE(first.empty());
    // A second call has to return the same text, and the preferences must hold it too, so the
    // identity does not depend on memory alone. The user id is a separate value and stays empty.
    EXPECT_EQ(Olvo::QZTConfig::QZT_DEVICE_ID(), first);
    EXPECT_EQ(engine::PrefsStore::GetString("SavedDeviceId", ""), first);
    EXPECT_EQ(Olvo::QZTConfig::QZT_UID(), "");
}

namespace {
// Sets (or with null unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer be valid after setenv changes the environment.
        if (const char* old = std::getenv(name)) _old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that did not exist before is removed again, not set to empty text, since programs
    // can tell the two apart.
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

private:
    // Holds the pointer and not a copy, so the name has to outlive this object; the string
    // literals used below do.
    const char* _name;
    std::optional<std::string> _old;
};
} // namespace

TEST_F(DeviceServicesTest, WithoutADeviceBridgeThisMachineGivesTheDeviceFacts) {
    // The rows cover the forms that need trimming: an encoding after '.', a modifier after '@' and
    // a ':' before the time zone. The "C" locale names no language, so en_US stands in for it.
    struct Case {
        const char *lang, *tz;
        std::string language, locale, country, timezone;
    } cases[] = {
        {"de_DE.UTF-8", "Europe/Berlin", "de", "de_DE", "DE", "Europe/Berlin"},
        {"pt_BR@latin", ":America/Sao_Paulo", "pt", "pt_BR", "BR", "America/Sao_Paulo"},
        {"C.UTF-8", "UTC", "en", "en_US", "US", "UTC"},
    };
    for (auto& c : cases) {
        // LC_ALL and LC_MESSAGES take precedence over LANG and are removed, or the machine's own
        // setting could hide the row's. The guards end with the loop pass, which restores the
        // environment before the next row.
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", c.lang),
            tz("TZ", c.tz);
        std::string text = Olvo::DeviceUtil::LocalDeviceInfo();
        // The text goes through the parser that fills the static config fields, so the checks
        // below cover both writing and reading it.
        ASSERT_TRUE(Olvo::DeviceUtil::ParseDeviceInfo(text)) << text;
        // Brand and model depend on the machine running the test, so they can be checked just for
        // being present.
        EXPECT_FALSE(Olvo::QZTConfig::QZT_BRAND.empty()) << text;
        EXPECT_FALSE(Olvo::QZTConfig::QZT_MODEL.empty()) << text;
        EXPECT_EQ(Olvo::QZTConfig::QZT_LANGUAGE, c.language) << text;
        EXPECT_EQ(Olvo::QZTConfig::QZT_LOCALE, c.locale) << text;
        EXPECT_EQ(Olvo::QZTConfig::QZT_COUNTRY_CODE, c.country) << text;
        EXPECT_EQ(Olvo::QZTConfig::QZT_TIMEZONE, c.timezone) << text;
    }

    // The start-up read: no profile answer, so the machine's facts fill in, and no error is logged.
    engine::LogCapture log;
    // The flag is static and shared by the whole process; clearing it puts this call in the state
    // of a start where the facts have not been read yet.
    Olvo::DeviceUtil::IsGetDeviceInfoSuccess = false;
    EXPECT_TRUE(Olvo::DeviceUtil::GetDeviceInfo());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "GetDeviceInfo"));
    EXPECT_TRUE(log.Contains("GetDeviceInfo:" + Olvo::DeviceUtil::LocalDeviceInfo()));
}

TEST(LevelFile, AFailedDownloadWaitsTwoSecondsOnAReachableNetworkAndFourWithout) {
    struct Case {
        engine::NetworkReachability net;
        bool available;
        float delay;
    } cases[] = {
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true, 2.f},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true, 2.f},
        {engine::NetworkReachability::NotReachable, false, 4.f},
    };
    for (auto& c : cases) {
        // The override stands in for the real connection, so the outcome does not depend on the
        // machine's network. Wi-Fi and carrier data both count as available and wait 2 seconds; no
        // network waits 4.
        engine::Network::SetReachabilityOverride(c.net);
        EXPECT_EQ(Olvo::NetworkUtil::IsNetAvailable(), c.available);
        EXPECT_EQ(LevelFile::RetrySeconds(), c.delay);
    }
    // An empty optional removes the override; otherwise the last row would leave later tests
    // without a network.
    engine::Network::SetReachabilityOverride(std::nullopt);
}
