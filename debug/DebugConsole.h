// The debug console: shows the rows of its option containers on the engine's debug panel
// (engine/ui/DebugGui), grouped by category, higher sort priorities first. A row's value is read
// when the panel opens, when its container raises a change notice for it and after the console
// itself changed it; between those the row shows what it read last. Containers are registered
// whether or not the console is initialised; only an initialised console shows its panel.
// Everything is forgotten when the engine shuts down.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "debug/DebugOption.h"

class DebugConsole {
public:
    static DebugConsole& Instance();

    void Init();
    bool IsInitialised() const { return _initialised; }
    void AddOptionContainer(IOptionContainer* container);
    void RemoveOptionContainer(IOptionContainer* container);
    bool HasOptionContainer(const IOptionContainer* container) const;

    // Nothing happens before Init.
    void ShowPanel();
    void HidePanel();
    bool IsPanelShown() const;

    // The rows in the order shown, with the value each shows now ("" for buttons).
    struct Row {
        std::string category;
        std::string member;
        std::string caption;
        DebugOption::Kind kind;
        std::string value;
    };
    std::vector<Row> Rows() const;
    // Category captions in the order shown.
    std::vector<std::string> Categories() const;

    // The close button's caption and script id ("gui:close").
    static constexpr const char* CloseCaption = "关闭";

    // Back to before the first Init (the engine's shutdown, tests).
    void Reset();

private:
    DebugConsole() = default;
    struct Entry {
        IOptionContainer* container = nullptr;
        int token = 0;
        std::vector<DebugOption> options;
        std::map<std::string, std::string> shown; // member -> value last read
    };
    void Draw();
    void Refresh(Entry& e, const std::string& member);
    void RefreshAll();
    static std::string Read(const DebugOption& o);
    std::vector<std::pair<Entry*, const DebugOption*>> Sorted() const;
    void InstallShutdownHook();

    bool _initialised = false;
    std::vector<Entry> _entries;
    uint64_t _generation = 0; // bumped when containers come or go
    uint64_t _hookGeneration = 0;
};
