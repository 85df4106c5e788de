/*
 * Parses the parameter text of a display mode and explains in words why a record cannot be played.
 * Problem picks the form by play type, cuts the text with Split and tests the pieces with IsCount,
 * which relies on ParseInt; an empty result means the record is playable.
 */
#include "game/data/LevelTypeParam.h"

#include <cctype>
#include <cstdint>

namespace LevelTypeParam {

bool ParseInt(const std::string& text, int& out) {
    // b and e close in on the text without its surrounding blanks; the unsigned char cast matters
    // because isspace is undefined for negative values.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    if (b == e) return false;
    try {
        size_t used = 0;
        long v = std::stol(text.substr(b, e - b), &used, 10);
        // stol stops quietly at the first non-digit, so "12a" uses 2 of 3 characters and is
        // refused. The range test is needed where long is wider than int. On failure out keeps its
        // old value.
        if (used != e - b || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        // For the last part at is npos, and substr clamps the huge length to the end. Empty text
        // gives one empty part, and "4#" gives "4" and "".
        out.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

namespace {

bool IsCount(const std::string& text) {
    int v = 0;
    return ParseInt(text, v) && v >= 1 && v <= MaxCount;
}

std::string Quoted(const std::string& param) {
    return "level_type_param \"" + param + "\"";
}

} // namespace

std::string Problem(int playType, const std::string& param) {
    const std::string counts = " (counts are whole numbers from 1 to " + std::to_string(MaxCount) + ")";
    switch (static_cast<LevelPlayType>(playType)) {
    case LevelPlayType::AllDisplay:
        if (!IsCount(param)) return Quoted(param) + " is not a number of items to find" + counts;
        return {};
    case LevelPlayType::SingleDisplay:
        // For "12#t05" this tests "12"; without a '#', find returns npos and the whole text is
        // tested. What follows the '#' is not checked here.
        if (!IsCount(param.substr(0, param.find('#'))))
            return Quoted(param) + " does not start with a number of items to find" + counts;
        return {};
    case LevelPlayType::ReplenishDisplay: {
        auto parts = Split(param, '#');
        if (parts.size() != 3 || !IsCount(parts[0]) || !IsCount(parts[1]) || !IsCount(parts[2]))
            return Quoted(param) + " is not <cells>#<types>#<shown each>" + counts;
        return {};
    }
    case LevelPlayType::StageDisplay:
        // "3*2#4*1" becomes the stages "3*2" and "4*1", then the pairs 3,2 and 4,1. An empty
        // parameter is one empty stage with a single part, so it is refused.
        for (const auto& stage : Split(param, '#')) {
            auto pair = Split(stage, '*');
            if (pair.size() != 2 || !IsCount(pair[0]) || !IsCount(pair[1]))
                return Quoted(param) + " has a stage \"" + stage + "\" that is not <types>*<shown each>" +
                       counts;
        }
        return {};
    }
    // Reached by values that match no case, such as 0 from a record without a play type.
    return "level_play_type " + std::to_string(playType) + " is not a display mode (1 to 4)";
}

} // namespace LevelTypeParam
