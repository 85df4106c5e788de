/*
 * Builds support and rating mails and opens them as a "mailto:" address. Both senders compose a
 * subject and the start of a body, let GenerateMailUserContent append the user block, then pass
 * the result through SendMailByMailApp, which encodes it with BuildMailUrl. Player, SDK and device
 * values are read at the moment of the call and nothing is kept between mails.
 */
#include "game/data/MailUtil.h"

#include <chrono>
#include <ctime>

#include "engine/platform/UrlOpener.h"
#include "game/data/ExtensionUtil.h"
#include "game/data/ILUtil.h"
#include "game/data/PlayerData.h"
#include "sdk/OlvoAppVersion.h"
#include "sdk/OlvoSDK.h"
#include "sdk/OlvoSettings.h"
#include "sdk/QZTConfig.h"

namespace {
// The full date-and-time pattern of en-US ("Sunday, March 9, 2025 12:00:00 PM").
std::string ReportTime() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    char buf[96];
    // Day and month names follow the C locale of the process, which is "C", and so English, unless
    // setlocale has changed it.
    std::strftime(buf, sizeof buf, "%A, %B %e, %Y %I:%M:%S %p", &local);
    std::string s = buf;
    // %e pads single-digit days with a space; en-US writes "March 9".
    auto pos = s.find("  ");
    // "March  9" becomes "March 9". Two-digit days have no double space, so the text stays as it
    // is.
    if (pos != std::string::npos) s.erase(pos, 1);
    return s;
}

std::string RegionCode() {
    // The region part of the locale ("en_US.UTF-8" -> "US").
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable set to an empty string counts as unset and the next one is tried.
        if (!v || !*v) continue;
        std::string s = v;
        size_t sep = s.find_first_of("_-");
        // The first non-empty variable decides, even without a usable region: "C" has no separator
        // and "en_U" has too few characters after it, so both give an empty region and later
        // variables are not read.
        if (sep == std::string::npos || sep + 3 > s.size()) return "";
        return s.substr(sep + 1, 2);
    }
    return "";
}
} // namespace

std::string MailUtil::ProductName() {
    return Olvo::OlvoSettings::Instance().ProductName;
}

std::vector<std::string> MailUtil::GetEmails() {
    return {Olvo::OlvoSettings::Instance().SupportEmail};
}

// Appends to the builder without clearing it, so whatever the caller wrote first stays on top. The
// block is one KEY:value pair per line.
void MailUtil::GenerateMailUserContent(std::string& b) {
    const auto& p = PlayerData::Instance();
    b += "REPORTTIME:" + ReportTime() + "\n";
    b += "VERSION:" + Olvo::OlvoAppVersion::Load().version + "\n";
    b += "DEVICEID:" + Olvo::QZTConfig::QZT_DEVICE_ID() + "\n";
    b += "USER_ID:" + Olvo::OlvoSDK::UID() + "\n";
    b += "LEVEL:" + std::to_string(p.b_level) + "\n";
    b += "COIN:" + std::to_string(p.coin) + "\n";
    b += "HINT:" + std::to_string(p.hint) + "\n";
    b += "COUNTRY:" + RegionCode() + "\n";
    b += "LANGUAGE:" + ILUtil::LanguageName(ILUtil::CurrentLanguage) + "\n";
    b += "BRAND:" + Olvo::QZTConfig::QZT_BRAND + "\n";
    b += "MODEL:" + Olvo::QZTConfig::QZT_MODEL + "\n";
}

void MailUtil::SendContactUsMail() {
    // The subject carries the raw version string, while the user block reports the version field.
    const std::string subject = "Feedback-" + ProductName() + "(" + Olvo::OlvoAppVersion::Load().raw + ")";
    std::string body = "--------------------\n";
    GenerateMailUserContent(body);
    SendMailByMailApp(GetEmails(), subject, body);
}

void MailUtil::SendRateMail(const std::string& advice, int stars) {
    const std::string subject =
        "Rate Feedback-Quenvar(" + Olvo::OlvoAppVersion::Load().raw + ",rate-" + std::to_string(stars) + ")";
    // The player's own text comes first, and the dashed line separates it from the generated part.
    std::string body = advice + "\n" + "--------------------\n" + "RATING:" + std::to_string(stars) + "\n";
    GenerateMailUserContent(body);
    SendMailByMailApp(GetEmails(), subject, body);
}

std::string MailUtil::BuildMailUrl(const std::vector<std::string>& emails, const std::string& subject,
                                   const std::string& body) {
    std::string to;
    for (size_t i = 0; i < emails.size(); ++i) {
        // The comma is added outside EscapeURL so that it stays a plain separator between
        // addresses.
        if (i) to += ",";
        // The address part is ours (the settings asset), but escape what could start a query anyway.
        to += ExtensionUtil::EscapeURL(emails[i]);
    }
    // "@" is the one character an address needs kept.
    for (size_t pos = 0; (pos = to.find("%40", pos)) != std::string::npos;)
        to.replace(pos, 3, "@");
    // Subject and body are escaped separately, while the "?subject=" and "&body=" around them stay
    // literal; an "&" typed by the player therefore cannot end the body.
    return "mailto:" + to + "?subject=" + ExtensionUtil::EscapeURL(subject) +
           "&body=" + ExtensionUtil::EscapeURL(body);
}

void MailUtil::SendMailByMailApp(const std::vector<std::string>& emails, const std::string& subject,
                                 const std::string& body) {
    // Nothing to report when no mail application takes it.
    engine::UrlOpener::OpenURL(BuildMailUrl(emails, subject, body));
}
