/*
 * Parses reward text by splitting it at commas, then reading the amount and the item id. The
 * amount is strict and throws when it is not an integer, while an unknown id quietly becomes None.
 */
#include "game/data/Bonus.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace {

// Decimal 32-bit integer with optional sign and nothing else around it.
bool ParseInt32(std::string_view s, int& out) {
    if (s.empty()) return false;
    // std::from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    size_t start = (s[0] == '+') ? 1 : 0;
    if (start == s.size()) return false;
    auto [p, ec] = std::from_chars(s.data() + start, s.data() + s.size(), out);
    // Both checks are needed: "12a" parses as 12 but stops before the end, and an overflowing
    // number sets ec.
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

Bonus::Bonus(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Parts after the second are ignored: "1001,50,7" gives id 1001 and value 50.
    if (parts.size() < 2) throw std::invalid_argument("奖励物品参数格式错误，正确格式为：道具ID,数量");
    int v = 0;
    if (!ParseInt32(parts[1], v))
        throw std::invalid_argument("奖励物品数量参数格式解析错误，检查是不是int类型");
    value = v;
    id = TryParsePropId(parts[0]);
}

EPropId Bonus::TryParsePropId(std::string_view text) {
    int n = 0;
    // The number is cast without checking that EPropId has such a member.
    if (ParseInt32(text, n)) return static_cast<EPropId>(n);
    static const std::pair<std::string_view, EPropId> names[] = {
        {"None", EPropId::None}, {"Coin", EPropId::Coin},
        {"Life", EPropId::Life}, {"UnlimitedLife", EPropId::UnlimitedLife},
        {"Hint", EPropId::Hint}, {"RemoveAD", EPropId::RemoveAD},
    };
    for (auto& [name, id] : names)
        if (name == text) return id;
    return EPropId::None;
}
