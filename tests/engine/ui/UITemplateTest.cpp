/*
 * Builds UI objects from JSON templates and checks that fields of many kinds reach the components:
 * flags, numbers, arrays, enum names, hex colours and references to other objects. The good
 * template is also laid out, to show that the built components work together. The bad one must
 * yield no object and an error that names the field.
 */
#include <gtest/gtest.h>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class UITemplateTest : public UIFixture {};

TEST_F(UITemplateTest, UiComponentsBuildFromTemplateFields) {
    LogCapture log;
    // References are written as names or paths. The button sits on Row itself yet names its
    // graphic as "List/Row", so such paths start from the template's root and not from the
    // component's own object.
    GameObject* go = TemplateLoader::InstantiateText(R"({"objects": [{
        "name": "Panel",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
        "components": [{"type": "Canvas", "fields": {"overrideSorting": true, "sortingLayerName": "PopupLayer", "sortingOrder": 200}},
                       {"type": "ScrollRect", "fields": {"content": "List", "horizontal": false, "movementType": "Clamped"}}],
        "children": [
          {"name": "List", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
           "components": [{"type": "VerticalLayoutGroup", "fields": {"padding": [1, 2, 3, 4], "spacing": 8,
                                "childAlignment": "MiddleCenter", "childForceExpandHeight": false, "childControlHeight": false}},
                          {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}],
           "children": [
             {"name": "Row", "rect": {"sizeDelta": [0, 50]},
              "components": [{"type": "Image", "fields": {"color": "#e8735a", "type": "Filled", "fillMethod": "Radial360",
                                                          "fillAmount": 0.5, "fillOrigin": 2, "raycastTarget": false}},
                             {"type": "Button", "fields": {"interactable": false, "targetGraphic": "List/Row"}}]},
             {"name": "Label", "rect": {"sizeDelta": [300, 60]},
              "components": [{"type": "Text", "fields": {"text": "Play", "fontSize": 48, "fontStyle": "Bold",
                                                         "alignment": "MiddleCenter", "color": "#1f5f63"}}]}]}]}]})",
                                                     "Assets/T/ui.prefab");
    // On failure the last captured log line is printed as the reason. The check for an empty log
    // keeps back() from being called on an empty list.
    ASSERT_NE(go, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    auto* canvas = go->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingLayerName(), "PopupLayer");
    EXPECT_EQ(canvas->sortingOrder, 200);
    auto* scroll = go->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The reference has to end up at the List object built by this very call, although the scroll
    // rect's object comes before its child in the template.
    EXPECT_EQ(scroll->content.Get(), go->transform()->Find("List"));
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    auto* group = go->transform()->Find("List")->gameObject()->GetComponent<VerticalLayoutGroup>();
    ASSERT_NE(group, nullptr);
    // The third and fourth numbers are top and bottom, as the height sum at the end of this test
    // shows.
    EXPECT_EQ(group->padding(), (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(group->spacing(), 8);
    EXPECT_EQ(group->childAlignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(group->childForceExpandHeight());
    auto* img = go->transform()->Find("List/Row")->gameObject()->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->type(), Image::Type::Filled);
    EXPECT_EQ(img->fillOrigin(), 2);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_EQ(img->color(), Color::FromHex("#e8735a"));
    auto* button = go->transform()->Find("List/Row")->gameObject()->GetComponent<Button>();
    EXPECT_FALSE(button->interactable());
    // Button and image share one object, so the path must resolve to that same image.
    EXPECT_EQ(button->targetGraphic.Get(), img);
    auto* text = go->transform()->Find("List/Label")->gameObject()->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Play");
    EXPECT_EQ(text->fontSize(), 48);
    EXPECT_EQ(text->fontStyle(), FontStyle::Bold);
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);

    // The list sizes itself to its rows once laid out.
    auto* list = static_cast<RectTransform*>(go->transform()->Find("List"));
    // The list starts with a size delta of 0 and gets its height only in a layout pass, where the
    // group adds up its rows and the fitter applies the sum.
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // Top padding 3, Row 50, spacing 8, Label 60 and bottom padding 4 make 125. With
    // childControlHeight and childForceExpandHeight both false, the rows are neither resized nor
    // spread out.
    EXPECT_NEAR(list->rect().height, 3 + 50 + 8 + 60 + 4, 0.01f); // rows keep their own heights
}

TEST_F(UITemplateTest, BadEnumNamesAreReportedWithThePath) {
    LogCapture log;
    GameObject* go = TemplateLoader::InstantiateText(
        R"({"objects": [{"name": "A", "rect": {}, "components": [{"type": "Image", "fields": {"type": "Slised"}}]}]})",
        "Assets/T/bad.prefab");
    // An unknown enum name fails the whole template instead of falling back to a default value, so
    // a caller has to check for null.
    EXPECT_EQ(go, nullptr);
    // The message must hold the component type and the field name, enough to find the wrong entry.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Image.type"));
}

} // namespace
