#include "game/level/TreasureItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"

VT_REGISTER_COMPONENT(TreasureItem, [](engine::FieldReader& r, TreasureItem& c) {
    r.ReadRef("cgMask", c.cgMask);
    r.ReadRef("imgIcon", c.imgIcon);
    r.ReadRef("imgOK", c.imgOK);
    r.ReadRef("txtNum", c.txtNum);
})

void TreasureItem::Init(const TreasureItemData& data) {
    id = data.id;
    _totalNum = _currentNum = data.num;
    _doneShown = false;
    UpdateTextShow();
    ShowIcon(data);
    if (auto* mask = cgMask.Get()) mask->alpha = 0.f;
}

void TreasureItem::UpdateTextShow() {
    engine::Text* t = txtNum.Get();
    if (!t) return;
    if (_totalNum == 1) {
        t->gameObject()->SetActive(false);
        return;
    }
    t->SetText(std::to_string(_totalNum - _currentNum) + "/" + std::to_string(_totalNum));
    t->gameObject()->SetActive(true);
}

void TreasureItem::UpdateProgress() {
    _currentNum -= 1;
    if (engine::Text* t = txtNum.Get())
        t->SetText(std::to_string(_totalNum - _currentNum) + "/" + std::to_string(_totalNum));
}

float TreasureItem::ShowFindComplete() {
    _doneShown = true;
    if (auto* ok = imgOK.Get()) ok->SetFillAmount(1.f);
    if (auto* icon = imgIcon.Get()) {
        engine::Color c = icon->color();
        c.a = 0.5f;
        icon->SetColor(c);
    }
    return 0.8f;
}

void TreasureItem::ShowNewTreasure(const TreasureItemData& data) {
    id = data.id;
    _totalNum = _currentNum = data.num;
    _doneShown = false;
    if (auto* mask = cgMask.Get()) mask->alpha = 0.f;
    UpdateTextShow();
    ShowIcon(data);
    if (auto* events = App::Event()) events->DispatchEvent(GameConst::Event_CheckTreasureHighlight, this);
}

void TreasureItem::UpdateInCameraShow(bool isInCamera) {
    if (auto* mask = cgMask.Get()) mask->alpha = isInCamera ? 0.f : 0.66f;
}

void TreasureItem::ShowIcon(const TreasureItemData& data) {
    if (auto* ok = imgOK.Get()) ok->SetFillAmount(0.f);
    if (auto* icon = imgIcon.Get()) {
        icon->SetColor(engine::Color::White());
        icon->SetSprite(data.itemIcon);
    }
}
