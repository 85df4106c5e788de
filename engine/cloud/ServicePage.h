// A local service's own full-screen page for testers: a title bar with a close button, an optional
// row of tabs and a list of rows (name over content, with a copy button where asked), drawn with the
// UI components on a screen-overlay canvas above the game and everything the game opens. It takes its
// own taps from the touches (ServiceScreenTaps), as a platform page over the game would: a tab
// shows its rows, a row with an action runs it, a copy button puts the row's content on the
// clipboard, the close button closes the page. Of several pages the one shown last lies on top and
// alone takes taps. Rows that do not fit below the tabs are left out and
// counted in the last line.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineHooks.h"
#include "engine/core/GameObject.h"

namespace engine {

class ServicePage {
public:
    struct Row {
        std::string name;
        std::string content;
        bool copy = false;
        std::function<void()> onTap;
    };
    struct Tab {
        std::string name;
        std::vector<Row> rows;
    };

    // Reference height of a row and the most rows a page shows (on the 1080 x 1920 reference).
    static constexpr float RowHeight = 100.f;
    static constexpr int MaxRows = 15;

    ServicePage() = default;
    ServicePage(const ServicePage&) = delete;
    ServicePage& operator=(const ServicePage&) = delete;
    ~ServicePage();

    // Shows the page (again, replacing what it showed) on tab `selected`; `onClosed` runs once when
    // the player closes it. A page without tab names shows the rows of its only tab.
    void Show(const std::string& title, std::vector<Tab> tabs, size_t selected,
              std::function<void()> onClosed);
    void Close();
    // Removes the page without telling anyone (a service reset).
    void Discard();
    bool IsShown() const { return _root.Get() != nullptr; }
    GameObject* Root() const { return _root.Get(); }
    size_t SelectedTab() const { return _selected; }
    void SelectTab(size_t index);

    // The page's widgets by path below the root, for taps: "header/btn_close", "tabs/tab_<i>",
    // "rows/row_<i>", "rows/row_<i>/btn_copy".
    static std::string TabPath(size_t i) { return "tabs/tab_" + std::to_string(i); }
    static std::string RowPath(size_t i) { return "rows/row_" + std::to_string(i); }

private:
    void Build();
    void ReadTaps();
    std::string _title;
    std::vector<Tab> _tabs;
    size_t _selected = 0;
    std::function<void()> _onClosed;
    Ref<GameObject> _root;
    EngineHooks _hooks;
};

} // namespace engine
