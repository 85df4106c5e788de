// The game's front to the localisation package: picks the game language from the system language at
// start-up, keeps it as an ILLanguage, maps it to the package's code and translates terms. The
// language is not stored; it is chosen again at every start (or by the debug panel).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/data/ILLanguage.h"

namespace engine {
enum class SystemLanguage;
}

class ILUtil {
public:
    // In value order, as the unknown-language search walks it.
    static const std::vector<std::pair<ILLanguage, std::string>>& LanguageCodeMap();
    static inline ILLanguage CurrentLanguage = ILLanguage::English;

    static void InitGameLanguage();
    // The design's system-language table; English for every language it does not list.
    static ILLanguage MapSystemLanguage(engine::SystemLanguage language);
    // From the SDK's stored device language code ("en" when empty), exact match only.
    static void SetUnknownLanguage();
    static void ChangeLanguage(ILLanguage language);
    // The package code of a language, "en" when it has none.
    static std::string LanguageCode(ILLanguage language);
    // The member name ("English", "ChineseTW"), or the number for a value outside the list.
    static std::string LanguageName(ILLanguage language);

    static std::string Translate(const std::string& term);
    static bool CurrentIsRTLLanguage();
    // Hindi needs the re-shaping pass of ExtensionUtil::CorrectionText.
    static bool IsNeedCorrection() { return CurrentLanguage == ILLanguage::Hindi; }
};
