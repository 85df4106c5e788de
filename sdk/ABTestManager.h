// The A/B-test setup run after every remote-configuration fetch: remote keys named "ab_<test>" hold
// the group the player is in; each becomes a user property of the analytics channels under its key,
// so every later event can be split by it. A value that is empty, or not a plain group name of at
// most 64 characters (letters, digits, "_", "-", "."), is skipped with a line. Main thread only.
#pragma once
#include <map>
#include <string>

namespace Olvo {

class ABTestManager {
public:
    static inline const std::string Prefix = "ab_";
    static void Init();
    // The tests and groups found by the last Init.
    static const std::map<std::string, std::string>& Groups() { return _groups; }
    static void ResetForTests() { _groups.clear(); }

private:
    static inline std::map<std::string, std::string> _groups;
};

} // namespace Olvo
