// A text in each of the 27 languages a record may carry with it (empty where it has none): the text
// field of a challenge map record. The game's screens use neither it nor those records.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class Multilingual {
public:
    std::string en, zh, zh_TW, ja, ko, fr, de, ru, it, pt, es, nl, vi, tr, id, pl, ms, th, el, ar, he, sv, da,
        no, fi, _is, fil;

    // Members by their field names; a missing one stays empty, one of another type throws.
    void FromJson(const nlohmann::json& j);
};
