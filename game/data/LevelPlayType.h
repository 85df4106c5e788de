// A level's display mode as the catalogue stores it (an integer in the JSON).
#pragma once

enum class LevelPlayType : int {
    AllDisplay = 1,
    StageDisplay = 2,
    ReplenishDisplay = 3,
    SingleDisplay = 4,
};
