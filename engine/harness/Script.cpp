/*
 * Turns text with one JSON object per line into a list of actions ordered by frame. Load reads the
 * file and passes it to Parse, which splits it into lines and has ParseLine check each one and
 * fill in an action. The first error stops the work, and its message grows on the way out: the
 * reason, then the line number, then the path.
 */
#include "engine/harness/Script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/harness/ScriptTargets.h"

namespace engine {

namespace {

using nlohmann::json;

bool TargetOk(const json& v, const char* what, std::string& out, std::string& error) {
    if (!v.is_string()) {
        error = std::string(what) + " must be a target string";
        return false;
    }
    // The text is stored before its syntax is checked, so after a failure out holds the rejected
    // target; Parse drops the whole action then.
    out = v.get<std::string>();
    return ScriptTargets::CheckSyntax(out, error);
}

bool Frames(const json& obj, int& out, std::string& error) {
    // A missing key counts as success and leaves the action's default in place.
    if (!obj.contains("frames")) return true;
    const json& f = obj["frames"];
    // The type test comes first because get throws on a string. Reading 64 bits lets the range
    // test catch 4294967297, which would shrink to 1 as a 32-bit int.
    if (!f.is_number_integer() || f.get<int64_t>() < 1 || f.get<int64_t>() > 100000) {
        error = "\"frames\" must be a whole number from 1";
        return false;
    }
    out = f.get<int>();
    return true;
}

bool CheckKeys(const json& obj, std::initializer_list<const char*> allowed, const char* what,
               std::string& error) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) {
            error = std::string(what) + " has an unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

bool ParseLine(const json& j, ScriptAction& a, std::string& error) {
    if (!j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    // A number written as 5.0 is a float to the parser and is refused here.
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 0) {
        error = "needs \"frame\": a whole number from 0";
        return false;
    }
    a.frame = j["frame"].get<int64_t>();
    static const char* kActions[] = {"tap", "drag", "pinch", "key", "shot", "dump", "crash"};
    int found = 0;
    std::string action;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "frame") continue;
        // Unknown keys are reported before the count is judged, so a misspelt "tpa" is named
        // instead of being called a missing action.
        if (std::none_of(std::begin(kActions), std::end(kActions),
                         [&](const char* k) { return it.key() == k; })) {
            error = "unknown key \"" + it.key() + "\"";
            return false;
        }
        ++found;
        action = it.key();
    }
    if (found != 1) {
        error = found == 0 ? "needs one action (tap, drag, pinch, key, shot, dump, crash)"
                           : "has more than one action";
        return false;
    }
    // Indexing a const json needs a key that exists; the count of exactly one guarantees it.
    const json& v = j[action];
    if (action == "tap") {
        a.kind = ScriptAction::Kind::Tap;
        return TargetOk(v, "\"tap\"", a.target, error);
    }
    if (action == "drag") {
        a.kind = ScriptAction::Kind::Drag;
        // The contains tests protect the const lookups of "from" and "to" below.
        if (!v.is_object() || !v.contains("from") || !v.contains("to")) {
            error = "\"drag\" needs {\"from\": TARGET, \"to\": TARGET, \"frames\": n}";
            return false;
        }
        // The chain stops at its first failure, so error keeps the message of the first check that
        // failed.
        return CheckKeys(v, {"from", "to", "frames"}, "\"drag\"", error) &&
               TargetOk(v["from"], "\"drag.from\"", a.target, error) &&
               TargetOk(v["to"], "\"drag.to\"", a.to, error) && Frames(v, a.frames, error);
    }
    if (action == "pinch") {
        a.kind = ScriptAction::Kind::Pinch;
        if (!v.is_object() || !v.contains("at") || !v.contains("scale")) {
            error = "\"pinch\" needs {\"at\": TARGET, \"scale\": s, \"frames\": n}";
            return false;
        }
        if (!CheckKeys(v, {"at", "scale", "frames"}, "\"pinch\"", error) ||
            !TargetOk(v["at"], "\"pinch.at\"", a.target, error) || !Frames(v, a.frames, error))
            return false;
        // Written as !(x > 0) because that also refuses NaN, which x <= 0 would let through.
        if (!v["scale"].is_number() || !(v["scale"].get<double>() > 0) ||
            !std::isfinite(v["scale"].get<double>())) {
            error = "\"pinch.scale\" must be a number above 0";
            return false;
        }
        a.scale = v["scale"].get<float>();
        return true;
    }
    if (action == "key") {
        a.kind = ScriptAction::Kind::Key;
        if (!v.is_string() || v.get<std::string>() != "back") {
            error = "\"key\" must be \"back\"";
            return false;
        }
        a.key = "back";
        return true;
    }
    if (action == "shot" || action == "dump") {
        a.kind = action == "shot" ? ScriptAction::Kind::Shot : ScriptAction::Kind::Dump;
        if (!v.is_string() || v.get<std::string>().empty()) {
            error = "\"" + action + "\" needs a file name";
            return false;
        }
        a.file = v.get<std::string>();
        return true;
    }
    // Only "crash" gets this far, since the other names in kActions have returned. A new action
    // needs its own branch above, or it would be handled as a crash.
    a.kind = ScriptAction::Kind::Crash;
    // A value of false is an error, not a way to switch the line off.
    if (!v.is_boolean() || !v.get<bool>()) {
        error = "\"crash\" must be true";
        return false;
    }
    return true;
}

} // namespace

const char* Script::KindName(ScriptAction::Kind k) {
    switch (k) {
    case ScriptAction::Kind::Tap:
        return "tap";
    case ScriptAction::Kind::Drag:
        return "drag";
    case ScriptAction::Kind::Pinch:
        return "pinch";
    case ScriptAction::Kind::Key:
        return "key";
    case ScriptAction::Kind::Shot:
        return "shot";
    case ScriptAction::Kind::Dump:
        return "dump";
    case ScriptAction::Kind::Crash:
        return "crash";
    }
    // Reached only by a value outside the enumerators listed above.
    return "?";
}

bool Script::Parse(std::string_view text, std::vector<ScriptAction>& out, std::string& error) {
    // After a failure, out still holds the lines parsed before the bad one, unsorted, so use it
    // only when the result is true.
    out.clear();
    int lineNo = 0;
    size_t pos = 0;
    // For "a\nb", of length 3, the turns end at 1 and 3 and pos becomes 2, then 4, which stops the
    // loop. Text ending in a newline gives one more empty line, skipped below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank lines are counted too, so the number matches what an editor shows.
        ++lineNo;
        // With "\r" in the set, blank lines with Windows line ends are skipped as well.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        // The false turns exceptions off; bad text comes back as a discarded value.
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            error = "line " + std::to_string(lineNo) + ": not valid JSON";
            return false;
        }
        ScriptAction a;
        a.line = lineNo;
        std::string why;
        if (!ParseLine(j, a, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        out.push_back(std::move(a));
    }
    // The sort must be stable so that actions on the same frame keep their written order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    return true;
}

bool Script::Load(const std::string& path, std::vector<ScriptAction>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!Parse(ss.str(), out, error)) {
        error = path + " " + error;
        return false;
    }
    return true;
}

} // namespace engine
