// One row of the debug console: what an options container shows and how a tap changes it. A
// container lists its rows with their category (caption and sort priority), caption and kind; the
// console groups them by category, higher priorities first, rows of one category in listed order.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct DebugOption {
    enum class Kind {
        Text,           // read-only text
        ReadOnlyNumber, // read-only number
        Number,         // a number changed by its step, down or up
        Toggle,         // a switch
        Choice,         // one of a list, stepped through backwards or forwards
        Button,         // an action
    };
    std::string member;  // the member's name: its id for scripts and change notices
    std::string caption; // shown; the member name when empty
    std::string category;
    int sort = 0; // the category's sort priority
    Kind kind = Kind::Text;
    double step = 1;

    std::function<std::string()> text;     // Text
    std::function<double()> getNumber;     // ReadOnlyNumber, Number
    std::function<void(double)> setNumber; // Number
    std::function<bool()> getBool;         // Toggle
    std::function<void(bool)> setBool;     // Toggle
    std::vector<std::string> choices;      // Choice: the names shown
    std::function<int()> getChoice;        // Choice: the index of the current one
    std::function<void(int)> setChoice;    // Choice
    std::function<void()> action;          // Button

    const std::string& Shown() const { return caption.empty() ? member : caption; }
};

// A change notice (sender, property name): handlers in subscription order, removed by token.
class PropertyChangedEvent {
public:
    using Handler = std::function<void(const void* sender, const std::string& propertyName)>;
    int Subscribe(Handler h) {
        _handlers.emplace_back(++_next, std::move(h));
        return _next;
    }
    void Unsubscribe(int token) {
        std::erase_if(_handlers, [token](const auto& p) { return p.first == token; });
    }
    void Raise(const void* sender, const std::string& name) const {
        auto snapshot = _handlers;
        for (auto& [token, h] : snapshot)
            h(sender, name);
    }
    size_t Count() const { return _handlers.size(); }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _next = 0;
};

// What the console shows: a container of rows with its change notice.
class IOptionContainer {
public:
    virtual ~IOptionContainer() = default;
    virtual std::vector<DebugOption> Options() = 0;
    virtual PropertyChangedEvent& PropertyChangedNotice() = 0;
};
