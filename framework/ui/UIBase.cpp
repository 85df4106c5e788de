/*
 * Forwards the engine's and the kit's calls to the view's logic and tolerates a view that has
 * none. SetParams has to run before Initialize for CreateLogic to receive the new arguments.
 * Entering and refreshing both end by announcing the view, after the logic has done its part.
 */
#include "framework/ui/UIBase.h"

#include "engine/core/Transform.h"
#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "framework/ui/SafeAreaSizer.h"

// A copy takes the configuration and arguments but not _root or _baseLogic, which belong to the
// source's own objects; it needs its own Initialize.
UIBase::UIBase(const UIBase& o)
    : Behaviour(o), Path(o.Path), Layer(o.Layer), HideWhenRemove(o.HideWhenRemove), _args(o._args) {}

UIBase::~UIBase() = default;

void UIBase::SetUIConfig(const UIViewAttribute& uiViewAttribute) {
    Layer = uiViewAttribute.uiLayer;
    Path = uiViewAttribute.path;
    HideWhenRemove = uiViewAttribute.hideWhenRemove;
}

void UIBase::SetParams(bool isRefresh, const UIArgs& args) {
    // After an open with {5}, a call with an empty list still leaves 5 in Args(), though the log
    // line shows only what was passed this time.
    if (!args.empty()) _args = args;
    std::string line = "更新 界面参数";
    for (const UIArg& a : args) {
        line += " {";
        line += a.ToString();
        line += "}";
    }
    LogKit::I(line);
    if (isRefresh) OnRefresh();
}

void UIBase::Initialize() {
    _root = transform()->Find("root");
    // The logic is built before its task owner is set and before ScriptGenerator runs, so its
    // constructor can rely on neither the owner nor the child widgets found there.
    _baseLogic = CreateLogic(_args);
    if (_baseLogic) _baseLogic->SetTaskOwner(this);
    ScriptGenerator();
}

void UIBase::Awake() {}

void UIBase::Start() {
    OnBeforeStart();
    SafeAreaResize();
    AddEvent();
    OnEnter();
}

void UIBase::OnEnable() {
    if (_baseLogic) _baseLogic->OnEnable();
}

void UIBase::OnDisable() {
    if (_baseLogic) _baseLogic->OnDisable();
}

void UIBase::Update() {
    if (_baseLogic) _baseLogic->Update();
}

void UIBase::OnDestroy() {
    // The logic's hook must run first, because DropLogic releases the pointer.
    if (_baseLogic) _baseLogic->OnDestroy();
    DropLogic();
}

void UIBase::DropLogic() {
    // Whatever path destroyed the view (closed, CloseAll, its scene unloaded), nothing tagged with it
    // or bound to it may run again; the logic does the same for itself when it is released.
    if (EventKit* e = App::Event()) e->TargetDestroyed(this);
    _baseLogic.reset();
}

void UIBase::OnBeforeStart() {
    if (_baseLogic) _baseLogic->OnBeforeStart();
}

void UIBase::OnEnter() {
    if (_baseLogic) _baseLogic->OnEnter();
    DispatchShowAtTop();
}

void UIBase::OnRefresh() {
    if (_baseLogic) _baseLogic->OnRefresh();
    DispatchShowAtTop();
}

void UIBase::OnDeviceBack() {
    if (_baseLogic) _baseLogic->OnDeviceBack();
}

void UIBase::OnExit() {
    // The view's tagged subscriptions go first, so events the logic dispatches from OnExit no
    // longer reach them.
    if (EventKit* e = App::Event()) e->RemoveEventTarget(this);
    if (_baseLogic) _baseLogic->OnExit();
}

void UIBase::DispatchShowAtTop() {
    if (EventKit* e = App::Event())
        e->DispatchEvent(Define::Event::OnUIViewShowAtTop, std::string(TypeName()));
}

void UIBase::SafeAreaResize() {
    engine::Transform* root = _root.Get();
    // A sizer already on the template's root is kept, and a view without a "root" child gets none.
    if (!root || root->gameObject()->GetComponent<SafeAreaSizer>()) return;
    // Adding it wakes it, and waking insets the marked rectangles below "root" at once.
    root->gameObject()->AddComponent<SafeAreaSizer>();
}

engine::Transform* UIBase::FindChild(std::string_view path) const {
    return FindChild(transform(), path);
}

engine::Transform* UIBase::FindChild(const engine::Transform* trans, std::string_view path) {
    return trans ? trans->Find(path) : nullptr;
}

void UIBase::LogMissingChild(const engine::Transform* trans, std::string_view path) {
    std::string where = trans ? trans->gameObject()->Path() : std::string("(none)");
    LogKit::E("UIBase: " + where + " has no child \"" + std::string(path) + "\"");
}
