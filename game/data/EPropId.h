// Item ids of the wallet: the key of every AddProp/CostProp call and of a Bonus.
// Values are stored and sent to analytics, so they never change; ids outside the list are legal
// (a parsed Bonus keeps them) and simply match no wallet branch.
#pragma once

enum class EPropId : int {
    None = 0,
    Coin = 1001,
    Life = 1002,
    UnlimitedLife = 1003,
    Hint = 1004,
    RemoveAD = 2001,
};

// The level family a catalogue id names by its ending (GameConst::GetRadaVevLevelType).
enum class RadaVevLevelType : int {
    none = 0,
    normal = 1,
    theme = 2,
    reward = 3,
};
