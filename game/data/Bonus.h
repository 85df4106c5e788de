// A reward value: an item id and an amount, also readable from its text form "id,value"
// ("1001,50" or "Hint,3"). It carries no behaviour; the wallet (PlayerData) applies it.
#pragma once
#include <string>
#include <string_view>

#include "game/data/EPropId.h"

class Bonus {
public:
    EPropId id = EPropId::None;
    int value = 0;

    Bonus() = default;
    Bonus(EPropId id_, int value_) : id(id_), value(value_) {}
    // Throws std::invalid_argument with the design's messages when the text is malformed.
    explicit Bonus(std::string_view text);

    // A decimal integer (any value), else a member name (case-sensitive), else None.
    static EPropId TryParsePropId(std::string_view text);
};
