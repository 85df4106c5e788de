/*
 * Holds the steps the display modes share: making list cells, filling them from the model, and
 * playing the reaction to a find. The model is held weakly and the level's tables are optional, so
 * each helper checks for what it needs and falls back to an empty result. The collect tasks build
 * on one another: hit feedback, then the completion look, then the move to the end of the list.
 */
#include "game/level/GamePlayBase.h"

#include <cctype>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/ExtensionUtil.h"
#include "game/data/GameConst.h"
#include "game/data/LevelTypeParam.h"
#include "game/level/PlayerGameModel.h"
#include "game/level/TreasureItem.h"

std::function<TreasureItem*(engine::Transform* parent)> GamePlayBase::CellFactory;

bool GamePlayBase::ParseInt(const std::string& text, int& out) {
    return LevelTypeParam::ParseInt(text, out);
}

TreasureItem* GamePlayBase::SpawnTreasureItem(engine::Transform* parent) {
    // An installed factory replaces the template completely; its result is returned unchecked,
    // even when null.
    if (CellFactory) return CellFactory(parent);
    engine::GameObject* go = engine::TemplateLoader::Instantiate(GameConst::ResPrefab_TreasureItem, parent);
    TreasureItem* cell = go ? go->GetComponent<TreasureItem>() : nullptr;
    if (!cell) engine::Debug::LogError("GamePlayBase: the treasure list cell template has no TreasureItem");
    return cell;
}

const TreasureMap& GamePlayBase::AllTreasures() const {
    // Static, so the returned reference stays valid after the call.
    static const TreasureMap none;
    return _tables.allTreasures ? *_tables.allTreasures : none;
}

void GamePlayBase::EndLevel(bool won) const {
    if (_tables.endLevel) _tables.endLevel(won);
}

TreasureItemData GamePlayBase::CellData(const std::string& treasureId) const {
    TreasureItemData d;
    d.id = treasureId;
    if (_tables.treasureSprite) d.itemIcon = _tables.treasureSprite(treasureId);
    // GetTreasureCount is virtual, so a mode that overrides it also changes the number its cells
    // show.
    d.num = GetTreasureCount(treasureId);
    return d;
}

void GamePlayBase::InitTreasureItemList(engine::Transform* parent, TreasureItemMap& cellMap) {
    auto model = Model();
    if (!model) return;
    for (const auto& id : model->currentCanFindTreasures.Keys()) {
        TreasureItem* cell = SpawnTreasureItem(parent);
        // A failed cell is skipped, so its id has no entry in cellMap.
        if (!cell) continue;
        cell->Init(CellData(id));
        cellMap.Set(id, cell);
    }
}

int GamePlayBase::GetTreasureCount(const std::string& treasureId) const {
    auto model = Model();
    TreasureListPtr list = model ? model->currentCanFindTreasures.Find(treasureId) : nullptr;
    return list ? static_cast<int>(list->size()) : 0;
}

engine::Task<void> GamePlayBase::PlayCellHitFeedback(engine::Ref<TreasureItem> cell,
                                                     engine::CancellationToken token) {
    TreasureItem* c = cell.Get();
    // The callback runs later than this call, so it captures the Ref and looks the cell up again
    // instead of keeping the raw pointer.
    float wait = ExtensionUtil::HitFeedback(c ? c->transform() : nullptr, [cell] {
        if (auto* live = cell.Get()) live->UpdateProgress();
    });
    co_await engine::Delay(wait, token);
}

engine::Task<bool> GamePlayBase::PlayCellCollect(engine::Ref<TreasureItem> cell,
                                                 engine::CancellationToken token) {
    co_await PlayCellHitFeedback(cell, token);
    auto model = Model();
    TreasureItem* c = cell.Get();
    // Looked up only after the wait, because the cell or model may have gone during it. An id
    // still in the can-find map has instances left to find, so there is no completion look yet.
    if (!model || !c || model->currentCanFindTreasures.ContainsKey(c->id)) co_return false;
    co_await engine::Delay(c->ShowFindComplete(), token);
    co_return true;
}

engine::Task<void> GamePlayBase::PlayCellCollectToEnd(engine::Ref<TreasureItem> cell,
                                                      engine::CancellationToken token) {
    auto keepAlive = weak_from_this().lock(); // the level may be unloaded while this waits
    if (!co_await PlayCellCollect(cell, token)) co_return;
    // The cell is fetched again, since the completion wait may have outlived it.
    if (auto* c = cell.Get()) c->transform()->SetAsLastSibling();
}

std::vector<std::string> GamePlayBase::SplitParam(const std::string& text, char sep) {
    return LevelTypeParam::Split(text, sep);
}
