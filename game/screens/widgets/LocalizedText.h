// Shows a localisation term in the text on its object: set when the object becomes enabled and again
// whenever the game language changes. Templates use it for every fixed label, so no visible text is
// written in one language; labels that code fills (numbers, formatted lines) do not carry it.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class LocalizedText : public engine::Behaviour {
    VT_COMPONENT(LocalizedText)
public:
    std::string term;

    void SetTerm(const std::string& value);
    void Refresh();

    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnLanguageChange();
    bool _subscribed = false;
};
