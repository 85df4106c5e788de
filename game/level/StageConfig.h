// One stage of a stage level: how many treasure types it lists and how many instances of each it shows.
#pragma once

struct StageConfig {
    int stage_treasure_type_num = 0;
    int treasure_show_num = 0;
};
