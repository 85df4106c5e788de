// Every button, toggle and link a screen shows takes taps over at least 144 x 144 design pixels (about
// 9 mm on a phone), and two targets shown together never share pixels, so the bigger hit areas do not
// steal each other's taps. Each view template is built dormant on a design-size canvas; a target's hit
// rectangle is what the event system would route to it: the union of the shown ray-target graphics
// whose nearest selectable is that target (its face plus any transparent "hit_area" child).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/screens/support/ScreensFixture.h"
#include "game/screens/support/TemplateWalk.h"

using namespace engine;
using templatewalk::Shown;
using templatewalk::Union;
using templatewalk::WorldRect;

namespace {

constexpr float MinTarget = 144;

struct Target {
    std::string name, path;
    Rect hit;
    const GameObject* group; // the panel it fades in and out with
};

class TouchTargetsTest : public ScreensFixture {
protected:
    static const GameObject* GroupOf(const GameObject* go, const GameObject* root) {
        for (const Transform* t = go->transform(); t; t = t->parent()) {
            if (t->gameObject()->GetComponent<CanvasGroup>() || t->gameObject() == root)
                return t->gameObject();
        }
        return root;
    }

    // A template built under a dormant holder that fills the design canvas.
    GameObject* Build(const std::string& address, std::string_view json = {}) {
        RectTransform* holder = MakeRect("holder", canvas, {1080, 1920});
        holder->gameObject()->SetActive(false);
        return json.empty() ? TemplateLoader::Instantiate(address, holder)
                            : TemplateLoader::InstantiateText(json, address, holder);
    }
    // The shown targets under `root`, in hierarchy order.
    static std::vector<Target> Targets(const GameObject* root) {
        std::vector<Target> out;
        for (Selectable* s : root->GetComponentsInChildren<Selectable>(true)) {
            GameObject* go = s->gameObject();
            if (!s->enabled() || !Shown(go, root)) continue;
            Target t{go->name, go->Path(), {}, GroupOf(go, root)};
            bool any = false;
            for (Graphic* g : go->GetComponentsInChildren<Graphic>(true)) {
                if (!g->raycastTarget || !g->enabled() || !Shown(g->gameObject(), root)) continue;
                if (g->gameObject()->GetComponentInParent<Selectable>() != s) continue;
                RectTransform* rt = g->rectTransform();
                if (!rt) continue;
                t.hit = any ? Union(t.hit, WorldRect(rt)) : WorldRect(rt);
                any = true;
            }
            if (any) out.push_back(t);
        }
        return out;
    }
};

TEST_F(TouchTargetsTest, EveryShownTargetOfEveryScreenIsBigEnoughAndOverlapsNoOther) {
    const std::vector<std::string> addresses = templatewalk::TemplateAddresses({"Views"});
    ASSERT_GE(addresses.size(), 10u);

    int checked = 0;
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        GameObject* root = Build(address);
        ASSERT_NE(root, nullptr);
        // Awake and the layout groups place the rows of lists and star bars.
        root->transform()->parent()->gameObject()->SetActive(true);
        Frames(2);
        std::vector<Target> targets = Targets(root);
        for (size_t i = 0; i < targets.size(); ++i) {
            const Target& a = targets[i];
            ++checked;
            EXPECT_GE(a.hit.width + 0.01f, MinTarget) << a.path << " takes taps " << a.hit.width << " wide";
            EXPECT_GE(a.hit.height + 0.01f, MinTarget) << a.path << " takes taps " << a.hit.height << " high";
            for (size_t j = i + 1; j < targets.size(); ++j) {
                const Target& b = targets[j];
                if (a.group != b.group) continue;
                Rect inner{a.hit.x + 0.5f, a.hit.y + 0.5f, a.hit.width - 1, a.hit.height - 1};
                EXPECT_FALSE(inner.Overlaps(b.hit)) << a.path << " and " << b.path << " share tap pixels";
            }
        }
    }
    EXPECT_GT(checked, 30) << "the walk found the screens' buttons";
}

// The walk itself: a small face with a transparent hit child counts as big, a big picture that takes
// no rays does not, and a hidden target is not walked.
TEST_F(TouchTargetsTest, TheHitRectangleIsWhatTakesRaysNotWhatIsDrawn) {
    const std::string json =
        R"({"objects": [{"name": "view", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
      "children": [
        {"name": "grown", "rect": {"sizeDelta": [100, 100], "anchoredPosition": [-300, 0]},
         "components": [{"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "hit_area", "rect": {"sizeDelta": [150, 150]},
                       "components": [{"type": "Image", "fields": {"color": "#00000000"}}]}]},
        {"name": "picture_only", "rect": {"sizeDelta": [100, 100], "anchoredPosition": [300, 0]},
         "components": [{"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "art", "rect": {"sizeDelta": [200, 200]},
                       "components": [{"type": "Image", "fields": {"raycastTarget": false}}]}]},
        {"name": "hidden", "active": false, "rect": {"sizeDelta": [10, 10]},
         "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";
    GameObject* root = Build("walk.prefab", json);
    ASSERT_NE(root, nullptr);
    std::vector<Target> found = Targets(root);
    ASSERT_EQ(found.size(), 2u) << "the hidden button is not walked";
    EXPECT_EQ(found[0].name, "grown");
    EXPECT_FLOAT_EQ(found[0].hit.width, 150);
    EXPECT_FLOAT_EQ(found[0].hit.height, 150);
    EXPECT_EQ(found[1].name, "picture_only");
    EXPECT_FLOAT_EQ(found[1].hit.width, 100) << "art that takes no rays takes no taps";

    // A tap on the hit child, outside the face, clicks the button it belongs to.
    int clicks = 0;
    root->transform()->Find("grown")->gameObject()->GetComponent<Button>()->onClick.AddListener(
        [&] { ++clicks; });
    root->transform()->parent()->gameObject()->SetActive(true);
    Frames(1);
    const Vec2 nearEdge{540 - 300 + 70, 960};
    eventSystem->ProcessPointer(0, nearEdge, true, false);
    eventSystem->ProcessPointer(0, nearEdge, false, true);
    EXPECT_EQ(clicks, 1);
}

} // namespace
