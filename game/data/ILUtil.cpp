/*
 * Chooses the game's language and announces it. InitGameLanguage runs the choice: the Linux editor
 * gets English, a known system language goes through MapSystemLanguage, and an unknown one goes to
 * SetUnknownLanguage, which tries a configured code. Each path ends in ChangeLanguage, which
 * records the language, passes its code on and sends the event. One table supplies the names and
 * codes, and is also searched backwards from code to language.
 */
#include "game/data/ILUtil.h"

#include "engine/platform/Platform.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "game/data/LocalizationManager.h"
#include "sdk/QZTConfig.h"

namespace {
// One language with its display name and its code. Some codes carry a region ("fr-FR") and others
// do not ("ja"), and lookups compare the whole text, so the exact spelling matters. A new language
// needs a row here to get a code and a name of its own.
struct LanguageRow {
    ILLanguage language;
    const char* name;
    const char* code;
};
// clang-format off
const LanguageRow kLanguages[] = {
    {ILLanguage::English, "English", "en"}, {ILLanguage::Chinese, "Chinese", "zh-CN"},
    {ILLanguage::ChineseTW, "ChineseTW", "zh-TW"}, {ILLanguage::Japanese, "Japanese", "ja"},
    {ILLanguage::Korean, "Korean", "ko"}, {ILLanguage::French, "French", "fr-FR"},
    {ILLanguage::German, "German", "de-DE"}, {ILLanguage::Russian, "Russian", "ru"},
    {ILLanguage::Italian, "Italian", "it-IT"}, {ILLanguage::Portuguese, "Portuguese", "pt-PT"},
    {ILLanguage::Spanish, "Spanish", "es-ES"}, {ILLanguage::Dutch, "Dutch", "nl-NL"},
    {ILLanguage::Vietnamese, "Vietnamese", "vi"}, {ILLanguage::Turkish, "Turkish", "tr"},
    {ILLanguage::Indonesian, "Indonesian", "id"}, {ILLanguage::Polish, "Polish", "pl"},
    {ILLanguage::Malay, "Malay", "ms"}, {ILLanguage::Thai, "Thai", "th"},
    {ILLanguage::Greek, "Greek", "el"}, {ILLanguage::Arabic, "Arabic", "ar"},
    {ILLanguage::Hebrew, "Hebrew", "he"}, {ILLanguage::Swedish, "Swedish", "sv-SE"},
    {ILLanguage::Danish, "Danish", "da"}, {ILLanguage::Finnish, "Finnish", "fi"},
    {ILLanguage::Icelandic, "Icelandic", "is"}, {ILLanguage::Afrikaans, "Afrikaans", "af"},
    {ILLanguage::Albanian, "Albanian", "sq"}, {ILLanguage::Amharic, "Amharic", "am"},
    {ILLanguage::Armenian, "Armenian", "hy"}, {ILLanguage::Azerbaijani, "Azerbaijani", "az"},
    {ILLanguage::Bangla, "Bangla", "bn"}, {ILLanguage::Basque, "Basque", "eu-ES"},
    {ILLanguage::Belarusian, "Belarusian", "be"}, {ILLanguage::Bulgarian, "Bulgarian", "bg"},
    {ILLanguage::Burmese, "Burmese", "my"}, {ILLanguage::Catalan, "Catalan", "ca"},
    {ILLanguage::ChineseHK, "ChineseHK", "zh-HK"}, {ILLanguage::Croatian, "Croatian", "hr"},
    {ILLanguage::Czech, "Czech", "cs"}, {ILLanguage::Estonian, "Estonian", "et"},
    {ILLanguage::FrenchCA, "FrenchCA", "fr-CA"}, {ILLanguage::Galician, "Galician", "gl-ES"},
    {ILLanguage::Georgian, "Georgian", "ka"}, {ILLanguage::Gujarati, "Gujarati", "gu"},
    {ILLanguage::Hindi, "Hindi", "hi"}, {ILLanguage::Hungarian, "Hungarian", "hu"},
    {ILLanguage::Kannada, "Kannada", "kn"}, {ILLanguage::Kazakh, "Kazakh", "kk"},
    {ILLanguage::Khmer, "Khmer", "km"}, {ILLanguage::Kyrgyz, "Kyrgyz", "ky"},
    {ILLanguage::Lao, "Lao", "lo"}, {ILLanguage::Latvian, "Latvian", "lv"},
    {ILLanguage::Lithuanian, "Lithuanian", "lt"}, {ILLanguage::Macedonian, "Macedonian", "mk"},
    {ILLanguage::MalayMalaysia, "MalayMalaysia", "ms-MY"}, {ILLanguage::Malayalam, "Malayalam", "ml"},
    {ILLanguage::Marathi, "Marathi", "mr"}, {ILLanguage::Mongolian, "Mongolian", "mn"},
    {ILLanguage::Nepali, "Nepali", "ne"}, {ILLanguage::Norwegian, "Norwegian", "nb"},
    {ILLanguage::Persian, "Persian", "fa"}, {ILLanguage::PortugueseBR, "PortugueseBR", "pt-BR"},
    {ILLanguage::Punjabi, "Punjabi", "pa"}, {ILLanguage::Romanian, "Romanian", "ro"},
    {ILLanguage::Serbian, "Serbian", "sr"}, {ILLanguage::Sinhala, "Sinhala", "si"},
    {ILLanguage::Slovak, "Slovak", "sk"}, {ILLanguage::Slovenian, "Slovenian", "sl"},
    {ILLanguage::SpanishUS, "SpanishUS", "es-US"}, {ILLanguage::Swahili, "Swahili", "sw"},
    {ILLanguage::Tagalog, "Tagalog", "tl"}, {ILLanguage::Tamil, "Tamil", "ta"},
    {ILLanguage::Telugu, "Telugu", "te"}, {ILLanguage::Ukrainian, "Ukrainian", "uk"},
    {ILLanguage::Urdu, "Urdu", "ur"}, {ILLanguage::Zulu, "Zulu", "zu"},
};
// clang-format on

const LanguageRow* Row(ILLanguage language) {
    // A linear search in table order. The returned pointer refers to the static table, so it stays
    // valid and must not be freed.
    for (auto& r : kLanguages)
        if (r.language == language) return &r;
    // A language without a row gives null, and each caller chooses its own fallback.
    return nullptr;
}
} // namespace

const std::vector<std::pair<ILLanguage, std::string>>& ILUtil::LanguageCodeMap() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. It is a vector of pairs and keeps the table's order, with English first.
    static const auto map = [] {
        std::vector<std::pair<ILLanguage, std::string>> m;
        for (auto& r : kLanguages)
            m.emplace_back(r.language, r.code);
        return m;
    }();
    return map;
}

std::string ILUtil::LanguageCode(ILLanguage language) {
    auto r = Row(language);
    // A language without a row is treated as English here, so the caller always gets a usable
    // code.
    return r ? r->code : "en";
}

std::string ILUtil::LanguageName(ILLanguage language) {
    auto r = Row(language);
    // Without a row the name is the enum's number as text, which keeps such a value recognisable
    // instead of passing it off as English.
    return r ? r->name : std::to_string(static_cast<int>(language));
}

void ILUtil::SetUnknownLanguage() {
    std::string code = Olvo::QZTConfig::QZT_LANGUAGE;
    if (code.empty()) code = "en";
    for (auto& [language, c] : LanguageCodeMap()) {
        // The comparison is exact, including case and region: "fr-FR" selects French, while "fr"
        // matches no row and ends in English below.
        if (c == code) {
            ChangeLanguage(language);
            // Leaves after the first match; otherwise the English fallback below would replace the
            // language just set.
            return;
        }
    }
    ChangeLanguage(ILLanguage::English);
}

void ILUtil::ChangeLanguage(ILLanguage language) {
    // The order matters: the field and the LocalizationManager are updated before the event goes
    // out, so handlers that translate during the event already get the new language. Nothing
    // compares the new language with the old one, so choosing the same language again still sends
    // the event.
    CurrentLanguage = language;
    LocalizationManager::SetCurrentLanguageCode(LanguageCode(language));
    // There is no bus before the host woke. The language is then set without an event, and code
    // that starts later has to read the current language itself.
    if (auto* bus = GameStore::Events()) bus->DispatchEvent(GameConst::Event_LanguageChange, false);
}

std::string ILUtil::Translate(const std::string& term) {
    return LocalizationManager::GetTranslation(term);
}

bool ILUtil::CurrentIsRTLLanguage() {
    return LocalizationManager::CurrentIsRTL();
}

// Turns the platform's language into one from the game's table. The result depends only on the
// argument and nothing is changed, so the caller still has to pass it to ChangeLanguage.
ILLanguage ILUtil::MapSystemLanguage(engine::SystemLanguage language) {
    using S = engine::SystemLanguage;
    switch (language) {
    case S::Afrikaans:
        return ILLanguage::Afrikaans;
    case S::Arabic:
        return ILLanguage::Arabic;
    case S::Basque:
        return ILLanguage::Basque;
    case S::Belarusian:
        return ILLanguage::Belarusian;
    case S::Bulgarian:
        return ILLanguage::Bulgarian;
    case S::Catalan:
        return ILLanguage::Catalan;
    // Chinese without a stated script counts as simplified and leads to "zh-CN"; only the
    // traditional value leads to "zh-TW". Hong Kong Chinese is never chosen here.
    case S::Chinese:
    case S::ChineseSimplified:
        return ILLanguage::Chinese;
    case S::ChineseTraditional:
        return ILLanguage::ChineseTW;
    case S::Czech:
        return ILLanguage::Czech;
    case S::Danish:
        return ILLanguage::Danish;
    case S::Dutch:
        return ILLanguage::Dutch;
    case S::Estonian:
        return ILLanguage::Estonian;
    case S::Finnish:
        return ILLanguage::Finnish;
    case S::French:
        return ILLanguage::French;
    case S::German:
        return ILLanguage::German;
    case S::Greek:
        return ILLanguage::Greek;
    case S::Hebrew:
        return ILLanguage::Hebrew;
    case S::Hungarian:
        return ILLanguage::Hungarian;
    case S::Icelandic:
        return ILLanguage::Icelandic;
    case S::Indonesian:
        return ILLanguage::Indonesian;
    case S::Italian:
        return ILLanguage::Italian;
    case S::Japanese:
        return ILLanguage::Japanese;
    case S::Korean:
        return ILLanguage::Korean;
    case S::Latvian:
        return ILLanguage::Latvian;
    case S::Lithuanian:
        return ILLanguage::Lithuanian;
    case S::Norwegian:
        return ILLanguage::Norwegian;
    case S::Polish:
        return ILLanguage::Polish;
    // The system value has no region, so it leads to "pt-PT". PortugueseBR is never a result of
    // this switch, just as FrenchCA and SpanishUS are not.
    case S::Portuguese:
        return ILLanguage::Portuguese;
    case S::Romanian:
        return ILLanguage::Romanian;
    case S::Russian:
        return ILLanguage::Russian;
    // One system value covers two rows of the table; Serbian is used, so Croatian is never chosen
    // here.
    case S::SerboCroatian:
        return ILLanguage::Serbian;
    case S::Slovak:
        return ILLanguage::Slovak;
    case S::Slovenian:
        return ILLanguage::Slovenian;
    case S::Spanish:
        return ILLanguage::Spanish;
    case S::Swedish:
        return ILLanguage::Swedish;
    case S::Thai:
        return ILLanguage::Thai;
    case S::Turkish:
        return ILLanguage::Turkish;
    case S::Ukrainian:
        return ILLanguage::Ukrainian;
    case S::Vietnamese:
        return ILLanguage::Vietnamese;
    // Unknown would also end here and become English, which is why InitGameLanguage tests for it
    // before calling.
    default:
        return ILLanguage::English; // English, Faroese, Hindi and later additions
    }
}

void ILUtil::InitGameLanguage() {
    // Tested first, so in the Linux editor the language is English whatever the system or the
    // configured code says.
    if (engine::Platform::GetRuntimePlatform() == engine::RuntimePlatform::LinuxEditor) {
        ChangeLanguage(ILLanguage::English);
        return;
    }
    const auto system = engine::Platform::GetSystemLanguage();
    // An unknown system language is the only case in which the configured code is used.
    if (system == engine::SystemLanguage::Unknown) {
        SetUnknownLanguage();
        return;
    }
    // For example, a French system gives ILLanguage::French, whose row passes "fr-FR" to the
    // LocalizationManager.
    ChangeLanguage(MapSystemLanguage(system));
}
