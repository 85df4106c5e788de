// The display mode's parameter text of a catalogue record ("16", "3*2#4*1", "4#10#1", "12#t05"): the
// parsing the display modes share, and the check the catalogue makes when it reads a record, so a
// record no mode can play is left out with its reason instead of failing its level's load.
#pragma once
#include <string>
#include <vector>

#include "game/data/LevelPlayType.h"

namespace LevelTypeParam {

// The whole text as an integer (surrounding blanks allowed); false for anything else.
bool ParseInt(const std::string& text, int& out);
// The parts between the separators, empty parts included.
std::vector<std::string> Split(const std::string& text, char sep);
// The largest count a parameter may name (items, types, stages shown).
inline constexpr int MaxCount = 1000;
// Why a record of this play type and parameter cannot be played, or empty when it can: the play type
// is one of the four modes, and the parameter is that mode's form with counts from 1 to MaxCount.
std::string Problem(int playType, const std::string& param);

} // namespace LevelTypeParam
