// Small view classes for the UI kit tests, each with a real template under tests/data/framework/ui,
// and a logic that writes every hook it receives into one journal ("UITestPopup.OnOpenAnim").
// Each logic subscribes "Ping" tagged with itself in OnBeforeStart; each view subscribes
// "ViewPing" tagged with itself in AddEvent, so tests can see which subscriptions survive.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/BaseLogic.h"
#include "framework/ui/UIPopup.h"
#include "framework/ui/UIView.h"

namespace uitest {

std::vector<std::string>& Journal();
void Note(const std::string& line);
// The journal lines that start with `prefix`, in order.
std::vector<std::string> JournalOf(const std::string& prefix);

class RecordingLogic : public BaseLogic {
public:
    RecordingLogic(UIBase* view, std::string name, UIArgs args);
    ~RecordingLogic() override;

    engine::Ref<UIBase> view;
    std::string name;
    UIArgs createArgs;
    int updates = 0;

    void OnBeforeStart() override;
    void OnEnter() override;
    void OnOpenAnim() override;
    void OnCloseAnim() override;
    void OnRefresh() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { ++updates; }
    void OnDeviceBack() override;
    void OnExit() override;
    void OnDestroy() override;

private:
    void OnPing();
};

// The logic a test view made last, by view class name (null once that logic is gone).
RecordingLogic* LogicOf(const std::string& viewName);

#define VT_TEST_VIEW(Class, Base)                                                                            \
    class Class : public Base {                                                                              \
        VT_COMPONENT(Class)                                                                                  \
    public:                                                                                                  \
        Class() = default;                                                                                   \
        Class(const Class& o) = default;                                                                     \
        RecordingLogic* logic() const { return static_cast<RecordingLogic*>(_baseLogic.get()); }             \
        engine::Transform* root() const { return _root.Get(); }                                              \
                                                                                                             \
    protected:                                                                                               \
        std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) override {                                \
            return std::make_shared<RecordingLogic>(this, #Class, args);                                     \
        }                                                                                                    \
        void AddEvent() override;                                                                            \
    };

VT_TEST_VIEW(UITestSceneView, UIView)
VT_TEST_VIEW(UITestSceneView2, UIView)
VT_TEST_VIEW(UITestSceneView3, UIView)
VT_TEST_VIEW(UITestKeptView, UIView)
VT_TEST_VIEW(UITestTopView, UIView)
VT_TEST_VIEW(UITestPopup, UIPopup)
VT_TEST_VIEW(UITestPopup2, UIPopup)
VT_TEST_VIEW(UITestKeptPopup, UIPopup)
// A popup whose template lacks "root": nothing to animate.
VT_TEST_VIEW(UITestRootlessPopup, UIPopup)
// Registered, but no template exists at its address.
VT_TEST_VIEW(UITestMissingView, UIView)
// Never registered.
VT_TEST_VIEW(UITestUnregisteredView, UIView)

} // namespace uitest
