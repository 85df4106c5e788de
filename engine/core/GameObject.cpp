/*
 * Builds, wakes, copies and destroys the nodes of the scene tree. Create links a node into a
 * parent or the active scene; a change of the active flag goes from SetActive through
 * PropagateActive to NotifyComponentActive, which sends the component callbacks. Destruction runs
 * the callbacks over the subtree first and frees the memory afterwards. A shared counter dates the
 * cached active state, so code that writes _activeSelf has to bump it. Callbacks may change the
 * tree, so the activation and destruction loops hold handles and check them again before use.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string n) { name = std::move(n); }

GameObject::~GameObject() {
    // Children first, then components, then the transform; the unique_ptrs below do it in that order.
    if (_transform) _transform->_children.clear();
    _components.clear();
}

// Ownership moves into the parent's child list or the scene's root list, so the raw pointer is
// taken first. Without a parent there must be an active scene.
GameObject* GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    go->_transform = transform ? std::move(transform) : std::make_unique<Transform>();
    go->_transform->_gameObject = raw;
    // PropagateActive walks only _components, which does not include the transform, so it is
    // marked awake here.
    go->_transform->_awake = true;
    if (parent) {
        go->_transform->_parent = parent;
        go->SetSceneRecursive(parent->gameObject()->scene());
        parent->_children.push_back(std::move(go));
        // Both sides hear of the change only once scene, parent pointer and child list agree.
        parent->OnParentChanged();
        raw->_transform->OnParentChanged();
    } else {
        Scene* s = SceneManager::GetActiveScene();
        raw->_scene = s;
        s->_roots.push_back(std::move(go));
    }
    return raw;
}

// A parent answers from its own cache or climbs further. With A/B/C all switched on and nothing
// cached, asking C also fills the caches of B and A.
bool GameObject::ComputeActiveInHierarchy() const {
    const Transform* parent = _transform ? _transform->parent() : nullptr;
    bool active = _activeSelf && (!parent || parent->gameObject()->activeInHierarchy());
    _activeCached = active;
    _activeEpoch = s_hierarchyEpoch;
    return active;
}

// The state is read before and after the write, with the counter bumped in between; otherwise the
// second read would return the old cached answer. Under an inactive parent both reads are false,
// so no callback is sent.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool before = activeInHierarchy();
    _activeSelf = active;
    HierarchyChanged();
    bool after = activeInHierarchy();
    if (before != after) PropagateActive(after);
}

// Awake runs once, on the first activation. _enabledNotified pairs the other two: OnDisable goes
// only to a component that was sent OnEnable. Each flag is set before its callback, so a nested
// call does not send it twice.
void GameObject::NotifyComponentActive(Component* c, bool nowActive) {
    if (nowActive) {
        if (!c->_awake) {
            c->_awake = true;
            Engine::Guard("Awake", [&] { c->Awake(); });
        }
        // Tested after Awake, which may have disabled the component, marked it for destruction or
        // deactivated the object.
        if (!c->_enabledNotified && c->IsEnabledSelf() && !c->IsDestroyPending() && activeInHierarchy()) {
            c->_enabledNotified = true;
            Engine::Guard("OnEnable", [&] { c->OnEnable(); });
        }
    } else if (c->_enabledNotified) {
        c->_enabledNotified = false;
        Engine::Guard("OnDisable", [&] { c->OnDisable(); });
    }
}

// Components of this object are told before those of its children.
void GameObject::PropagateActive(bool nowActive) {
    Ref<GameObject> self(this);
    // Snapshot by handle: a callback may destroy or add components and children.
    std::vector<Ref<Component>> comps;
    comps.reserve(_components.size());
    for (auto& c : _components) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c || !self) continue;
        // A callback further down may have flipped the state again; only act on the current truth.
        if (activeInHierarchy() != nowActive) return;
        NotifyComponentActive(c, nowActive);
    }
    if (!self) return;
    // Taken after the component callbacks, so children they added are included; the flags in
    // NotifyComponentActive prevent repeated messages.
    std::vector<Ref<GameObject>> kids;
    for (auto& k : _transform->_children) kids.emplace_back(k.get());
    for (auto& r : kids) {
        GameObject* k = r.Get();
        // A child whose own flag is off was inactive before and still is, so its subtree is
        // skipped.
        if (!k || !self || !k->_activeSelf) continue;
        k->PropagateActive(nowActive);
    }
}

// Takes ownership. A transform replaces the current one instead of joining the list. On an
// inactive object, Awake waits for the first activation.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    if (dynamic_cast<Transform*>(c.get())) {
        std::unique_ptr<Transform> tt(static_cast<Transform*>(c.release()));
        return ReplaceTransform(std::move(tt));
    }
    Component* raw = c.get();
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    // Comes after the insertion, so GetComponent already finds the component during its Awake.
    if (activeInHierarchy()) NotifyComponentActive(raw, true);
    return raw;
}

// `t` must not be null. The children move over with their order unchanged.
Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = _transform.get();
    t->_gameObject = this;
    t->_awake = true;
    if (old) {
        t->CopyLayoutFrom(*old);
        t->_parent = old->_parent;
        t->_children = std::move(old->_children);
        // Children point at their parent's transform, not at its GameObject, so each one needs the
        // new address.
        for (auto& c : t->_children) c->_transform->_parent = t.get();
    }
    // The parent's list holds the GameObject, not the transform, so only the pointer swaps.
    std::unique_ptr<Transform> keep = std::move(_transform);
    // The old transform lives in `keep` until the return; raw pointers to it are stale after that.
    _transform = std::move(t);
    _transform->OnParentChanged();
    return _transform.get();
}

// Sends OnDisable and OnDestroy only where OnEnable and Awake came before, then frees the
// component. One that is not in the list is ignored, and so is the transform.
void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(), [&](auto& p) { return p.get() == c; });
    if (it == _components.end()) return;
    if (c->_enabledNotified) {
        c->_enabledNotified = false;
        Engine::Guard("OnDisable", [&] { c->OnDisable(); });
    }
    if (c->_awake) Engine::Guard("OnDestroy", [&] { c->OnDestroy(); });
    // The callbacks may have changed the list; look the component up again.
    it = std::find_if(_components.begin(), _components.end(), [&](auto& p) { return p.get() == c; });
    if (it != _components.end()) _components.erase(it);
}

// Every object stores its scene, so moving a root means rewriting the whole subtree.
void GameObject::SetSceneRecursive(Scene* s) {
    _scene = s;
    for (auto& c : _transform->_children) c->SetSceneRecursive(s);
}

// Sends callbacks only; the memory is released later by DestroyNow. _destroying keeps a nested
// DestroyNow, or the loop below, from entering the same object twice.
void GameObject::DestroyTree() {
    _destroying = true;
    _destroyPending = true;
    Ref<GameObject> self(this);
    std::vector<Ref<GameObject>> kids;
    for (auto& k : _transform->_children) kids.emplace_back(k.get());
    for (auto& r : kids)
        if (auto k = r.Get(); k && !k->_destroying) k->DestroyTree();
    std::vector<Ref<Component>> comps;
    for (auto& c : _components) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c) continue;
        if (c->_enabledNotified) {
            c->_enabledNotified = false;
            Engine::Guard("OnDisable", [&] { c->OnDisable(); });
        }
    }
    // A second pass, so the OnDisable calls of this object are finished before its first
    // OnDestroy.
    for (auto& r : comps) {
        Component* c = r.Get();
        if (c && c->_awake) Engine::Guard("OnDestroy", [&] { c->OnDestroy(); });
    }
}

void GameObject::DestroyNow() {
    if (_destroying) return;
    Ref<GameObject> self(this);
    DestroyTree();
    // A callback may have freed this object, and then no member may be touched.
    if (!self) return;
    std::unique_ptr<GameObject> owned;
    Transform* parent = _transform->_parent;
    if (parent)
        owned = parent->DetachChild(this);
    else if (_scene)
        owned = _scene->DetachRoot(this);
    if (parent) parent->OnParentChanged();
    if (!owned) delete this; // never attached (should not happen); free it anyway
    // `owned` deletes the object and its subtree here.
}

// Prepends names while climbing: "C", then "B/C", then "A/B/C".
std::string GameObject::Path() const {
    std::string p = name;
    for (const Transform* t = _transform->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

// Given a child, it moves the whole tree of that child's root. No activation callbacks are sent.
void GameObject::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform()->root();
    GameObject* r = root->gameObject();
    Scene* keep = SceneManager::DontDestroyScene();
    if (r->_scene == keep) return;
    if (!r->_scene) return;
    auto owned = r->_scene->DetachRoot(r);
    if (!owned) return;
    keep->_roots.push_back(std::move(owned));
    r->SetSceneRecursive(keep);
}

// "/UIRoot/Root" loses its leading slash and splits into head "UIRoot" and rest "Root"; with no
// rest the root itself is the match.
GameObject* GameObject::Find(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* s : SceneManager::AllScenes()) {
        for (GameObject* r : s->GetRootGameObjects()) {
            if (r->name != head || r->IsDestroyPending()) continue;
            Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
            // An inactive match does not end the search; the next root with that name is tried.
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    CloneMap map;
    std::vector<GameObject*> made;
    // Build the copy detached and inactive so nothing wakes before every reference is re-pointed.
    GameObject* copy = Create(original->name, parent, nullptr);
    bool wantActive = original->_activeSelf;
    copy->_activeSelf = false;
    // The flag was written directly, without SetActive, so cached answers must be dropped by hand.
    HierarchyChanged();
    map.map[original->GetInstanceID()] = copy;
    map.map[original->transform()->GetInstanceID()] = nullptr; // filled below
    std::function<void(const GameObject*, GameObject*)> fill = [&](const GameObject* s, GameObject* d) {
        made.push_back(d);
        auto t = s->_transform->Clone();
        auto* tt = static_cast<Transform*>(t.release());
        d->ReplaceTransform(std::unique_ptr<Transform>(tt));
        // ReplaceTransform has just overwritten the clone's layout with that of the blank
        // transform from Create, so the source's values are copied again.
        d->_transform->CopyLayoutFrom(*s->_transform);
        map.map[s->_transform->GetInstanceID()] = d->_transform.get();
        d->layer = s->layer;
        d->tag = s->tag;
        for (auto& c : s->_components) {
            auto cc = c->Clone();
            if (!cc) {
                Debug::LogWarning(std::string("Instantiate: component ") + c->TypeName() + " of " + s->name +
                                  " cannot be copied and was left out");
                continue;
            }
            cc->_gameObject = d;
            map.map[c->GetInstanceID()] = cc.get();
            d->_components.push_back(std::move(cc));
        }
        for (auto& k : s->_transform->_children) {
            GameObject* dk = Create(k->name, d->transform(), nullptr);
            dk->_activeSelf = k->_activeSelf;
            HierarchyChanged();
            map.map[k->GetInstanceID()] = dk;
            fill(k.get(), dk);
        }
    };
    fill(original, copy);
    // Runs once the map holds the entire subtree, so a reference to a sibling or a later child can
    // be resolved too.
    for (GameObject* g : made) {
        g->_transform->OnCloned(map);
        for (auto& c : g->_components) c->OnCloned(map);
    }
    // Awake and OnEnable go out here, provided the parents are active; a copy of an inactive
    // object stays asleep.
    if (wantActive) copy->SetActive(true);
    return copy;
}

} // namespace engine
