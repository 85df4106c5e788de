// Found and total instances of the level (or, in the stage mode, of the current stage).
#pragma once

class GameProgressModel {
public:
    explicit GameProgressModel(int total) : treasure_total_num(total) {}
    int treasure_total_num = 0;
    int treasure_find_num = 0;
    void FindTreasure(int num) { treasure_find_num += num; }
    bool IsFindAll() const { return treasure_find_num >= treasure_total_num; }
};
