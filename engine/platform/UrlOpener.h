// Hands an address to the desktop's opener (xdg-open, or the "urlOpener" setting) as one argument of
// an argument vector, never through a shell. Only https: and mailto: addresses are accepted; headless
// runs only log them. Every accepted address is also kept in a short history for tests and the harness.
#pragma once
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    // False (and logged) for a refused address or when the opener could not be started.
    static bool OpenURL(const std::string& url);
    static bool IsAllowed(const std::string& url);
    static std::vector<std::string> History();
    static void ClearHistory();
};

} // namespace engine
