// The settings-list kit's rows on their own: the switch, the icon flag, the mirroring for
// right-to-left layouts and the free layout row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/popups/UISettingItem.h"
#include "game/screens/popups/UISettingToggle.h"
#include "game/screens/popups/UISettingsLayout.h"
#include "game/screens/support/ScreensFixture.h"

using namespace engine;

namespace {

// Builds the rows from plain rectangles in code, without opening a popup, so the layout arithmetic
// can be checked against exact numbers.
class SettingsListKitTest : public ScreensFixture {
protected:
    // A row object with children at these x positions (named c0, c1, ...), woken with its row
    // component after the children exist, as a template builds it.
    template <class Row> Row* MakeRow(const std::vector<float>& childX, Vec2 size = {1000, 150}) {
        RectTransform* rt = MakeRect("row", canvas, size);
        for (size_t i = 0; i < childX.size(); ++i)
            MakeRect("c" + std::to_string(i), rt, {100, 100})->SetLocalPosition({childX[i], 5, 0});
        return rt->gameObject()->template AddComponent<Row>();
    }
};

TEST_F(SettingsListKitTest, ChildrenMirrorAroundTheRowsCentreForRightToLeft) {
    struct Case {
        bool rtl;
        int offset;
        // With offset 10 the first child is left of the centre, so the offset becomes -10 and
        // stays so: -100, 50, 200 turn into -110, 40, 190. Right-to-left gives the same numbers
        // negated: 110, -40, -190. With offset 0 the row is purely mirrored.
        std::vector<float> expected;
    } cases[] = {
        // Left of the centre the offset changes sign, and the change carries on to the next children.
        {false, 10, {-110, 40, 190}},
        {true, 10, {110, -40, -190}},
        {true, 0, {100, -50, -200}},
    };
    for (auto& c : cases) {
        auto* row = MakeRow<UISettingItem>({-100, 50, 200});
        row->IsRTLLayout = c.rtl;
        // The qualified name runs the base class's layout even if the row type overrides it. The
        // result is the direction factor: 1 for left-to-right, -1 for right-to-left.
        EXPECT_EQ(row->UISettingItemBase::UpdateLayout(c.offset), c.rtl ? -1 : 1);
        for (int i = 0; i < 3; ++i) {
            Vec3 p = row->transform()->GetChild(i)->localPosition();
            EXPECT_FLOAT_EQ(p.x, c.expected[static_cast<size_t>(i)]) << "rtl " << c.rtl << " child " << i;
            EXPECT_FLOAT_EQ(p.y, 5) << "heights stay";
        }
    }
}

TEST_F(SettingsListKitTest, TheLabelKeepsClearOfTheIconOnTheSideTheLayoutStartsFrom) {
    struct Case {
        bool rtl, icon;
        // Distances of the label's edges from the row's edges, the right one negative when it lies
        // inside. In a row 1000 wide, 152 and -198 leave 650 for the label; without the icon, 69
        // and -198 leave 733. Right-to-left swaps the two sides and their signs.
        float left, right;
        TextAnchor alignment;
    } cases[] = {
        {false, true, 152, -198, TextAnchor::MiddleLeft},
        {false, false, 69, -198, TextAnchor::MiddleLeft},
        {true, true, 198, -152, TextAnchor::MiddleRight},
        {true, false, 198, -69, TextAnchor::MiddleRight},
    };
    for (auto& c : cases) {
        auto* row = MakeRow<UISettingItem>({});
        RectTransform* icon = MakeRect("icon", row->transform(), {80, 80});
        RectTransform* label = MakeRect("label", row->transform(), {400, 60});
        // Stretches the label over the whole row, so that its offsets read directly as insets from
        // the row's edges.
        label->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        row->_iconTrans = icon;
        row->_txtDesc = label->gameObject()->AddComponent<Text>();
        row->SetIsShowIcon(c.icon);
        row->IsRTLLayout = c.rtl;
        // Called last, because the margins depend on both the icon flag and the direction set just
        // before.
        row->OnResortTxtDesc();
        EXPECT_FLOAT_EQ(label->offsetMin().x, c.left) << c.rtl << c.icon;
        EXPECT_FLOAT_EQ(label->offsetMax().x, c.right) << c.rtl << c.icon;
        EXPECT_EQ(row->_txtDesc->alignment(), c.alignment) << c.rtl << c.icon;
        EXPECT_EQ(icon->gameObject()->activeSelf(), c.icon);
    }
    // A row without an icon never shows one.
    auto* bare = MakeRow<UISettingItem>({});
    bare->SetIsShowIcon(true);
    EXPECT_FALSE(bare->IsShowIcon());
}

TEST_F(SettingsListKitTest, ASwitchStartsOffChangesLookFromCodeAndReportsTapsAfterFlipping) {
    RectTransform* rt = MakeRect("toggle", canvas, {1000, 150});
    GameObject* on = GameObject::Create("on", rt);
    GameObject* off = GameObject::Create("off", rt);
    // The opposite of the expected start: the switch has to swap the two objects itself when it
    // wakes, or the checks below fail.
    on->SetActive(true);
    off->SetActive(false);
    auto* button = rt->gameObject()->AddComponent<Image>()->gameObject()->AddComponent<Button>();
    rt->gameObject()->SetActive(false); // filled in as a template is, then woken
    // Added while the object is inactive, so waking is put off until SetActive(true). By then both
    // look objects and the button are set.
    auto* toggle = rt->gameObject()->AddComponent<UISettingToggle>();
    toggle->_onObject = on;
    toggle->_offObject = off;
    toggle->_btnItem = button;
    rt->gameObject()->SetActive(true);
    EXPECT_FALSE(toggle->Value());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    std::vector<bool> reported;
    toggle->OnClickToggle = [&](bool v) { reported.push_back(v); };
    toggle->SetValueProperty(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_TRUE(reported.empty()) << "code changes the look only";
    button->onClick.Invoke();
    // The code set the value to true, so the tap flips it to false, and the callback gets the new
    // value, not the old one.
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_FALSE(toggle->Value());
}

TEST_F(SettingsListKitTest, TheLayoutRowGivesItsRightMiddleSpacerWhatTheOthersLeave) {
    auto* row = MakeRow<UISettingsLayout>({}, {1000, 150});
    auto part = [&](const char* name, float width) { return MakeRect(name, row->transform(), {width, 100}); };
    row->_splitLeft = part("LGO", 40);
    row->_iconTrans = part("icon", 90);
    row->_splitLeftMiddle = part("LMGO", 20);
    // Starts at 10, far too narrow for its text, so the row has to widen it to the text's
    // preferred width.
    RectTransform* label = part("content", 10);
    row->_txtDesc = label->gameObject()->AddComponent<Text>();
    row->_txtDesc->SetText("Contact us");
    row->_splitRighrMiddle = part("RMGO", 0);
    row->_arrowTrans = part("arrow", 50);
    row->_splitRight = part("RGO", 30);
    // The same row is laid out twice. The second pass starts from sizes the first one left, so the
    // spacer has to be worked out afresh and not added to.
    for (bool rtl : {false, true}) {
        row->IsRTLLayout = rtl;
        EXPECT_EQ(row->UpdateLayout(), rtl ? -1 : 1);
        // The arrow is turned round by a negative x scale.
        EXPECT_FLOAT_EQ(row->_arrowTrans->localScale().x, rtl ? -1.f : 1.f);
        float labelWidth = label->rect().width;
        EXPECT_GT(labelWidth, 10.f) << "the label takes its preferred size";
        // The fixed parts take 40 + 90 + 20 + 50 + 30 = 230, which leaves 770 for the label and
        // this spacer. A label 200 wide, for example, would leave 570.
        EXPECT_FLOAT_EQ(row->_splitRighrMiddle->rect().width, 1000 - 40 - 90 - 20 - labelWidth - 50 - 30);
    }

    int clicks = 0;
    auto* button = row->gameObject()->AddComponent<Button>();
    row->_btnItem = button;
    row->OnClickItem = [&] { ++clicks; };
    // The row woke in MakeRow, before it had a button, so Init is called by hand once the button
    // is set. One press must then count once.
    row->Init();
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(row->CreateLayoutItem("contact", "icon_mail", "Contact us", "", "dark"), row);
    // The call returns the row it was made on, so the new item is looked up by name. It stands
    // beside the row under the canvas, not inside it.
    Transform* made = canvas->Find("contact");
    ASSERT_NE(made, nullptr);
    auto* group = made->gameObject()->GetComponent<HorizontalLayoutGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->childAlignment(), TextAnchor::MiddleLeft);
    // The group leaves the children's sizes alone, neither controlling nor scaling them, and just
    // spreads the spare room between them.
    EXPECT_FALSE(group->childControlWidth() || group->childControlHeight());
    EXPECT_FALSE(group->childScaleWidth() || group->childScaleHeight());
    EXPECT_TRUE(group->childForceExpandWidth() && group->childForceExpandHeight());
    std::vector<std::string> names;
    for (int i = 0; i < made->childCount(); ++i)
        names.push_back(made->GetChild(i)->gameObject()->name);
    // Child order matters, because a horizontal group places its children in that order. The slot
    // that holds the arrow in the row above is named "toggle" here and carries a text.
    EXPECT_EQ(names, (std::vector<std::string>{"LGO", "icon", "LMGO", "content", "RMGO", "toggle", "RGO"}));
    EXPECT_NE(made->Find("icon")->gameObject()->GetComponent<Image>(), nullptr);
    EXPECT_NE(made->Find("content")->gameObject()->GetComponent<Text>(), nullptr);
    EXPECT_NE(made->Find("toggle")->gameObject()->GetComponent<Text>(), nullptr);
}

} // namespace
