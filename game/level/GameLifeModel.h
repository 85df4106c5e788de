// Misses left in a level with a miss allowance; never below 0.
#pragma once
#include <algorithm>

class GameLifeModel {
public:
    explicit GameLifeModel(int life) : remain_life(life) {}
    int remain_life = 0;
    void MinusLife(int num) { remain_life = std::max(0, remain_life - num); }
    bool IsLifeOut() const { return remain_life <= 0; }
};
