// The localisation package: term-to-text tables per language code (content/VantorelleGame/
// Localization/<code>.json), the current language code and its right-to-left flag. A missing term
// falls back to the table of the same base language, then English, then the term itself. Texts stay
// in logical order: the UI text shapes right-to-left and Indic scripts itself.
#pragma once
#include <map>
#include <string>
#include <vector>

class LocalizationManager {
public:
    // Reads every <code>.json table in a folder (tools and tests); false when none could be read.
    static bool LoadDirectory(const std::string& dir);
    // One table document {"language": code, "terms": {term: text}}; false (and logged) when malformed.
    static bool LoadTable(const std::string& code, const std::string& jsonText);
    // Loads the shipped tables once, through the asset database: the codes listed in
    // "Assets/VantorelleGame/Localization/languages.json", each from "<code>.json" beside it.
    static void EnsureLoaded();

    static void SetCurrentLanguageCode(const std::string& code) { _currentCode = code; }
    static const std::string& CurrentLanguageCode() { return _currentCode; }
    static bool IsRTL(const std::string& code);
    static bool CurrentIsRTL() { return IsRTL(_currentCode); }

    static bool HasTable(const std::string& code) { return _tables.count(code) > 0; }
    static bool HasTerm(const std::string& code, const std::string& term) {
        return Find(code, term) != nullptr;
    }
    // The terms of one table, sorted.
    static std::vector<std::string> Terms(const std::string& code);
    // The translation in the current language, with the fallbacks above.
    static std::string GetTranslation(const std::string& term);
    static std::string GetTranslation(const std::string& term, const std::string& code);

    static void Clear();

private:
    static const std::string* Find(const std::string& code, const std::string& term);

    static inline std::map<std::string, std::map<std::string, std::string>> _tables;
    static inline std::string _currentCode = "en";
    static inline bool _loaded = false;
};
