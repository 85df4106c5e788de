// The SDK core's keywords feature: a player first seen as a new install is marked as a target (the
// mark is stored and stays); for a target it reads its rules from remote configuration
// ("olvo_keywords") and hands the advertisement network its targeting keywords: the days since the
// first open ("lt:N"), the best level ("b_level:N") and every rule keyword whose bounds hold.
// A rule is {"keyword": text, "min_level": int (0), "max_level": int (none), "max_days": int (none)};
// a value that is not such a list is logged and no rule applies. Main thread only.
#pragma once
#include <string>
#include <vector>

namespace Olvo {

class KeywordsManager {
public:
    static inline const std::string Version = "0.4.0";
    static inline const std::string Tag = "[Keywords]";
    static inline const std::string RemoteKey = "olvo_keywords";
    // Stored-settings key of the target mark.
    static inline const std::string TargetKey = "olvo_keywords_target";

    static void Install(int bLevel);
    // The keywords of the last install of a target; empty for everyone else.
    static const std::vector<std::string>& Keywords() { return _keywords; }
    static void ResetForTests() { _keywords.clear(); }

private:
    static inline std::vector<std::string> _keywords;
};

} // namespace Olvo
