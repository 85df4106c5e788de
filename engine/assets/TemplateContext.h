// The state of one template instantiation or scene load: the file, the object being read (for error
// texts), the references waiting for the tree to exist, the errors so far, and the chain of nested
// templates (to refuse one that includes itself). Lives only while one tree is being built.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class TemplateContext {
public:
    explicit TemplateContext(std::string file, std::vector<std::string> includeChain = {});

    const std::string& file() const { return _file; }
    // Path of the object being read, relative to the template ("HomeView/Top/CoinLabel").
    const std::string& objectPath() const { return _objectPath; }
    void SetObjectPath(std::string path) { _objectPath = std::move(path); }

    // Logs and records "<file>: <object path>: <message>".
    void Error(const std::string& message);
    void ErrorAt(const std::string& objectPath, const std::string& message);
    void Warning(const std::string& message);
    bool HasErrors() const { return !_errors.empty(); }
    const std::vector<std::string>& errors() const { return _errors; }
    // Takes on the errors of a nested template's context (already logged there).
    void MergeErrors(const TemplateContext& nested);

    // References resolve against the template's root ("." is the root itself) or, in scene mode,
    // against the scene's roots (the first segment names a root).
    void SetTemplateRoot(GameObject* root);
    void SetSceneRoots(std::vector<GameObject*> roots);
    void AddRoot(GameObject* root) { _roots.push_back(root); }
    GameObject* Resolve(const std::string& path) const;

    struct PendingRef {
        std::string objectPath; // where the field was read, for the error text
        std::string field;      // "Type.field"
        std::vector<std::string> paths;
        bool list = false;
        const char* componentType = nullptr;
        std::function<bool(GameObject*)> setOne;
        std::function<int(const std::vector<GameObject*>&)> setList;
    };
    void AddPending(PendingRef ref) { _pending.push_back(std::move(ref)); }
    // Sets every recorded reference; a path that names no object, or an object without the wanted
    // component, is an error.
    void ResolvePending();

    const std::vector<std::string>& includeChain() const { return _includeChain; }

private:
    std::string _file;
    std::string _objectPath;
    std::vector<std::string> _errors;
    std::vector<std::string> _includeChain;
    std::vector<GameObject*> _roots;
    bool _sceneMode = false;
    std::vector<PendingRef> _pending;
};

} // namespace engine
