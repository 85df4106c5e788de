// The view half of a screen: the component on the root object of a view template. It finds its
// child widgets, turns user actions into events, makes its logic (CreateLogic) and forwards the
// lifecycle to it in a fixed order. UIKit opens, orders and closes views; a view never opens or
// closes itself except through the kit.
//
// The start step runs once, before the view's first frame while active: OnBeforeStart, the
// safe-area sizer on "root", AddEvent, OnEnter. An event dispatched in the frame of the open, before
// that step, therefore misses subscriptions made in OnBeforeStart. Destroying the view by any path
// drops the event subscriptions tagged with the view and with its logic.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "framework/ui/BaseLogic.h"
#include "framework/ui/UIArg.h"
#include "framework/ui/UILayer.h"
#include "framework/ui/UIViewAttribute.h"

class UIBase : public engine::Behaviour {
public:
    UIBase() = default;
    UIBase(const UIBase& o);
    ~UIBase() override;

    // Copied from the class's registration by SetUIConfig.
    std::string Path;
    UILayer Layer = UILayer::SceneLayer;
    bool HideWhenRemove = false;

    // Called by the kit.
    void SetUIConfig(const UIViewAttribute& uiViewAttribute);
    // Keeps `args` unless the list is empty, logs them, and refreshes when asked.
    void SetParams(bool isRefresh, const UIArgs& args);
    // Binds "root", makes the logic from the stored arguments, then runs ScriptGenerator.
    void Initialize();
    // The resource tag of the view's template: Path, or "" when none.
    std::string GetTag() const { return Path; }

    virtual void OnRefresh();
    virtual void OnDeviceBack();
    virtual void OnExit();

    // Slash paths below the view's object ("root/panel/btn_close"); inactive children are found too.
    engine::Transform* FindChild(std::string_view path) const;
    static engine::Transform* FindChild(const engine::Transform* trans, std::string_view path);
    // The component T of that child. The template must hold the child: a missing one is logged as an
    // error and gives null, as does a child without a T.
    template <class T> T* FindChildComponent(std::string_view path) const {
        return FindChildComponent<T>(transform(), path);
    }
    template <class T> static T* FindChildComponent(const engine::Transform* trans, std::string_view path) {
        engine::Transform* child = FindChild(trans, path);
        if (!child) {
            LogMissingChild(trans, path);
            return nullptr;
        }
        return child->gameObject()->GetComponent<T>();
    }

    // The arguments of the last open that gave any.
    const UIArgs& Args() const { return _args; }

    // Engine notifications.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // Each view returns a new logic bound to itself, or null when it has no behaviour of its own.
    virtual std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) = 0;
    // Subscriptions the view makes itself.
    virtual void AddEvent() {}
    // Runs at the end of Initialize: where views look up their child widgets.
    virtual void ScriptGenerator() {}
    virtual void OnBeforeStart();
    virtual void OnEnter();
    // Dispatches "OnUIViewShowAtTop" with the view's class name.
    void DispatchShowAtTop();

    engine::Ref<engine::Transform> _root;
    UIArgs _args;
    std::shared_ptr<BaseLogic> _baseLogic;

private:
    void SafeAreaResize();
    static void LogMissingChild(const engine::Transform* trans, std::string_view path);
    void DropLogic();
};
