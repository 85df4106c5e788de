// The --script file: JSON lines, each {"frame": N, <one action>}, parsed and checked up front so a
// typing mistake fails the run before it starts, naming the line. Targets are only checked for their
// shape here; they resolve when their frame comes (ScriptTargets). See README "Running headless".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptAction {
    enum class Kind { Tap, Drag, Pinch, Key, Shot, Dump, Crash };
    int line = 0; // 1-based line in the file, for messages
    int64_t frame = 0;
    Kind kind = Kind::Tap;
    std::string target; // tap target, drag "from", pinch "at"
    std::string to;     // drag "to"
    int frames = 1;     // drag and pinch duration
    float scale = 1.f;  // pinch
    std::string key;    // "back"
    std::string file;   // shot, dump
};

class Script {
public:
    // Every action in the text, in frame order (lines of one frame keep their order). On a bad line
    // returns false and sets `error` to "line N: <what is wrong>".
    static bool Parse(std::string_view text, std::vector<ScriptAction>& out, std::string& error);
    static bool Load(const std::string& path, std::vector<ScriptAction>& out, std::string& error);
    static const char* KindName(ScriptAction::Kind k);
};

} // namespace engine
