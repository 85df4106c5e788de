// A text carried with its own translations (27 languages), for records that bring their texts along
// instead of using localisation terms. The game's screens do not use it.
#pragma once
#include <string>

class ILData {
public:
    std::string en, fr, jp, ko, pt, es, de, ru, it, zh_CN, zh_TW, nl, vi, tr, id, pl, ms, th, el, ar, he, sv,
        da, no, fi, _is, fil;

    // The current language's text, or English when that is empty.
    std::string GetData() const;
    // The current language's field; Arabic and Hebrew come reversed, for renderers without
    // right-to-left support.
    std::string GetIL() const;
    // Code points in reverse order (never splits a multi-byte character).
    static std::string ReverseCharacter(const std::string& text);
    std::string ToString() const;
};
