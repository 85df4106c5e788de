/*
 * Draws a full-screen page of tabs and name/content rows and reads its taps itself. Show stores
 * the data, moves the page to the end of a list shared by all pages and builds the objects; a tab
 * change builds them anew. One shared frame system lets the last shown page in that list run
 * ReadTaps, which closes the page, changes tab, copies a text or runs a row's action. ReadTaps
 * finds objects by path, so names given in Build must stay in step with the paths it uses.
 */
#include "engine/cloud/ServicePage.h"

#include <algorithm>
#include <memory>

#include "engine/cloud/ServiceScreenTaps.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kWidth = 1080.f;
constexpr float kHeaderHeight = 160.f;
constexpr float kTabsTop = 170.f;
constexpr float kTabsHeight = 120.f;
constexpr float kRowGap = 6.f;

const Color kBackdrop = Color::FromHex("#143c3f");
const Color kTeal = Color::FromHex("#1f5f63");
const Color kTealLight = Color::FromHex("#2c7a7f");
const Color kCream = Color::FromHex("#fff4df");
const Color kGold = Color::FromHex("#f4b942");
const Color kInk = Color::FromHex("#3a2a1a");

// Every live page; one frame system reads the taps of all of them.
std::vector<ServicePage*>& Pages() {
    static auto* pages = new std::vector<ServicePage*>; // outlives the services' own statics
    return *pages;
}
EngineHooks& Hooks() {
    static EngineHooks hooks;
    return hooks;
}

// Rows drawn of `count`: all when they fit, else all but the last place, which counts the rest.
size_t Shown(size_t count) {
    // One row over the limit hides two: with MaxRows + 1 rows, MaxRows - 1 are drawn and the last
    // place reads "+ 2 more rows not shown".
    return count > ServicePage::MaxRows ? ServicePage::MaxRows - 1 : count;
}

// The cast is unchecked, so it is valid only for objects created with a RectTransform, as Box
// creates them.
RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

GameObject* Box(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent, std::make_unique<RectTransform>());
    go->layer = 5;
    RectOf(go)->SetLayout(anchorMin, anchorMax, pivot, position, size);
    return go;
}

GameObject* Fill(const std::string& name, Transform* parent, Color color) {
    GameObject* go = Box(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    go->AddComponent<Image>()->SetColor(color);
    return go;
}

// The label fills its parent, less the insets: insetMin moves the lower left corner, insetMax the
// upper right one, so negative values there pull it inwards. Text too long for the box shrinks to
// half its size but not below 12: size 34 may go down to 17.
Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, Color color,
            TextAnchor alignment, bool bold, Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0}) {
    GameObject* go = Box(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectOf(go)->SetOffsetMin(insetMin);
    RectOf(go)->SetOffsetMax(insetMax);
    Text* t = go->AddComponent<Text>();
    // Keeps the text from catching hits meant for the box it lies on.
    t->raycastTarget = false;
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(alignment);
    if (bold) t->SetFontStyle(FontStyle::Bold);
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(std::max(12, size / 2));
    t->SetResizeTextMaxSize(size);
    t->SetText(text);
    return t;
}

} // namespace

ServicePage::~ServicePage() {
    // The drawn object goes with the engine; a page that outlives it must not reach for it.
    auto& pages = Pages();
    // Without this the frame system would go on using a pointer to a destroyed page.
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
}

// Unlike Close, removes the page at once and drops the callback without running it.
void ServicePage::Discard() {
    if (GameObject* root = _root.Get()) Object::DestroyImmediate(root);
    _root = Ref<GameObject>{};
    _onClosed = nullptr;
}

void ServicePage::Show(const std::string& title, std::vector<Tab> tabs, size_t selected,
                       std::function<void()> onClosed) {
    _title = title;
    _tabs = std::move(tabs);
    // At least one tab must exist: Build reads the first and the selected one, and size() - 1
    // below would wrap around on an empty list. An index of 5 with three tabs becomes 2.
    if (_tabs.empty()) _tabs.push_back({});
    _selected = std::min(selected, _tabs.size() - 1);
    _onClosed = std::move(onClosed);
    // The page shown last lies on top and alone takes the taps.
    auto& pages = Pages();
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    pages.push_back(this);
    if (Hooks().BeginInstall())
        Hooks().Keep(Engine::Instance().AddSystem(
            FramePhase::Update,
            [] {
                // Walks from the page shown last. It must return after ReadTaps, since a tap may
                // show a page and change the list, which invalidates the iterator.
                for (auto it = Pages().rbegin(); it != Pages().rend(); ++it)
                    if ((*it)->IsShown()) {
                        (*it)->ReadTaps();
                        return;
                    }
            },
            62));
    Build();
}

void ServicePage::SelectTab(size_t index) {
    if (index >= _tabs.size() || !IsShown()) return;
    _selected = index;
    Build();
}

// A second call finds no root and returns, so the callback runs once. It is moved out before the
// call; clearing it afterwards would wipe the callback set by a page that `done` shows anew.
void ServicePage::Close() {
    GameObject* root = _root.Get();
    if (!root) return;
    Object::Destroy(root);
    _root = Ref<GameObject>{};
    auto done = std::move(_onClosed);
    _onClosed = nullptr;
    if (done) done();
}

void ServicePage::Build() {
    // Destroyed at once, so the old and the new page do not exist side by side.
    if (GameObject* old = _root.Get()) Object::DestroyImmediate(old);
    GameObject* root = Box("ServicePage", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject::DontDestroyOnLoad(root);
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    // Over the game, its splash, popups and toasts, and the advertisement panels and dialogs.
    canvas->SetSortingLayerName("NotifyLayer");
    canvas->sortingOrder = 32000;
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kWidth, 1920.f};
    // Scaling follows the width alone, so the page is 1080 units wide on any screen, which the
    // width sums below rely on.
    scaler->matchWidthOrHeight = 0.f;
    _root = root;
    Transform* top = root->transform();
    // The backdrop catches hits that would otherwise reach the interface beneath.
    Fill("bg", top, kBackdrop)->GetComponent<Image>()->raycastTarget = true;

    GameObject* header = Box("header", top, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kHeaderHeight});
    header->AddComponent<Image>()->SetColor(kTeal);
    Label("txt_title", header->transform(), _title, 50, kCream, TextAnchor::MiddleLeft, true, {40, 0},
          {-190, 0});
    GameObject* close =
        Box("btn_close", header->transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {150, 144});
    close->AddComponent<Image>()->SetColor(kGold);
    Label("txt", close->transform(), "X", 64, kTeal, TextAnchor::MiddleCenter, true);

    // A single tab without a name gets no bar, and its rows start at 160 + 20 = 180 instead of 170
    // + 120 + 10 = 300.
    const bool tabbed = _tabs.size() > 1 || !_tabs.front().name.empty();
    float rowsTop = kHeaderHeight + 20.f;
    if (tabbed) {
        GameObject* bar = Box("tabs", top, {0, 1}, {1, 1}, {0.5f, 1}, {0, -kTabsTop}, {-40, kTabsHeight});
        const float gap = 12.f;
        // Shares the bar's 1040 units after the gaps: three tabs get (1040 - 24) / 3, about 338.7
        // each, and start at 0, 350.7 and 701.3.
        const float w =
            (kWidth - 40.f - gap * static_cast<float>(_tabs.size() - 1)) / static_cast<float>(_tabs.size());
        for (size_t i = 0; i < _tabs.size(); ++i) {
            const bool on = i == _selected;
            GameObject* tab = Box("tab_" + std::to_string(i), bar->transform(), {0, 0}, {0, 1}, {0, 0.5f},
                                  {static_cast<float>(i) * (w + gap), 0}, {w, 0});
            tab->AddComponent<Image>()->SetColor(on ? kCream : kTealLight);
            Label("txt", tab->transform(), _tabs[i].name, 44, on ? kTeal : kCream, TextAnchor::MiddleCenter,
                  true);
        }
        rowsTop = kTabsTop + kTabsHeight + 10.f;
    }

    GameObject* list = Box("rows", top, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectOf(list)->SetOffsetMin({20, 20});
    RectOf(list)->SetOffsetMax({-20, -rowsTop});
    const auto& rows = _tabs[_selected].rows;
    const size_t shown = Shown(rows.size());
    auto place = [&](size_t i) {
        GameObject* row = Box("row_" + std::to_string(i), list->transform(), {0, 1}, {1, 1}, {0.5f, 1},
                              {0, -static_cast<float>(i) * (RowHeight + kRowGap)}, {0, RowHeight});
        row->AddComponent<Image>()->SetColor(kCream);
        return row;
    };
    for (size_t i = 0; i < shown; ++i) {
        const Row& r = rows[i];
        GameObject* row = place(i);
        // The copy button takes 160 units and lies 8 from the edge, 168 in all, so an inset of 180
        // keeps the text 12 clear of it.
        const float right = r.copy ? -180.f : -24.f;
        // Rows are 1040 wide, so the right inset of -1040 + 380 ends the name at 380; the content
        // starts at 400.
        Label("txt_name", row->transform(), r.name, 34, kTeal, TextAnchor::MiddleLeft, true, {24, 0},
              {-(kWidth - 40.f) + 380.f, 0});
        // A row with an action but no content shows "(tap)", as it would otherwise look empty.
        Label("txt_content", row->transform(), r.content.empty() && r.onTap ? "(tap)" : r.content, 34, kInk,
              TextAnchor::MiddleLeft, false, {400, 0}, {right, 0});
        if (r.copy) {
            GameObject* copy = Box("btn_copy", row->transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0},
                                   {160, RowHeight - 10.f});
            copy->AddComponent<Image>()->SetColor(kGold);
            Label("txt", copy->transform(), "Copy", 34, kTeal, TextAnchor::MiddleCenter, true);
        }
    }
    if (shown < rows.size())
        Label("txt_more", place(shown)->transform(),
              "+ " + std::to_string(rows.size() - shown) + " more rows not shown", 32, kInk,
              TextAnchor::MiddleCenter, false);
}

// Handles at most one tap a frame and returns after it, because closing or rebuilding destroys the
// objects that the remaining tests would look up.
void ServicePage::ReadTaps() {
    GameObject* root = _root.Get();
    if (!root) return;
    if (TappedThisFrame(root, "header/btn_close")) {
        Close();
        return;
    }
    for (size_t i = 0; i < _tabs.size(); ++i)
        if (i != _selected && TappedThisFrame(root, TabPath(i).c_str())) {
            SelectTab(i);
            return;
        }
    const auto& rows = _tabs[_selected].rows;
    for (size_t i = 0; i < Shown(rows.size()); ++i) {
        const std::string path = RowPath(i);
        // Tested before the row, since the button lies on it and a tap there must not run the
        // row's action as well.
        if (rows[i].copy && TappedThisFrame(root, (path + "/btn_copy").c_str())) {
            Clipboard::SetText(rows[i].content);
            return;
        }
        if (rows[i].onTap && TappedThisFrame(root, path.c_str())) {
            // Show replaces _tabs, which would destroy the stored function while it runs. For the
            // same reason `rows` must not be used after the call.
            auto action = rows[i].onTap; // the action may show the page anew
            action();
            return;
        }
    }
}

} // namespace engine
