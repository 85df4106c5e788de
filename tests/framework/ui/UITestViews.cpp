/*
 * Backs the UI test views with two function-local statics: a journal of text lines, and a map from
 * view name to the logic made last for it. A logic enters itself in the map when constructed, adds
 * a journal line for each hook it records, and takes itself out when destroyed. The macro calls at
 * the end give the views their AddEvent bodies and registrations. Nothing here empties the
 * journal, so lines pile up across tests until a caller clears it through Journal().
 */
#include "tests/framework/ui/UITestViews.h"

#include <map>

#include "framework/core/App.h"

namespace uitest {

namespace {
// The map owns nothing. Its raw pointers stay valid because each logic removes its own entry on
// destruction.
std::map<std::string, RecordingLogic*>& Logics() {
    static std::map<std::string, RecordingLogic*> m;
    return m;
}
} // namespace

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

void Note(const std::string& line) {
    Journal().push_back(line);
}

std::vector<std::string> JournalOf(const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "UITestPopup" also picks up lines of UITestPopup2; pass "UITestPopup." with the dot to get
    // one view. An empty prefix returns the whole journal.
    for (const auto& l : Journal())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

RecordingLogic* LogicOf(const std::string& viewName) {
    auto it = Logics().find(viewName);
    return it == Logics().end() ? nullptr : it->second;
}

RecordingLogic::RecordingLogic(UIBase* v, std::string n, UIArgs args)
    : view(v), name(std::move(n)), createArgs(std::move(args)) {
    // Replaces the entry of an earlier logic with the same name, so LogicOf finds the newest.
    Logics()[name] = this;
    Note(name + ".CreateLogic");
}

RecordingLogic::~RecordingLogic() {
    auto it = Logics().find(name);
    // If a view is made again before its old logic dies, the entry already points at the new one;
    // comparing pointers keeps the old destructor from erasing it.
    if (it != Logics().end() && it->second == this) Logics().erase(it);
}

void RecordingLogic::OnBeforeStart() {
    Note(name + ".OnBeforeStart");
    App::Event()->AddEvent("Ping", EventDelegate<>(this, &RecordingLogic::OnPing), this);
}
void RecordingLogic::OnEnter() {
    Note(name + ".OnEnter");
}
void RecordingLogic::OnOpenAnim() {
    Note(name + ".OnOpenAnim");
}
void RecordingLogic::OnCloseAnim() {
    Note(name + ".OnCloseAnim");
}
void RecordingLogic::OnRefresh() {
    Note(name + ".OnRefresh");
}
void RecordingLogic::OnEnable() {
    Note(name + ".OnEnable");
}
void RecordingLogic::OnDisable() {
    Note(name + ".OnDisable");
}
void RecordingLogic::OnDeviceBack() {
    Note(name + ".OnDeviceBack");
}
void RecordingLogic::OnExit() {
    Note(name + ".OnExit");
}
void RecordingLogic::OnDestroy() {
    Note(name + ".OnDestroy");
    // Called after the note, so lines journalled during the base teardown follow ".OnDestroy".
    BaseLogic::OnDestroy();
}
void RecordingLogic::OnPing() {
    Note(name + ".Ping");
}

// #Class becomes a string literal and joins the next one, giving "UITestPopup.ViewPing" for
// UITestPopup. The lambda captures nothing; the view serves only as the tag, passed as a UIBase
// pointer.
#define VT_TEST_VIEW_EVENTS(Class)                                                                           \
    void Class::AddEvent() {                                                                                 \
        App::Event()->AddEvent("ViewPing", EventDelegate<>([] { Note(#Class ".ViewPing"); }),                \
                               static_cast<UIBase*>(this));                                                  \
    }

// The header only declares AddEvent for each view, so a view added there needs a line here or the
// link fails.
VT_TEST_VIEW_EVENTS(UITestSceneView)
VT_TEST_VIEW_EVENTS(UITestSceneView2)
VT_TEST_VIEW_EVENTS(UITestSceneView3)
VT_TEST_VIEW_EVENTS(UITestKeptView)
VT_TEST_VIEW_EVENTS(UITestTopView)
VT_TEST_VIEW_EVENTS(UITestPopup)
VT_TEST_VIEW_EVENTS(UITestPopup2)
VT_TEST_VIEW_EVENTS(UITestKeptPopup)
VT_TEST_VIEW_EVENTS(UITestRootlessPopup)
VT_TEST_VIEW_EVENTS(UITestMissingView)
VT_TEST_VIEW_EVENTS(UITestUnregisteredView)

VT_UI_VIEW(UITestSceneView, UILayer::SceneLayer, false)
VT_UI_VIEW(UITestSceneView2, UILayer::SceneLayer, false)
VT_UI_VIEW(UITestSceneView3, UILayer::SceneLayer, false)
VT_UI_VIEW(UITestKeptView, UILayer::SceneLayer, true)
VT_UI_VIEW(UITestTopView, UILayer::TopLayer, false)
VT_UI_VIEW(UITestPopup, UILayer::PopupLayer, false)
VT_UI_VIEW(UITestPopup2, UILayer::PopupLayer, false)
VT_UI_VIEW(UITestKeptPopup, UILayer::PopupLayer, true)
VT_UI_VIEW(UITestRootlessPopup, UILayer::PopupLayer, false)
VT_UI_VIEW(UITestMissingView, UILayer::SceneLayer, false)
VT_REGISTER_COMPONENT(UITestUnregisteredView)

} // namespace uitest
