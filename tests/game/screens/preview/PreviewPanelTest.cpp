// The level picture of the home screen and of the success screen sits inside its cream panel's face,
// with the same margin on every side inside the panel's border, so it never covers the panel's edge
// or its rounded corners; and on the home screen it keeps the screen's shape, because Play zooms from
// that frame into the level as it is on the screen. Each view template is built on a design-size
// canvas and measured.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Transform.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/support/ScreensFixture.h"
#include "game/screens/support/TemplateWalk.h"

using namespace engine;
using templatewalk::WorldRect;

namespace {

// The panel picture (panel_cream, drawn sliced) paints its face inside these margins of its rectangle,
// a drop shadow below; the face's border is this wide.
constexpr float FaceLeft = 8, FaceRight = 8, FaceTop = 6, FaceBottom = 18, Border = 4;

class PreviewPanelTest : public ScreensFixture {};

TEST_F(PreviewPanelTest, TheLevelPictureSitsInsideItsPanelsFaceWithEvenMargins) {
    struct Case {
        const char* address;
        bool screenShaped;
    } cases[] = {
        {"Assets/VantorelleGame/Bundles/Prefab/Views/HomeView.prefab", true},
        {"Assets/VantorelleGame/Bundles/Prefab/Views/LevelSuccessView.prefab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        RectTransform* holder = MakeRect("holder", canvas, {1080, 1920});
        GameObject* root = TemplateLoader::Instantiate(c.address, holder);
        ASSERT_NE(root, nullptr);
        Frames(2);
        ScenePreviewWidget* widget = root->GetComponentInChildren<ScenePreviewWidget>(true);
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->Rect(), nullptr);
        auto* panelTransform = dynamic_cast<RectTransform*>(widget->transform());
        ASSERT_NE(panelTransform, nullptr);
        // In the panel's own units (world y points up).
        const float unit = panelTransform->lossyScale().x;
        const Rect panel = WorldRect(panelTransform);
        const Rect frame = WorldRect(widget->Rect());
        const float left = (frame.xMin() - panel.xMin()) / unit - FaceLeft - Border;
        const float right = (panel.xMax() - frame.xMax()) / unit - FaceRight - Border;
        const float top = (panel.yMax() - frame.yMax()) / unit - FaceTop - Border;
        const float bottom = (frame.yMin() - panel.yMin()) / unit - FaceBottom - Border;
        for (float gap : {left, right, top, bottom})
            EXPECT_GE(gap, 4.f) << "the picture keeps clear of the panel's border";
        EXPECT_NEAR(left, right, 1.f);
        EXPECT_NEAR(top, bottom, 1.f) << "top " << top << ", bottom " << bottom;
        EXPECT_NEAR(left, top, 4.f) << "sides " << left << ", top " << top;
        if (c.screenShaped) {
            EXPECT_NEAR(frame.width / frame.height, 1080.f / 1920.f, 0.003f) << "the zoom from the frame";
        }
        holder->gameObject()->SetActive(false);
    }
}

} // namespace
