#include "game/data/TipView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/data/CoroutineUtil.h"
#include "game/data/ExtensionUtil.h"

using namespace engine;

namespace {
RectTransform* MakeRect(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent, std::make_unique<RectTransform>());
    return static_cast<RectTransform*>(go->transform());
}
} // namespace

TipView* TipView::Create() {
    RectTransform* root = MakeRect("TipView", nullptr);
    GameObject::DontDestroyOnLoad(root->gameObject());
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingLayerName("NotifyLayer");
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.f;

    // Deep teal bar with cream text, a little above the screen's centre.
    RectTransform* bg = MakeRect("rect_bg", root);
    bg->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {960, 150});
    auto* bar = bg->gameObject()->AddComponent<Image>();
    bar->SetColor(Color::FromHex("#1f5f63e6"));

    RectTransform* label = MakeRect("txt_tip", bg);
    label->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -20});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::FromHex("#fff4df"));

    auto* view = root->gameObject()->AddComponent<TipView>();
    view->rect_bg = bg;
    view->txt_tip = text;
    root->gameObject()->SetActive(false);
    return view;
}

void TipView::Show(const std::string& content) {
    if (auto* t = txt_tip.Get()) t->SetText(content);
    ExtensionUtil::UpdateActive(gameObject(), true);
    _isActive = true;
    // The close of an earlier show would cut this text short: it is replaced by this show's own.
    auto* hub = CoroutineUtil::Instance();
    hub->Stop(_closeHandle);
    Ref<TipView> self(this);
    _closeHandle = hub->StartDelayed(ShowSeconds, [self] {
        if (auto* v = self.Get()) v->Close();
    });
}

void TipView::Close() {
    if (auto* hub = CoroutineUtil::Instance()) hub->Stop(_closeHandle);
    _closeHandle = {};
    ExtensionUtil::UpdateActive(gameObject(), false);
    _isActive = false;
}

std::string TipView::CurrentText() const {
    auto* t = txt_tip.Get();
    return t ? t->text() : std::string();
}

void TipView::OnDestroy() {
    _isActive = false;
}
