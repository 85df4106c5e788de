// One argument of a view open: any value (a number, a text, a list of multipliers, a position...),
// or none. What each argument means is the view's business; the kit only keeps them in order and
// prints them in its log line. Values are copied in and read back by their exact type (numbers
// also convert between int, float and double).
#pragma once
#include <any>
#include <concepts>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/core/LogKit.h"

class UIArg {
public:
    UIArg() = default;
    UIArg(std::nullptr_t) {}
    UIArg(const char* text) : UIArg(std::string(text ? text : "")) {}
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, UIArg> && !std::is_same_v<std::decay_t<T>, std::nullptr_t> &&
             !std::is_same_v<std::decay_t<T>, const char*> && !std::is_same_v<std::decay_t<T>, char*>)
        UIArg(T&& value)
        : _value(std::forward<T>(value)), _text(&TextOf<std::decay_t<T>>) {}

    bool HasValue() const { return _value.has_value(); }
    const std::any& value() const { return _value; }
    template <class T> bool Is() const { return _value.type() == typeid(T); }

    // The value when it has exactly this type, else null.
    template <class T> const T* TryGet() const { return std::any_cast<T>(&_value); }
    // The value as a T: the exact type, or a number converted to another number type; `fallback`
    // when there is no value or it is of another kind.
    template <class T> T Get(T fallback = T{}) const {
        if (const T* v = TryGet<T>()) return *v;
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            if (auto* v = TryGet<int>()) return static_cast<T>(*v);
            if (auto* v = TryGet<int64_t>()) return static_cast<T>(*v);
            if (auto* v = TryGet<float>()) return static_cast<T>(*v);
            if (auto* v = TryGet<double>()) return static_cast<T>(*v);
        }
        return fallback;
    }

    // The text the kit's log line shows: empty for none, numbers and booleans as LogKit writes them,
    // lists as "[a, b]", other values through their stream output or, without one, their type name.
    std::string ToString() const { return _text ? _text(_value) : std::string(); }

private:
    template <class T> struct IsVector : std::false_type {};
    template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};

    template <class T> static std::string ValueText(const T& v) {
        if constexpr (IsVector<T>::value) {
            std::string s = "[";
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) s += ", ";
                s += ValueText(v[i]);
            }
            return s + "]";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view> || std::is_arithmetic_v<T>) {
            return LogKit::ToText(v);
        } else if constexpr (requires(std::ostream & os, const T& x) { os << x; }) {
            std::ostringstream os;
            os << v;
            return os.str();
        } else {
            return TypeName(typeid(T));
        }
    }
    template <class T> static std::string TextOf(const std::any& a) {
        const T* v = std::any_cast<T>(&a);
        return v ? ValueText(*v) : std::string();
    }
    static std::string TypeName(const std::type_info& type);

    std::any _value;
    std::string (*_text)(const std::any&) = nullptr;
};

// The arguments of one open, in order.
using UIArgs = std::vector<UIArg>;
