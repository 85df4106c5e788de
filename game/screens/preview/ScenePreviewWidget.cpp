/*
 * Switches a picture frame between its states and can grow it to fill the screen. The three state
 * setters each set the visibility of the same parts, so they may follow one another in any order.
 * InitRatioFitterScreen belongs before the rest: it stores the proportions used to size the
 * picture and the geometry that ExpandPreviewFrame puts back at its end.
 */
#include "game/screens/preview/ScenePreviewWidget.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITweens.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/data/UIUtils.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/preview/GamePreviewCamera.h"

using namespace engine;

VT_REGISTER_COMPONENT(ScenePreviewWidget, [](FieldReader& r, ScenePreviewWidget& c) {
    r.ReadRef("rect", c._rect);
    r.ReadRef("rawImagePreview", c._rawImagePreview);
    r.ReadRef("imgDefault", c._imgDefault);
    r.ReadRef("rectNoLevel", c._rectNoLevel);
    r.ReadRef("rectDownloading", c._rectDownloading);
})

void ScenePreviewWidget::InitRatioFitterScreen() {
    RectTransform* rect = _rect.Get();
    if (!rect) return;
    // Must be recorded while the frame is at rest. Taken during an expansion, these would hold a
    // half-grown frame, and that is what would be restored.
    _previewInitSize = rect->sizeDelta();
    _previewInitPos = rect->anchoredPosition();
    int w = UIUtils::GetScreenWidth();
    // Height over width, cast to float because integer division would turn 1920 / 1080 into 1
    // instead of 1.78. A width of zero falls back to 16:9.
    _screenRadio =
        w > 0 ? static_cast<float>(UIUtils::GetScreenHeight()) / static_cast<float>(w) : 16.f / 9.f;
    RefreshPreviewImageSize();
}

void ScenePreviewWidget::RefreshPreviewImageSize() {
    RectTransform* rect = _rect.Get();
    RawImage* raw = _rawImagePreview.Get();
    if (!rect || !raw) return;
    // Only the frame's width counts; its height has no say. At a ratio of 1.78, a frame 540 wide
    // gets a picture about 960 high, however tall the frame is.
    float width = rect->rect().width;
    raw->rectTransform()->SetSizeDelta({width, width * _screenRadio});
}

Vec2 ScenePreviewWidget::GetSize() const {
    RectTransform* rect = _rect.Get();
    return rect ? Vec2{rect->rect().width, rect->rect().height} : Vec2{};
}

void ScenePreviewWidget::ShowPicture(std::shared_ptr<Texture> picture) {
    // Replacing the pointer gives up this frame's share of the earlier picture. It is stored even
    // when there is no raw image, so Picture() stays right.
    _picture = std::move(picture);
    if (RawImage* raw = _rawImagePreview.Get()) {
        raw->SetTexture(_picture);
        raw->gameObject()->SetActive(_picture != nullptr);
    }
}

void ScenePreviewWidget::SetNoMoreLevelState() {
    _state = State::NoMoreLevel;
    if (RectTransform* panel = _rectNoLevel.Get()) panel->gameObject()->SetActive(true);
    ShowPicture(nullptr);
    if (Image* placeholder = _imgDefault.Get()) placeholder->gameObject()->SetActive(true);
    // Unlike the other two states, this one hides the frame itself, so both of those have to
    // switch it on again.
    if (RectTransform* rect = _rect.Get()) rect->gameObject()->SetActive(false);
    if (RectTransform* card = _rectDownloading.Get()) card->gameObject()->SetActive(false);
}

void ScenePreviewWidget::SetDownloadStateShow() {
    _state = State::Downloading;
    if (RectTransform* panel = _rectNoLevel.Get()) panel->gameObject()->SetActive(false);
    ShowPicture(nullptr);
    if (Image* placeholder = _imgDefault.Get()) placeholder->gameObject()->SetActive(true);
    if (RectTransform* rect = _rect.Get()) rect->gameObject()->SetActive(true);
    if (RectTransform* card = _rectDownloading.Get()) card->gameObject()->SetActive(true);
}

void ScenePreviewWidget::SetPreviewStateShow() {
    _state = State::Preview;
    if (RectTransform* panel = _rectNoLevel.Get()) panel->gameObject()->SetActive(false);
    // Each call renders a new capture, so calling this again refreshes the picture even if the
    // state is already Preview.
    ShowPicture(GamePreviewCamera::Instance()->CaptureCamera());
    RefreshPreviewImageSize();
    if (Image* placeholder = _imgDefault.Get()) placeholder->gameObject()->SetActive(false);
    if (RectTransform* rect = _rect.Get()) rect->gameObject()->SetActive(true);
    if (RectTransform* card = _rectDownloading.Get()) card->gameObject()->SetActive(false);
}

void ScenePreviewWidget::ExpandPreviewFrame(std::function<void()> callback) {
    RectTransform* rect = _rect.Get();
    if (!rect) return;
    DOTween::Kill(rect);
    Ref<ScenePreviewWidget> self(this);
    // The screen in the frame's own units: its root canvas's size (the design size, whatever the pixels).
    Vec2 screen{static_cast<float>(UIUtils::GetScreenWidth()),
                static_cast<float>(UIUtils::GetScreenHeight())};
    // The nearest canvas may be nested and smaller than the screen, so the root canvas is
    // measured. The pixel size above remains only when no canvas with a width is found.
    if (Canvas* canvas = rect->gameObject()->GetComponentInParent<Canvas>()) {
        if (Canvas* root = canvas->rootCanvas()) canvas = root;
        if (auto* rt = dynamic_cast<RectTransform*>(canvas->transform()); rt && rt->rect().width > 0)
            screen = {rt->rect().width, rt->rect().height};
    }
    // The picture's height follows the frame's width, so it is recomputed on each tween step. The
    // Ref lets a step that comes after the widget is gone do nothing.
    auto refresh = [self] {
        if (ScenePreviewWidget* w = self.Get()) w->RefreshPreviewImageSize();
    };
    Sequence seq = DOTween::Sequence();
    seq.Append(DOAnchorPosY(rect, -120.f, 0.4f).OnUpdate(refresh));
    // Inserted at 0, the growth runs alongside the move instead of after it: the sequence lasts
    // 0.5 s, not 0.9 s, and the move ends 0.1 s earlier.
    seq.Insert(0, DOSizeDelta(rect, screen, 0.5f).OnUpdate(refresh));
    seq.OnComplete([self, callback] {
        if (callback) callback();
        if (UIKit* kit = App::UI()) kit->Close<HomeView>();
        // Looked up only after the callback and the close, since either may destroy the widget. If
        // it survives, it returns to its recorded geometry, ready to be shown again.
        ScenePreviewWidget* w = self.Get();
        if (!w || !w->_rect) return;
        w->_rect->SetSizeDelta(w->_previewInitSize);
        w->_rect->SetAnchoredPosition(w->_previewInitPos);
        w->RefreshPreviewImageSize();
    });
    seq.SetTarget(this);
}

void ScenePreviewWidget::OnDestroy() {
    _picture.reset();
}
