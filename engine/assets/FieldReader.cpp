/*
 * Turns the JSON values of one component's fields into C++ values and reports whatever doesn't fit
 * to the shared TemplateContext. The typed readers look a key up through Get and Raw, which also
 * note it as asked for, then check its shape and write `out` only once the whole value has passed.
 * A false result covers both an absent key and a rejected one, but only the rejected one records
 * an error. Object references take another route: they are queued on the context with a setter and
 * filled in when it resolves its pending list.
 */
#include "engine/assets/FieldReader.h"

#include <cmath>

#include "engine/assets/AssetAddress.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateContext.h"

namespace engine {

namespace {
// Wording for the "found ..." half of a type error. The default case takes the library's signed,
// unsigned and floating number types together.
const char* KindOf(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

// `v` is left unset on failure, so the result must be tested before it is used. 'B' gives 'B' -
// 'A' + 10 = 11.
bool HexNibble(char c, int& v) {
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else
        return false;
    return true;
}

// Seven characters give three channels and nine give four; alpha stays 1 when it isn't written.
// "#ff8000" becomes 255/255 = 1, 128/255 = about 0.5, 0 and alpha 1. `out` is untouched when a
// digit is bad.
bool ParseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi, lo;
        if (!HexNibble(s[1 + i * 2], hi) || !HexNibble(s[2 + i * 2], lo)) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}
} // namespace

// The JSON and the context are held by reference, so both must outlive the reader.
FieldReader::FieldReader(const nlohmann::json& fields, TemplateContext& ctx, GameObject* owner,
                         std::string componentType)
    : _fields(fields), _ctx(ctx), _owner(owner), _type(std::move(componentType)) {}

// Asking counts as reading even when the key is absent, which is why `_asked` is mutable.
bool FieldReader::Has(const char* key) const {
    _asked.insert(key);
    return _fields.is_object() && _fields.contains(key);
}

// The pointer leads into the fields JSON itself and is good only while that document stays
// unchanged. A key written as null still gives a non-null pointer, so the typed readers report it
// as a type error instead of treating it as absent.
const nlohmann::json* FieldReader::Raw(const char* key) const {
    _asked.insert(key);
    if (!_fields.is_object()) return nullptr;
    auto it = _fields.find(key);
    return it == _fields.end() ? nullptr : &*it;
}

const nlohmann::json* FieldReader::Get(const char* key) {
    return Raw(key);
}

// Call it after the component's reads: before them every key would be listed. With "color" and
// "colr" present and only "color" read, the result is "colr".
std::vector<std::string> FieldReader::UnreadKeys() const {
    std::vector<std::string> out;
    if (!_fields.is_object()) return out;
    for (auto it = _fields.begin(); it != _fields.end(); ++it)
        if (!_asked.count(it.key())) out.push_back(it.key());
    return out;
}

void FieldReader::Error(const std::string& message) {
    _ctx.Error(_type + ": " + message);
}

void FieldReader::FieldError(const char* key, const std::string& message) {
    _ctx.Error(_type + "." + key + ": " + message);
}

// Returns false in every case, so a reader can report and reject in one return statement. The
// value is looked up again to name its kind, as in "expected a number, found a string".
bool FieldReader::TypeError(const char* key, const char* expected) {
    const nlohmann::json* j = Raw(key);
    FieldError(key, std::string("expected ") + expected + ", found " + (j ? KindOf(*j) : "nothing"));
    return false;
}

bool FieldReader::Read(const char* key, bool& out) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_boolean()) return TypeError(key, "true or false");
    out = j->get<bool>();
    return true;
}

// Accepts whole numbers written with a fraction part too: 3.0 reads as 3, while 3.5 is an error.
bool FieldReader::Read(const char* key, int& out) {
    auto j = Get(key);
    if (!j) return false;
    if (j->is_number_integer()) {
        long long v = j->get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return TypeError(key, "a 32-bit integer");
        out = static_cast<int>(v);
        return true;
    }
    if (j->is_number_float()) {
        double d = j->get<double>();
        // The range test has to come before the cast, because converting an out-of-range double to
        // int is undefined behaviour.
        if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return TypeError(key, "an integer");
}

bool FieldReader::Read(const char* key, float& out) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_number()) return TypeError(key, "a number");
    out = j->get<float>();
    return true;
}

bool FieldReader::Read(const char* key, double& out) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_number()) return TypeError(key, "a number");
    out = j->get<double>();
    return true;
}

bool FieldReader::Read(const char* key, std::string& out) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_string()) return TypeError(key, "a string");
    out = j->get<std::string>();
    return true;
}

// Shared by the vector, rectangle and colour readers. All elements are checked before the first is
// written, so a failure leaves `out` as it was. `out` needs room for `maxCount` floats; slots past
// the array's length keep what the caller put there.
bool FieldReader::ReadFloats(const char* key, float* out, size_t minCount, size_t maxCount,
                             const char* expected) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_array() || j->size() < minCount || j->size() > maxCount) return TypeError(key, expected);
    for (const auto& e : *j)
        if (!e.is_number()) return TypeError(key, expected);
    for (size_t i = 0; i < j->size(); ++i)
        out[i] = (*j)[i].get<float>();
    return true;
}

bool FieldReader::Read(const char* key, Vec2& out) {
    float v[2] = {out.x, out.y};
    if (!ReadFloats(key, v, 2, 2, "[x, y]")) return false;
    out = {v[0], v[1]};
    return true;
}

// The current value fills the slots first, so [5, 7] read over (1, 2, 3) gives (5, 7, 3).
bool FieldReader::Read(const char* key, Vec3& out) {
    float v[3] = {out.x, out.y, out.z};
    if (!ReadFloats(key, v, 2, 3, "[x, y, z] or [x, y]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldReader::Read(const char* key, Vec4& out) {
    float v[4] = {out.x, out.y, out.z, out.w};
    if (!ReadFloats(key, v, 4, 4, "[x, y, z, w]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldReader::Read(const char* key, Color& out) {
    auto j = Get(key);
    if (!j) return false;
    if (j->is_string()) {
        Color c;
        if (!ParseHexColor(j->get<std::string>(), c))
            return TypeError(key, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
        out = c;
        return true;
    }
    // Starts from ones and not from the current colour, so [0.5, 0, 0] comes out with alpha 1
    // whatever alpha was before. Array values are taken as written, without clamping.
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(key, v, 3, 4, "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldReader::Read(const char* key, Rect& out) {
    float v[4] = {out.x, out.y, out.width, out.height};
    if (!ReadFloats(key, v, 4, 4, "[x, y, width, height]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldReader::Read(const char* key, std::vector<std::string>& out) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_array()) return TypeError(key, "an array of strings");
    // The library's conversion throws on an element of another type, so each one is checked first
    // and a bad file becomes a recorded error.
    for (const auto& e : *j)
        if (!e.is_string()) return TypeError(key, "an array of strings");
    out = j->get<std::vector<std::string>>();
    return true;
}

bool FieldReader::Read(const char* key, std::vector<float>& out) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_array()) return TypeError(key, "an array of numbers");
    for (const auto& e : *j)
        if (!e.is_number()) return TypeError(key, "an array of numbers");
    out = j->get<std::vector<float>>();
    return true;
}

bool FieldReader::Read(const char* key, std::vector<int>& out) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_array()) return TypeError(key, "an array of integers");
    // Stricter than the single int reader: 2.0 is refused here.
    for (const auto& e : *j)
        if (!e.is_number_integer()) return TypeError(key, "an array of integers");
    out = j->get<std::vector<int>>();
    return true;
}

bool FieldReader::Read(const char* key, std::vector<Vec2>& out) {
    auto j = Get(key);
    if (!j) return false;
    const char* expected = "an array of [x, y]";
    if (!j->is_array()) return TypeError(key, expected);
    // Collected aside so that a bad point late in the array doesn't leave `out` half replaced.
    std::vector<Vec2> v;
    for (const auto& e : *j) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number())
            return TypeError(key, expected);
        v.push_back({e[0].get<float>(), e[1].get<float>()});
    }
    out = std::move(v);
    return true;
}

// The position in `names` is the value, so the list must follow the enumeration's order. With
// names "Left" and "Right", both "Right" and 1 give 1, while 2 and "right" are errors, since the
// match is exact and case counts.
bool FieldReader::ReadEnum(const char* key, int& out, const std::vector<std::string>& names) {
    auto j = Get(key);
    if (!j) return false;
    std::string list;
    for (const auto& n : names)
        list += (list.empty() ? "" : ", ") + n;
    if (j->is_string()) {
        std::string s = j->get<std::string>();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == s) {
                out = static_cast<int>(i);
                return true;
            }
        }
        FieldError(key, "\"" + s + "\" is not one of " + list);
        return false;
    }
    if (j->is_number_integer()) {
        long long v = j->get<long long>();
        if (v >= 0 && v < static_cast<long long>(names.size())) {
            out = static_cast<int>(v);
            return true;
        }
        FieldError(key, std::to_string(v) + " is out of range (0.." + std::to_string(names.size() - 1) + ")");
        return false;
    }
    // The temporary string lives until TypeError returns, so passing its c_str() is valid here.
    return TypeError(key, ("one of " + list).c_str());
}

// An empty address clears the sprite and counts as a successful read, unlike an absent key, which
// leaves the current sprite in place.
bool FieldReader::ReadSprite(const char* key, std::shared_ptr<Sprite>& out) {
    std::string address;
    if (!ReadAddress(key, address)) return false;
    if (address.empty()) {
        out.reset();
        return true;
    }
    auto sprite = AssetDatabase::LoadSprite(address);
    if (!sprite) {
        FieldError(key, "sprite \"" + address + "\" could not be loaded");
        return false;
    }
    out = std::move(sprite);
    return true;
}

// All or nothing: the first address that fails ends the read and `out` keeps its old list. Each
// failure has its own message, so a malformed address, a missing asset and a sprite that won't
// load can be told apart.
bool FieldReader::ReadSpriteList(const char* key, std::vector<std::shared_ptr<Sprite>>& out) {
    std::vector<std::string> addresses;
    if (!Read(key, addresses)) return false;
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const auto& address : addresses) {
        std::string rel, err;
        if (!AssetAddress::ToRelativePath(address, rel, err)) {
            FieldError(key, "bad asset address \"" + address + "\": " + err);
            return false;
        }
        if (!AssetDatabase::Exists(address)) {
            FieldError(key, "missing asset \"" + address + "\"");
            return false;
        }
        auto sprite = AssetDatabase::LoadSprite(address);
        if (!sprite) {
            FieldError(key, "sprite \"" + address + "\" could not be loaded");
            return false;
        }
        sprites.push_back(std::move(sprite));
    }
    out = std::move(sprites);
    return true;
}

// The address form is checked before the database is asked, so a malformed address is reported as
// such and not as a missing asset. An empty string skips both checks.
bool FieldReader::ReadAddress(const char* key, std::string& out) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_string()) return TypeError(key, "an asset address");
    std::string address = j->get<std::string>();
    if (address.empty()) {
        out.clear();
        return true;
    }
    std::string rel, err;
    if (!AssetAddress::ToRelativePath(address, rel, err)) {
        FieldError(key, "bad asset address \"" + address + "\": " + err);
        return false;
    }
    if (!AssetDatabase::Exists(address)) {
        FieldError(key, "missing asset \"" + address + "\"");
        return false;
    }
    out = std::move(address);
    return true;
}

// Any object will do here, so no component type is passed and the setter has nothing to refuse.
bool FieldReader::ReadRef(const char* key, Ref<GameObject>& out) {
    return ReadRefWith(
        key,
        [&out](GameObject* go) {
            out = Ref<GameObject>(go);
            return true;
        },
        nullptr);
}

// True means the reference was queued, not that its target was found. The setter usually captures
// the field by reference, so the component must stay at the same place in memory until the pending
// references are resolved. The object path and field name are stored now because a later error has
// to say where the reference was written.
bool FieldReader::ReadRefWith(const char* key, std::function<bool(GameObject*)> set,
                              const char* componentType) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_string()) return TypeError(key, "an object path");
    TemplateContext::PendingRef p;
    p.objectPath = _ctx.objectPath();
    p.field = _type + "." + key;
    p.paths = {j->get<std::string>()};
    p.componentType = componentType;
    p.setOne = std::move(set);
    _ctx.AddPending(std::move(p));
    return true;
}

// One pending entry carries the whole list, so the setter receives the objects together and can
// replace the field in one go. The `list` flag marks that `setList` is filled in and not `setOne`.
bool FieldReader::ReadRefListWith(const char* key, std::function<int(const std::vector<GameObject*>&)> set,
                                  const char* componentType) {
    auto j = Get(key);
    if (!j) return false;
    if (!j->is_array()) return TypeError(key, "an array of object paths");
    for (const auto& e : *j)
        if (!e.is_string()) return TypeError(key, "an array of object paths");
    TemplateContext::PendingRef p;
    p.objectPath = _ctx.objectPath();
    p.field = _type + "." + key;
    p.paths = j->get<std::vector<std::string>>();
    p.list = true;
    p.componentType = componentType;
    p.setList = std::move(set);
    _ctx.AddPending(std::move(p));
    return true;
}

} // namespace engine
