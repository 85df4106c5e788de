// The system clipboard. A copy is kept for the process, so headless runs (and tests) read back what
// was copied; with a video system up the text also goes to the desktop's clipboard.
#pragma once
#include <string>

namespace engine {

class Clipboard {
public:
    static void SetText(const std::string& text);
    // What was last copied in this process.
    static std::string Text();
};

} // namespace engine
