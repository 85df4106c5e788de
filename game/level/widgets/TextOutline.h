// The outline around a short label (a stage number): copies of the label in the outline colour, set
// off around it, on an object drawn just before the label. It follows the label's text and alpha, and
// hides with the label; switching the component off hides the outline. It does not lay out or size
// the label.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class TextOutline : public engine::Behaviour {
    VT_COMPONENT(TextOutline)
public:
    // The label outlined.
    engine::Ref<engine::Text> source;
    // The copies, each placed at its own offset in the template.
    std::vector<engine::Ref<engine::Text>> copies;
    engine::Color effectColor = engine::Color::FromHex("#3b2a20");

    // Shows the copies when this component and the label are on, with the label's text.
    void Refresh();
    bool IsShown() const { return _shown; }

    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool _shown = false;
};
