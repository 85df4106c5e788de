/*
 * Parses template text and checks the outer document only; the nodes inside "objects" are examined
 * when something is built from them.
 */
#include "engine/assets/Template.h"

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<Template> Template::Parse(std::string_view text, const std::string& address) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        Debug::LogError("Template " + address + ": not valid JSON: " + e.what());
        return nullptr;
    }
    if (!doc.is_object()) {
        Debug::LogError("Template " + address + ": the document must be a JSON object");
        return nullptr;
    }
    // A missing version is accepted. The integer test comes first because get<int>() throws on a
    // string; 1.0 is refused as well, being a floating number.
    if (doc.contains("version") && (!doc["version"].is_number_integer() || doc["version"].get<int>() != 1)) {
        Debug::LogError("Template " + address + ": unsupported \"version\" (this engine reads version 1)");
        return nullptr;
    }
    // objects() indexes a const document, which requires the key to exist, so this check is what
    // makes that accessor valid. An empty array passes.
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        Debug::LogError("Template " + address + ": the document needs an \"objects\" array");
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    auto t = std::shared_ptr<Template>(new Template());
    t->_address = address;
    t->_doc = std::move(doc);
    return t;
}

GameObject* Template::Instantiate(Transform* parent) const {
    return TemplateLoader::Instantiate(*this, parent);
}

} // namespace engine
