// The view manager, reached through App::UI(). It opens views by type (at once, or with the
// template loaded asynchronously) with an ordered list of arguments, keeps the open views on a stack
// whose order decides which are shown, gives each view a canvas in its layer's sorting layer with an
// order by stack position, closes views by type (popups after their close animation), keeps views
// registered as hide-on-close for reuse, and turns the back key into a back action on the topmost
// visible view. It knows nothing of what a view shows; views and logics do.
//
// Templates are read through a loader: by default the asset database; the resource kit installs its
// own (SetLoader), which keeps each template under the view's path as its resource tag. An open whose
// template cannot be loaded or built fails with UIOpenError (the asynchronous open ends with it), the
// view left unmarked, so a later open tries again; an unknown view, or one already loading, gives none.
// Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "framework/ui/UIArg.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIViewAttribute.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Template;
class Transform;
} // namespace engine

class UIOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UIKit {
public:
    using TemplatePtr = std::shared_ptr<const engine::Template>;
    // How templates are loaded under a tag and released by tag. A load gives null (or an async load
    // fails) when the template cannot be had.
    struct Loader {
        std::function<TemplatePtr(const std::string& path, const std::string& tag)> load;
        std::function<engine::Task<TemplatePtr>(std::string path, std::string tag)> loadAsync;
        std::function<void(const std::string& tag)> release;
    };
    // Replaces the loader of every kit (empty parts fall back to the asset database's).
    static void SetLoader(Loader loader);
    static void ResetLoader();
    // Puts the kit into the host's UI slot: made and initialised when the host wakes, ticked every
    // frame after the event bus.
    static void Install();

    UIKit() = default;
    UIKit(const UIKit&) = delete;
    UIKit& operator=(const UIKit&) = delete;

    // Called by the host when it wakes; nothing to do.
    void Initialize() {}

    template <class T> T* OpenSync(const UIArgs& args = {}) {
        return dynamic_cast<T*>(OpenSync(std::type_index(typeid(T)), args));
    }
    template <class T> engine::Task<T*> OpenAsync(UIArgs args = {}) {
        UIBase* view = co_await OpenAsync(std::type_index(typeid(T)), std::move(args));
        co_return dynamic_cast<T*>(view);
    }
    template <class T> void Close() { Close(std::type_index(typeid(T))); }
    // The registered view of type T (a hidden kept one too), or null.
    template <class T> T* GetUI() const { return dynamic_cast<T*>(GetUI(std::type_index(typeid(T)))); }

    UIBase* OpenSync(std::type_index type, const UIArgs& args = {});
    engine::Task<UIBase*> OpenAsync(std::type_index type, UIArgs args = {});
    void Close(std::type_index type);
    UIBase* GetUI(std::type_index type) const;

    // The back action: the topmost visible view's OnDeviceBack.
    void CloseTop();
    UIBase* GetTopActiveView() const;
    // Destroys every view at once: no animation, no sort.
    void CloseAll();

    // "UIRoot/Root", the parent of every view, and the camera of "UIRoot/UICamera"; looked up on
    // first use and again whenever the held one is gone.
    engine::Transform* GetUIRoot();
    engine::Camera* GetUICamera();

    // Per frame, after the event bus: the back key.
    void Update();

    // The stack, bottom first, and whether a type is being loaded (tests, the harness dump).
    std::vector<std::type_index> Stack() const;
    bool IsOpening(std::type_index type) const { return _uiOpenning.count(type) != 0; }

    static const char* GetSortingLayerName(UILayer layer) { return UILayerName(layer); }

private:
    UIBase* TryOpenExistUI(std::type_index type, const UIArgs& args);
    // Checks shared by both opens before a load starts; false when the open ends here.
    bool CanStartLoad(std::type_index type, const UIViewAttribute*& attribute);
    UIBase* OpenAfterLoad(std::type_index type, const TemplatePtr& tpl, const UIViewAttribute& attribute,
                          const UIArgs& args, uint64_t openId);
    // Unmarks the view, lets its tag go and throws UIOpenError.
    [[noreturn]] void FailOpen(std::type_index type, const std::string& tag, uint64_t openId,
                               const std::string& why);
    void DestroyUI(std::type_index type);
    void SortUIStack(bool isClose);
    void SetCanvasOrder(UIBase* view, int order);
    engine::Canvas* AddCanvas(UIBase* view);
    void UpdateChildrenSortingOrder(UIBase* view);
    void UpdateSortingOrder(engine::GameObject* obj, UIBase* view);
    // Forgets views whose objects were destroyed behind the kit's back (their scene unloaded).
    void Purge();
    void RemoveFromStack(std::type_index type);

    static TemplatePtr LoadTemplate(const std::string& path, const std::string& tag);
    static engine::Task<TemplatePtr> LoadTemplateAsync(std::string path, std::string tag);
    static void ReleaseTag(const std::string& tag);

    engine::Ref<engine::Transform> _uiRoot;
    engine::Ref<engine::Camera> _uiCamera;
    std::vector<std::type_index> _uiStack;
    std::unordered_map<std::type_index, engine::Ref<UIBase>> _uis;
    // Type -> the id of the open that is loading it; a cancelled open finds its id gone.
    std::unordered_map<std::type_index, uint64_t> _uiOpenning;
    uint64_t _nextOpenId = 1;
    bool _sorting = false;
    bool _resortPending = false;
    bool _resortIsClose = false;
    // Awaited opens and popup close steps check it before touching a kit that may be gone.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
