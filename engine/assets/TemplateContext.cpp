/*
 * Collects what one template or scene build finds out as it goes: errors, the roots to search and
 * the references that can't be set yet. Messages get the file and object path put in front, and
 * errors are also kept so that the builder can refuse the result. References recorded with
 * AddPending wait until the roots are set, then ResolvePending looks each one up through Resolve
 * and hands the object to the reference's own setter.
 */
#include "engine/assets/TemplateContext.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

TemplateContext::TemplateContext(std::string file, std::vector<std::string> includeChain)
    : _file(std::move(file)), _includeChain(std::move(includeChain)) {
    // The chain ends with this file, so a nested template can look for its own address in it. A
    // chain that already ends so is left alone.
    if (_includeChain.empty() || _includeChain.back() != _file) _includeChain.push_back(_file);
}

void TemplateContext::Error(const std::string& message) {
    ErrorAt(_objectPath, message);
}

void TemplateContext::ErrorAt(const std::string& objectPath, const std::string& message) {
    // An empty path drops its part: file "a.json" and path "Home/Top" give "Template a.json:
    // Home/Top: ...", without a path "Template a.json: ...".
    std::string line = "Template " + _file + ": " + (objectPath.empty() ? "" : objectPath + ": ") + message;
    Debug::LogError(line);
    _errors.push_back(std::move(line));
}

void TemplateContext::Warning(const std::string& message) {
    Debug::LogWarning("Template " + _file + ": " + (_objectPath.empty() ? "" : _objectPath + ": ") + message);
}

void TemplateContext::MergeErrors(const TemplateContext& nested) {
    _errors.insert(_errors.end(), nested._errors.begin(), nested._errors.end());
}

void TemplateContext::SetTemplateRoot(GameObject* root) {
    _roots = {root};
    _sceneMode = false;
}

void TemplateContext::SetSceneRoots(std::vector<GameObject*> roots) {
    _roots = std::move(roots);
    _sceneMode = true;
}

GameObject* TemplateContext::Resolve(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (!_sceneMode) {
        if (_roots.empty() || !_roots.front()) return nullptr;
        GameObject* root = _roots.front();
        if (path == ".") return root;
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    // Roots may share a name. For "Menu/Top" the head is "Menu" and the rest "Top"; a "Menu"
    // without "Top" is passed over and the next one tried.
    for (GameObject* r : _roots) {
        if (!r || r->name != head) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void TemplateContext::ResolvePending() {
    // Moved out first, so a setter that records another reference can't disturb this loop; such an
    // entry stays for a later call.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& p : pending) {
        std::vector<GameObject*> found;
        bool ok = true;
        for (const auto& path : p.paths) {
            // An empty path is a deliberate null and no error.
            GameObject* go = path.empty() ? nullptr : Resolve(path);
            if (!path.empty() && !go) {
                ErrorAt(p.objectPath, p.field + ": reference \"" + path + "\" names no object of this " +
                                          (_sceneMode ? "scene" : "template"));
                ok = false;
            }
            // Null entries are pushed too, which keeps the indexes of found and paths equal;
            // setList's result is used as an index into paths below.
            found.push_back(go);
        }
        // One bad path leaves the whole field unset, but only after the loop has reported each bad
        // path in it.
        if (!ok) continue;
        if (p.list) {
            int missing = p.setList(found);
            if (missing >= 0)
                ErrorAt(p.objectPath, p.field + ": reference \"" + p.paths[missing] + "\" has no " +
                                          (p.componentType ? p.componentType : "such") + " component");
        } else if (!p.setOne(found.empty() ? nullptr : found.front())) {
            ErrorAt(p.objectPath, p.field + ": reference \"" + p.paths.front() + "\" has no " +
                                      (p.componentType ? p.componentType : "such") + " component");
        }
    }
}

} // namespace engine
