// libFuzzer target for the --script parser: any text must be taken or refused with a message naming
// a line, and every action it takes must carry a target of a known shape where it needs one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/harness/Script.h"
#include "engine/harness/ScriptTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::ScriptAction> actions;
    std::string error;
    if (!engine::Script::Parse(text, actions, error)) {
        if (error.rfind("line ", 0) != 0) std::abort(); // a refusal names its line
        return 0;
    }
    for (const auto& a : actions) {
        using Kind = engine::ScriptAction::Kind;
        std::string why;
        if ((a.kind == Kind::Tap || a.kind == Kind::Drag || a.kind == Kind::Pinch) &&
            !engine::ScriptTargets::CheckSyntax(a.target, why))
            std::abort();
        if (a.kind == Kind::Drag && !engine::ScriptTargets::CheckSyntax(a.to, why)) std::abort();
        if ((a.kind == Kind::Shot || a.kind == Kind::Dump) && a.file.empty()) std::abort();
    }
    return 0;
}
