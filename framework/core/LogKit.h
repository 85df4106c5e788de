// The framework's log facade over one ILogger: I, W and E write a message's text at info, warning
// and error level, Exception hands on an exception. No prefix, no filter, no buffering; before a
// logger is set the first call installs a DefaultLogger.
#pragma once
#include <charconv>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/ILogger.h"

class LogKit {
public:
    // The current logger; made (a DefaultLogger) when none is set.
    static std::shared_ptr<ILogger> Logger();
    static void SetLogger(std::shared_ptr<ILogger> loggerIns);

    template <class T> static void I(const T& msg) { Logger()->Log(ToText(msg)); }
    template <class T> static void W(const T& msg) { Logger()->Warning(ToText(msg)); }
    template <class T> static void E(const T& msg) { Logger()->Error(ToText(msg)); }
    static void Exception(const std::exception& exception) { Logger()->Exception(exception); }

    // A value's text as the logs show it: text as itself, booleans "True"/"False", numbers in their
    // shortest round-trip form, anything else through its stream output.
    template <class T> static std::string ToText(const T& v) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? "True" : "False";
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, r.ptr);
        } else {
            std::ostringstream os;
            os << v;
            return os.str();
        }
    }
};
