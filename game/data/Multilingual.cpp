/*
 * Fills the texts from a JSON object through one table that pairs each key with its member.
 */
#include "game/data/Multilingual.h"

#include "game/data/JsonFields.h"

void Multilingual::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "Multilingual");
    // Keys match the member names exactly, including the underscore of _is: a text under plain
    // "is" is not read.
    std::pair<const char*, std::string*> fields[] = {
        {"en", &en}, {"zh", &zh}, {"zh_TW", &zh_TW}, {"ja", &ja}, {"ko", &ko},   {"fr", &fr},   {"de", &de},
        {"ru", &ru}, {"it", &it}, {"pt", &pt},       {"es", &es}, {"nl", &nl},   {"vi", &vi},   {"tr", &tr},
        {"id", &id}, {"pl", &pl}, {"ms", &ms},       {"th", &th}, {"el", &el},   {"ar", &ar},   {"he", &he},
        {"sv", &sv}, {"da", &da}, {"no", &no},       {"fi", &fi}, {"_is", &_is}, {"fil", &fil},
    };
    for (auto& [name, field] : fields)
        JsonFields::Read(j, name, *field);
}
