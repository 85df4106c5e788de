/*
 * Turns command-line arguments into a LaunchOptions, stopping at the first bad one with a message
 * in error and a false result. Parse walks the list once; an option that takes a value pulls the
 * next argument through a local lambda, and numbers go through helpers that accept a text only
 * when all of it was consumed. Fields are written as they are met, so a failed parse leaves
 * earlier ones set and a repeated option keeps its last value.
 */
#include "engine/core/LaunchOptions.h"

#include <charconv>
#include <exception>
#include <string>

namespace engine {

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    // from_chars succeeds on a numeric prefix: "12x" stores 12 and leaves r.ptr on the x, so only
    // the end check rejects it, with out already changed.
    return r.ec == std::errc() && r.ptr == end;
}

// The whole text as seconds in (0, 1].
bool ParseStep(const std::string& s, double& out) {
    double step = 0;
    try {
        size_t used = 0;
        step = std::stod(s, &used);
        if (used != s.size()) return false;
    } catch (const std::exception&) {
        return false; // not a number, or out of range
    }
    // The negated test also turns away NaN, which stod accepts and which fails every ordered
    // comparison; 0 is refused, 1 passes.
    if (!(step > 0) || step > 1) return false;
    out = step;
    return true;
}
} // namespace

std::string LaunchOptions::Usage() {
    return "usage: vantorelle [--headless] [--frames N] [--step S] [--data-dir DIR] [--config FILE]\n"
           "                  [--seed N] [--log FILE] [--screenshot FILE] [--script FILE]\n"
           "                  [--lockstep on|off]\n";
}

bool LaunchOptions::Parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Advancing i makes the loop skip the value. It is taken as is, so "--log --headless"
            // sets the log file to "--headless".
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.frames) || out.frames < 0) {
                error = "--frames needs a whole number of frames, got '" + v + "'";
                return false;
            }
        } else if (a == "--step") {
            if (!value(v)) return false;
            if (!ParseStep(v, out.step)) {
                error = "--step needs seconds between 0 and 1, got '" + v + "'";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // With an unsigned type from_chars accepts no minus sign, so "-1" is refused.
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number, got '" + v + "'";
                return false;
            }
            out.seed = s;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--config") {
            if (!value(out.configFile)) return false;
        } else if (a == "--log") {
            if (!value(out.logFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--lockstep") {
            if (!value(v)) return false;
            if (v != "on" && v != "off") {
                error = "--lockstep needs on or off, got '" + v + "'";
                return false;
            }
            out.lockStep = v == "on";
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

} // namespace engine
