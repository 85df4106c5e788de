/*
 * Opens, stacks, sorts and closes UI views, with at most one registered view per type. An open
 * first tries to reuse a registered view; otherwise it marks the type with an open id, loads the
 * template and hands over to OpenAfterLoad, which builds the view only if that id is still
 * current. `_uis` holds the registered views and `_uiStack` their order; a closed view kept for
 * reuse is in the first but not the second. Single opens and closes end in SortUIStack, which
 * decides what shows and in which order it draws.
 */
#include "framework/ui/UIKit.h"

#include <array>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/SortingOrderHelper.h"
#include "framework/ui/UIPopup.h"

namespace {

constexpr int OrderStep = 200;
constexpr int LayerCount = static_cast<int>(UILayer::NotifyLayer) + 1;

// A local static is built on first use, so another file's start-up code may set a loader before
// this file's globals are initialised.
UIKit::Loader& CurrentLoader() {
    static UIKit::Loader loader;
    return loader;
}

engine::Task<UIKit::TemplatePtr> LoadFromAssetDatabase(std::string path) {
    // The asset database reads at once; waiting a frame keeps an awaited open awaited, as a bundle
    // load would be.
    co_await engine::NextFrame();
    co_return engine::AssetDatabase::LoadTemplate(path);
}

[[maybe_unused]] const bool kInstalled = [] {
    UIKit::Install();
    return true;
}();

} // namespace

void UIKit::SetLoader(Loader loader) {
    CurrentLoader() = std::move(loader);
}

void UIKit::ResetLoader() {
    CurrentLoader() = {};
}

void UIKit::Install() {
    App::InstallKit<UIKit>(
        AppKitSlot::UI,
        [](App&) {
            auto kit = std::make_unique<UIKit>();
            kit->Initialize();
            return kit;
        },
        [](UIKit& kit) { kit.Update(); });
}

UIKit::TemplatePtr UIKit::LoadTemplate(const std::string& path, const std::string& tag) {
    if (auto& f = CurrentLoader().load) return f(path, tag);
    return engine::AssetDatabase::LoadTemplate(path);
}

engine::Task<UIKit::TemplatePtr> UIKit::LoadTemplateAsync(std::string path, std::string tag) {
    if (auto& f = CurrentLoader().loadAsync) return f(std::move(path), std::move(tag));
    return LoadFromAssetDatabase(std::move(path));
}

void UIKit::ReleaseTag(const std::string& tag) {
    if (auto& f = CurrentLoader().release) f(tag);
}

UIBase* UIKit::OpenSync(std::type_index type, const UIArgs& args) {
    if (UIBase* view = TryOpenExistUI(type, args)) return view;
    const UIViewAttribute* attribute = nullptr;
    if (!CanStartLoad(type, attribute)) return nullptr;
    UIViewAttribute attr = *attribute;
    // Marked before the load, so an open of the same type from inside it is refused and a close
    // can withdraw the mark.
    uint64_t openId = _nextOpenId++;
    _uiOpenning[type] = openId;
    TemplatePtr tpl;
    try {
        tpl = LoadTemplate(attr.path, attr.path);
    } catch (const std::exception& e) {
        FailOpen(type, attr.path, openId, e.what());
    }
    return OpenAfterLoad(type, tpl, attr, args, openId);
}

engine::Task<UIBase*> UIKit::OpenAsync(std::type_index type, UIArgs args) {
    if (UIBase* view = TryOpenExistUI(type, args)) co_return view;
    const UIViewAttribute* attribute = nullptr;
    if (!CanStartLoad(type, attribute)) co_return nullptr;
    UIViewAttribute attr = *attribute;
    uint64_t openId = _nextOpenId++;
    _uiOpenning[type] = openId;
    std::weak_ptr<int> life = _life;
    TemplatePtr tpl;
    // The handler only notes the failure, because FailOpen touches the kit and may run only after
    // the life check. An empty text means success, so an exception with an empty message gets a
    // text of its own.
    std::string failure;
    try {
        tpl = co_await LoadTemplateAsync(attr.path, attr.path);
    } catch (const std::exception& e) {
        failure = e.what();
        if (failure.empty()) failure = "the load failed";
    }
    if (life.expired()) co_return nullptr; // the host and its kits are gone
    if (!failure.empty()) FailOpen(type, attr.path, openId, failure);
    co_return OpenAfterLoad(type, tpl, attr, args, openId);
}

// After Purge a registered view is alive, so Get() needs no null check. This also brings back a
// view hidden by its last close: it is missing from the stack, gets pushed on top, and the sort
// shows it.
UIBase* UIKit::TryOpenExistUI(std::type_index type, const UIArgs& args) {
    Purge();
    auto it = _uis.find(type);
    if (it == _uis.end()) return nullptr;
    UIBase* view = it->second.Get();
    LogKit::I("界面已经打开中，执行OnRefresh方法");
    // Opened again while its close animation runs: the close is called off, the popup stays open.
    if (auto* popup = dynamic_cast<UIPopup*>(view)) popup->CancelClose();
    RemoveFromStack(type);
    _uiStack.push_back(type);
    view->SetParams(true, args);
    SortUIStack(false);
    return view;
}

bool UIKit::CanStartLoad(std::type_index type, const UIViewAttribute*& attribute) {
    if (_uiOpenning.count(type)) {
        LogKit::I("界面正在打开中，无法重复打开");
        return false;
    }
    attribute = UIViewAttribute::Find(type);
    if (!attribute) {
        LogKit::I("找不到UI配置，无法打开");
        return false;
    }
    return true;
}

void UIKit::FailOpen(std::type_index type, const std::string& tag, uint64_t openId, const std::string& why) {
    // Only this open's own mark is removed. If open 7 was closed and the view opened again as 8, a
    // failure of 7 leaves mark 8 and the shared tag alone.
    auto it = _uiOpenning.find(type);
    if (it != _uiOpenning.end() && it->second == openId) _uiOpenning.erase(it);
    if (!_uiOpenning.count(type) && !_uis.count(type)) ReleaseTag(tag);
    throw UIOpenError("UIKit: cannot open " + tag + ": " + why);
}

UIBase* UIKit::OpenAfterLoad(std::type_index type, const TemplatePtr& tpl, const UIViewAttribute& attribute,
                             const UIArgs& args, uint64_t openId) {
    auto it = _uiOpenning.find(type);
    if (it == _uiOpenning.end() || it->second != openId) {
        LogKit::I("界面打开失败，已经被关闭");
        // A later open of the same view may hold the tag by now; it is released with that view.
        if (!_uiOpenning.count(type) && !_uis.count(type)) ReleaseTag(attribute.path);
        return nullptr;
    }
    if (!tpl) FailOpen(type, attribute.path, openId, "the template could not be loaded");
    engine::Transform* root = GetUIRoot();
    if (!root) FailOpen(type, attribute.path, openId, "no \"UIRoot/Root\" in the loaded scenes");
    engine::GameObject* go = tpl->Instantiate(root);
    if (!go) FailOpen(type, attribute.path, openId, "the template could not be built");
    UIBase* view = go->GetComponent<UIBase>();
    // The class must match exactly, so even a subclass is refused, because the view is registered
    // and looked up under `type`. The built object is removed first, since FailOpen throws.
    if (!view || std::type_index(typeid(*view)) != type) {
        engine::Object::DestroyImmediate(go);
        FailOpen(type, attribute.path, openId, "the template's root does not carry this view class");
    }
    _uiOpenning.erase(type);
    view->SetUIConfig(attribute);
    // Registered before Initialize, so view code that runs there can already find the view or open
    // it again. RemoveFromStack below then keeps the type on the stack only once.
    _uis[type] = view;
    AddCanvas(view);
    view->SetParams(false, args);
    view->Initialize();
    RemoveFromStack(type);
    _uiStack.push_back(type);
    SortUIStack(false);
    return view;
}

void UIKit::Close(std::type_index type) {
    Purge();
    auto it = _uis.find(type);
    if (it == _uis.end()) {
        // Still loading: the open is called off and ends with nothing when its load completes.
        _uiOpenning.erase(type);
        return;
    }
    UIBase* view = it->second.Get();
    if (auto* popup = dynamic_cast<UIPopup*>(view)) {
        // One destroy step however often the popup is closed: a close during the close animation
        // only sets the step again, it does not restart (and so complete) the running animation.
        std::weak_ptr<int> life = _life;
        bool closing = popup->IsClosing();
        // Set before DoCloseAnim, because a popup without a root finishes at once inside that
        // call. The step keeps the type, not the view, and DestroyUI looks it up again when the
        // animation ends.
        popup->onCloseAnimCompleteDelegate = [this, life, type] {
            if (!life.expired()) DestroyUI(type);
        };
        if (!closing) popup->DoCloseAnim();
        return;
    }
    DestroyUI(type);
}

void UIKit::DestroyUI(std::type_index type) {
    auto it = _uis.find(type);
    if (it == _uis.end()) return;
    UIBase* view = it->second.Get();
    if (!view) {
        Purge();
        SortUIStack(true);
        return;
    }
    // A kept view stays in `_uis` with its tag held and gets no OnExit; the next open finds it
    // there.
    if (view->HideWhenRemove) {
        view->gameObject()->SetActive(false);
    } else {
        // The tag is read while the view can still be asked. The entry is later erased by key, not
        // through `it`, since OnExit may change the map and invalidate the iterator.
        std::string tag = view->GetTag();
        view->OnExit();
        _uis.erase(type);
        if (engine::GameObject* go = view->gameObject()) {
            // Hidden at once so it neither updates nor draws for the rest of this frame.
            go->SetActive(false);
            engine::Object::Destroy(go);
        }
        ReleaseTag(tag);
    }
    RemoveFromStack(type);
    SortUIStack(true);
}

UIBase* UIKit::GetUI(std::type_index type) const {
    auto it = _uis.find(type);
    return it == _uis.end() ? nullptr : it->second.Get();
}

std::vector<std::type_index> UIKit::Stack() const {
    std::vector<std::type_index> out;
    for (auto t : _uiStack)
        if (GetUI(t)) out.push_back(t);
    return out;
}

void UIKit::CloseTop() {
    if (UIBase* view = GetTopActiveView()) view->OnDeviceBack();
}

UIBase* UIKit::GetTopActiveView() const {
    for (auto t = _uiStack.rbegin(); t != _uiStack.rend(); ++t) {
        UIBase* view = GetUI(*t);
        if (view && !view->IsDestroyPending() && view->gameObject()->activeInHierarchy()) return view;
    }
    return nullptr;
}

void UIKit::CloseAll() {
    // A copy is walked because OnExit may open or close views and so change `_uis`. Hidden kept
    // views are in it too.
    auto views = _uis;
    for (auto& [type, ref] : views) {
        UIBase* view = ref.Get();
        if (!view) continue;
        std::string tag = view->GetTag();
        view->OnExit();
        if (engine::GameObject* go = view->gameObject()) {
            go->SetActive(false);
            engine::Object::Destroy(go);
        }
        ReleaseTag(tag);
    }
    _uiStack.clear();
    _uis.clear();
    // Loads that succeed after this find their id gone, release their tag and give null.
    _uiOpenning.clear();
}

engine::Transform* UIKit::GetUIRoot() {
    if (!_uiRoot) {
        engine::GameObject* go = engine::GameObject::Find("UIRoot/Root");
        _uiRoot = go ? go->transform() : nullptr;
    }
    return _uiRoot.Get();
}

engine::Camera* UIKit::GetUICamera() {
    if (!_uiCamera) {
        engine::GameObject* go = engine::GameObject::Find("UIRoot/UICamera");
        _uiCamera = go ? go->GetComponent<engine::Camera>() : nullptr;
    }
    return _uiCamera.Get();
}

void UIKit::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        LogKit::I("返回键被点击");
        CloseTop();
    }
}

// Walks the stack from the top to choose what shows, then numbers the canvases from the bottom.
// Only a sort after a close calls OnRefresh, on each view it shows, even one that was visible
// already.
void UIKit::SortUIStack(bool isClose) {
    if (_sorting) {
        // A view refreshed by this sort opened or closed another: sort again once this pass is done.
        _resortPending = true;
        _resortIsClose = _resortIsClose || isClose;
        return;
    }
    _sorting = true;
    bool close = isClose;
    do {
        _resortPending = false;
        _resortIsClose = false;
        Purge();
        // References are copied because OnRefresh may change `_uiStack`. Purge has just run, so
        // each type on the stack has an entry and operator[] adds none.
        std::vector<engine::Ref<UIBase>> views;
        for (auto type : _uiStack)
            views.push_back(_uis[type]);

        // With the stack Scene A, Scene B, Popup C: C shows, and as B is on another layer it shows
        // too; B and A share a layer, so A is hidden. A popup thus leaves the view below visible,
        // while a view of the same layer covers it.
        bool hide = false;
        for (int i = static_cast<int>(views.size()) - 1; i >= 0; --i) {
            UIBase* v = views[i].Get();
            UIBase* w = i >= 1 ? views[i - 1].Get() : nullptr;
            if (!v) continue;
            if (hide) {
                v->gameObject()->SetActive(false);
                if (w) hide = v->Layer == w->Layer;
            } else if (!w || v->Layer >= w->Layer) {
                if (close) v->OnRefresh();
                if (UIBase* still = views[i].Get()) still->gameObject()->SetActive(true);
                if (w) hide = v->Layer == w->Layer;
            } else {
                hide = true;
            }
        }

        // Orders restart at 0 in each layer, as layers sort separately: Scene A gets 0, Scene B
        // 200, Popup C 0. Hidden views are numbered as well.
        std::array<int, LayerCount> counter{};
        for (auto& ref : views) {
            UIBase* v = ref.Get();
            if (!v) continue;
            int layer = static_cast<int>(v->Layer);
            if (layer < 0 || layer >= LayerCount) layer = 0;
            SetCanvasOrder(v, counter[layer]);
            counter[layer] += OrderStep;
        }
        close = _resortIsClose;
    } while (_resortPending);
    _sorting = false;
}

void UIKit::SetCanvasOrder(UIBase* view, int order) {
    engine::Canvas* canvas = AddCanvas(view);
    canvas->sortingOrder = order;
    UpdateChildrenSortingOrder(view);
}

// Can be called repeatedly: it adds only missing components and sets the layer anew, so
// SetCanvasOrder uses it on each sort. A canvas the template brought is kept.
engine::Canvas* UIKit::AddCanvas(UIBase* view) {
    engine::GameObject* go = view->gameObject();
    auto* canvas = go->GetComponent<engine::Canvas>();
    if (!canvas) canvas = go->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->SetSortingLayerName(GetSortingLayerName(view->Layer));
    if (!go->GetComponent<engine::GraphicRaycaster>()) go->AddComponent<engine::GraphicRaycaster>();
    return canvas;
}

// Inactive children are included, so one switched on later already has its order. A child added
// after this waits for the next sort.
void UIKit::UpdateChildrenSortingOrder(UIBase* view) {
    engine::GameObject* go = view->gameObject();
    for (engine::Canvas* c : go->GetComponentsInChildren<engine::Canvas>(true))
        UpdateSortingOrder(c->gameObject(), view);
    for (engine::ParticleSystem* p : go->GetComponentsInChildren<engine::ParticleSystem>(true))
        UpdateSortingOrder(p->gameObject(), view);
}

void UIKit::UpdateSortingOrder(engine::GameObject* obj, UIBase* view) {
    auto* helper = obj->GetComponent<SortingOrderHelper>();
    if (!helper) {
        helper = obj->AddComponent<SortingOrderHelper>();
        helper->Initialize();
    }
    helper->SetSortingOrder(view);
}

void UIKit::Purge() {
    for (auto it = _uis.begin(); it != _uis.end();) {
        if (it->second) {
            ++it;
            continue;
        }
        // The view is gone and cannot give its tag, so the path comes from its attribute, the same
        // text the load used as tag.
        if (const UIViewAttribute* attr = UIViewAttribute::Find(it->first)) ReleaseTag(attr->path);
        it = _uis.erase(it);
    }
    std::erase_if(_uiStack, [this](std::type_index t) { return !_uis.count(t); });
}

void UIKit::RemoveFromStack(std::type_index type) {
    std::erase(_uiStack, type);
}
