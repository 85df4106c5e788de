/*
 * Keeps the count of one treasure type and turns it into what the list cell shows. Init leaves the
 * icon hidden until TreasureFlyIn or SetTreasureActive shows it; ShowNewTreasure later swaps the
 * type in place. For a fly-in, Unclip moves the icon's parent out of the clipped list and Reclip
 * puts it back. The _unclipped flag records which of the two states holds, and IconParent and
 * OnDestroy rely on it.
 */
#include "game/level/TreasureItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/CurveUtil.h"
#include "game/data/ExtensionUtil.h"
#include "game/data/GameConst.h"

VT_REGISTER_COMPONENT(TreasureItem, [](engine::FieldReader& r, TreasureItem& c) {
    r.ReadRef("cgMask", c.cgMask);
    r.ReadRef("imgIcon", c.imgIcon);
    r.ReadRef("imgOK", c.imgOK);
    r.ReadRef("txtNum", c.txtNum);
    r.ReadRef("imgNumBg", c.imgNumBg);
})

namespace {
constexpr float kMaskDimmed = 0.66f;
constexpr float kDoneIconAlpha = 0.5f;
constexpr float kCheckFill = 0.5f;
// Longer than the 0.5 second check fill, so the full mark stays for another 0.3 seconds before the
// caller goes on.
constexpr float kFindCompleteWait = 0.8f;
constexpr float kSwapHalf = 0.1f;
constexpr int kFlyPathPoints = 10;

std::string Counter(int found, int total) {
    return std::to_string(found) + "/" + std::to_string(total);
}

// Disabled masks do not clip, so they are passed over and the search in Unclip goes on upwards.
bool IsClipper(const engine::GameObject* go) {
    for (const auto& c : go->components()) {
        if (auto* m = dynamic_cast<engine::Mask*>(c.get()); m && m->enabled()) return true;
        if (auto* m = dynamic_cast<engine::RectMask2D*>(c.get()); m && m->enabled()) return true;
    }
    return false;
}
} // namespace

void TreasureItem::Init(const TreasureItemData& data) {
    id = data.id;
    _totalNum = _currentNum = data.num;
    _doneShown = false;
    UpdateTextShow();
    if (auto* ok = imgOK.Get()) {
        // A fill tween still running would overwrite the reset below.
        engine::DOKill(ok);
        ok->SetFillAmount(0.f);
    }
    SetIconActive(false);
    ShowIcon(data);
    if (auto* mask = cgMask.Get()) mask->alpha = 0.f;
}

void TreasureItem::UpdateTextShow() {
    engine::Text* t = txtNum.Get();
    if (!t) return;
    // Only a total of exactly 1 hides the counter; a total of 0 shows "0/0".
    const bool counted = _totalNum != 1;
    if (engine::Image* pill = imgNumBg.Get()) pill->gameObject()->SetActive(counted);
    if (!counted) {
        t->gameObject()->SetActive(false);
        return;
    }
    // With 5 in total and 3 left, the text is "2/5".
    t->SetText(Counter(_totalNum - _currentNum, _totalNum));
    t->gameObject()->SetActive(true);
}

void TreasureItem::UpdateProgress() {
    _currentNum -= 1;
    if (engine::Text* t = txtNum.Get()) t->SetText(Counter(_totalNum - _currentNum, _totalNum));
}

float TreasureItem::ShowFindComplete() {
    _doneShown = true;
    if (auto* ok = imgOK.Get()) {
        engine::DOKill(ok);
        engine::DOFillAmount(ok, 1.f, kCheckFill);
    }
    if (auto* icon = imgIcon.Get()) {
        engine::Color c = icon->color();
        // ShowIcon sets the colour back to white, which undoes this fade when the cell takes
        // another type.
        c.a = kDoneIconAlpha;
        icon->SetColor(c);
    }
    return kFindCompleteWait;
}

void TreasureItem::ShowNewTreasure(const TreasureItemData& data) {
    // The id and counts change at once, while the icon follows when the shrink ends after 0.1
    // seconds.
    id = data.id;
    _totalNum = _currentNum = data.num;
    _doneShown = false;
    if (auto* mask = cgMask.Get()) mask->alpha = 0.f;
    UpdateTextShow();
    engine::Transform* parent = IconParent();
    if (!parent) {
        ShowIcon(data);
    } else {
        // The old icon shrinks away and the new one grows in its place.
        engine::Ref<TreasureItem> self(this);
        // The parent is the sequence's target, so the DOKill in TreasureFlyIn can find it. The
        // weak handle makes the callback do nothing if the cell is gone by then.
        engine::DOTween::Sequence()
            .Append(engine::DOScale(parent, 0.f, kSwapHalf))
            .AppendCallback([self, data] {
                if (auto* cell = self.Get()) cell->ShowIcon(data);
            })
            .Append(engine::DOScale(parent, 1.f, kSwapHalf))
            .SetTarget(parent);
    }
    if (auto* events = App::Event()) events->DispatchEvent(GameConst::Event_CheckTreasureHighlight, this);
}

void TreasureItem::UpdateInCameraShow(bool isInCamera) {
    if (auto* mask = cgMask.Get()) mask->alpha = isInCamera ? 0.f : kMaskDimmed;
}

void TreasureItem::SetTreasureActive() {
    SetIconActive(true);
}

engine::RectTransform* TreasureItem::Rect() {
    // Looked up on first use and kept; null if the transform is not a RectTransform.
    if (!_rect) _rect = dynamic_cast<engine::RectTransform*>(transform());
    return _rect.Get();
}

engine::AspectRatioFitter* TreasureItem::AspectRatioFitter() {
    if (!_aspectRatioFitter)
        if (auto* icon = imgIcon.Get())
            _aspectRatioFitter = icon->gameObject()->GetComponent<engine::AspectRatioFitter>();
    return _aspectRatioFitter.Get();
}

void TreasureItem::TreasureFlyIn(engine::Vec3 startPos, float duration, float delay) {
    engine::Transform* parent = IconParent();
    if (!parent) {
        SetIconActive(true);
        return;
    }
    // Killing an earlier flight runs its OnKill, which brings the icon home before Unclip records
    // that home again.
    engine::DOKill(parent);
    Unclip(parent);
    // Read after Unclip, which keeps the world position, and before the jump to startPos, because
    // this is where the path ends.
    engine::Vec3 rest = parent->position();
    parent->SetPosition(startPos);
    SetIconActive(true);
    engine::Ref<TreasureItem> self(this);
    engine::DOPath(parent, CurveUtil::GetFlyPath(startPos, rest, false, kFlyPathPoints), duration)
        .SetDelay(delay)
        .SetEase(engine::Ease::InSine)
        .OnKill([self] {
            // Completion kills the tween too, so this is the one place the icon comes home.
            if (auto* cell = self.Get()) {
                // Read before Reclip, which clears the flag. Without a clipping ancestor it was
                // never set, and the hit feedback is skipped.
                bool arrived = cell->_unclipped;
                cell->Reclip();
                if (arrived) ExtensionUtil::HitFeedback(cell->transform(), nullptr);
            }
        });
}

void TreasureItem::OnCloned(const engine::CloneMap& map) {
    cgMask = map.Remap(cgMask);
    imgIcon = map.Remap(imgIcon);
    imgOK = map.Remap(imgOK);
    txtNum = map.Remap(txtNum);
    // Copied caches would point at the source cell's components; once cleared, they are looked up
    // again on first use.
    _rect = {};
    _aspectRatioFitter = {};
    // A clone has no flight of its own, and a copied true would let it move or destroy the
    // source's icon.
    _unclipped = false;
}

void TreasureItem::OnDestroy() {
    // An icon still flying outside the cell would outlive it.
    if (_unclipped)
        if (auto* icon = _flyingIcon.Get()) engine::Object::Destroy(icon->gameObject());
    // A kill callback that comes later then finds nothing to bring home.
    _unclipped = false;
}

engine::Transform* TreasureItem::IconParent() const {
    auto* icon = imgIcon.Get();
    if (!icon) return nullptr;
    if (_unclipped) return _flyingIcon.Get();
    engine::Transform* p = icon->transform()->parent();
    // The icon's own parent, never the cell itself (that would fly the whole cell).
    return p && p != transform() ? p : nullptr;
}

void TreasureItem::ShowIcon(const TreasureItemData& data) {
    if (auto* ok = imgOK.Get()) {
        engine::DOKill(ok);
        ok->SetFillAmount(0.f);
    }
    if (auto* icon = imgIcon.Get()) {
        icon->SetColor(engine::Color::White());
        icon->SetSprite(data.itemIcon);
        if (auto* fitter = AspectRatioFitter(); fitter && data.itemIcon) {
            engine::Rect r = data.itemIcon->rect();
            // A 200 by 100 sprite gives a ratio of 2; the test avoids dividing by a zero height.
            if (r.height > 0) fitter->SetAspectRatio(r.width / r.height);
        }
    }
}

void TreasureItem::SetIconActive(bool active) {
    if (auto* icon = imgIcon.Get()) icon->gameObject()->SetActive(active);
}

void TreasureItem::Unclip(engine::Transform* iconParent) {
    if (_unclipped) return;
    // The first clipping ancestor's parent draws above the list and is not clipped by it.
    engine::Transform* clipper = nullptr;
    // The walk starts at the cell itself and stops at the nearest enabled clipper. Without one, or
    // if it has no parent, the icon flies inside the list.
    for (engine::Transform* t = transform(); t; t = t->parent())
        if (IsClipper(t->gameObject())) {
            clipper = t;
            break;
        }
    if (!clipper || !clipper->parent()) return;
    // The placement is saved before SetParent, which rewrites the local values to keep the world
    // position.
    _iconHome = iconParent->parent();
    _iconSiblingIndex = iconParent->GetSiblingIndex();
    _iconLocalPosition = iconParent->localPosition();
    _iconLocalScale = iconParent->localScale();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(iconParent))
        _iconAnchoredPosition = rt->anchoredPosition();
    _flyingIcon = iconParent;
    _unclipped = true;
    iconParent->SetParent(clipper->parent(), true);
    iconParent->SetAsLastSibling();
}

void TreasureItem::Reclip() {
    if (!_unclipped) return;
    _unclipped = false;
    engine::Transform* icon = _flyingIcon.Get();
    engine::Transform* home = _iconHome.Get();
    _flyingIcon = {};
    if (!icon) return;
    // With its home gone the icon has nowhere to return to, so it is destroyed and not left on
    // screen.
    if (!home) {
        engine::Object::Destroy(icon->gameObject());
        return;
    }
    // The world position is not kept: the saved local values follow, so the icon lands in its cell
    // even if the list moved during the flight.
    icon->SetParent(home, false);
    icon->SetSiblingIndex(_iconSiblingIndex);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(icon))
        rt->SetAnchoredPosition3D({_iconAnchoredPosition.x, _iconAnchoredPosition.y, _iconLocalPosition.z});
    else
        icon->SetLocalPosition(_iconLocalPosition);
    icon->SetLocalScale(_iconLocalScale);
}
