/*
 * Picks one of the record's own texts by the shared ILUtil::CurrentLanguage. GetData asks GetIL
 * for the field and puts English in place of an empty one. The right-to-left texts are reversed
 * into a new string at each read, so the stored fields keep their order.
 */
#include "game/data/ILData.h"

#include <vector>

#include "game/data/ILUtil.h"

std::string ILData::GetData() const {
    // With German current and de empty, GetIL gives "" and en is returned; if en is empty too, so
    // is the result.
    std::string s = GetIL();
    return s.empty() ? en : s;
}

std::string ILData::GetIL() const {
    switch (ILUtil::CurrentLanguage) {
    case ILLanguage::Chinese:
        return zh_CN;
    case ILLanguage::ChineseTW:
        return zh_TW;
    case ILLanguage::Japanese:
        return jp;
    case ILLanguage::Korean:
        return ko;
    case ILLanguage::French:
        return fr;
    case ILLanguage::German:
        return de;
    case ILLanguage::Russian:
        return ru;
    case ILLanguage::Italian:
        return it;
    case ILLanguage::Portuguese:
        return pt;
    case ILLanguage::Spanish:
        return es;
    case ILLanguage::Dutch:
        return nl;
    case ILLanguage::Vietnamese:
        return vi;
    case ILLanguage::Turkish:
        return tr;
    case ILLanguage::Indonesian:
        return id;
    case ILLanguage::Polish:
        return pl;
    case ILLanguage::Malay:
        return ms;
    case ILLanguage::Thai:
        return th;
    case ILLanguage::Greek:
        return el;
    case ILLanguage::Arabic:
        return ReverseCharacter(ar);
    case ILLanguage::Hebrew:
        return ReverseCharacter(he);
    case ILLanguage::Swedish:
        return sv;
    case ILLanguage::Danish:
        return da;
    case ILLanguage::Finnish:
        return fi;
    case ILLanguage::Icelandic:
        return _is;
    case ILLanguage::Norwegian:
        return no;
    // English itself and languages without a field of their own, such as Hindi or Czech.
    default:
        return en;
    }
}

std::string ILData::ReverseCharacter(const std::string& text) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length. The tests run from the highest
        // bound down because 0xF0 also passes the lower ones. A Hebrew letter stored as 0xD7 0x90
        // starts with 0xD7, which is at least 0xC0 but below 0xE0, so n is 2.
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        // A character cut off at the end takes only the bytes that are left, so i stops exactly at
        // text.size().
        n = std::min(n, text.size() - i);
        chars.push_back(text.substr(i, n));
        i += n;
    }
    std::string out;
    out.reserve(text.size());
    // Pieces are joined last to first while the bytes inside each piece keep their order.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it)
        out += *it;
    return out;
}

std::string ILData::ToString() const {
    const std::pair<const char*, const std::string*> fields[] = {
        {"en", &en}, {"fr", &fr},   {"jp", &jp},   {"ko", &ko},       {"pt", &pt},       {"es", &es},
        {"de", &de}, {"ru", &ru},   {"it", &it},   {"zh_CN", &zh_CN}, {"zh_TW", &zh_TW}, {"nl", &nl},
        {"vi", &vi}, {"tr", &tr},   {"id", &id},   {"pl", &pl},       {"ms", &ms},       {"th", &th},
        {"el", &el}, {"ar", &ar},   {"he", &he},   {"sv", &sv},       {"da", &da},       {"no", &no},
        {"fi", &fi}, {"_is", &_is}, {"fil", &fil},
    };
    std::string out;
    for (auto& [name, value] : fields) {
        // From the second field on, out is never empty, because the name is written even for an
        // empty value.
        if (!out.empty()) out += ", ";
        out += std::string(name) + ": " + *value;
    }
    return out;
}
