/*
 * Runs a level as a series of stages over one treasure map. InitCurrentCanFindTreasures sorts the
 * types with SortCandidates, lists the chosen ones through Enter and switches instances on or off
 * to match. OnTreasureItemCollectTreasure counts completed types in the model's stage_model and,
 * when a stage is full, sets up the next one, waits and gives the cells their new types through
 * RefillCells. The used-type set links the stages, so a set-up depends on those before it, while
 * _pickFraction links the picks within one set-up.
 */
#include "game/level/StageDisplayGamePlay.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/TimeUtil.h"
#include "game/level/PlayerGameModel.h"

std::function<int64_t()> StageDisplayGamePlay::SeedSource;

namespace {
void SetAllActive(const TreasureListPtr& list, bool on) {
    if (!list) return;
    for (auto& r : *list)
        if (auto* item = r.Get()) item->gameObject()->SetActive(on);
}
} // namespace

StageDisplayGamePlay::StageDisplayGamePlay(const std::string& levelTypeParam) : GamePlayBase(levelTypeParam) {
    // "3*2#4*1" makes two stages: three types with two instances each, then four types with one
    // each. Values after the second in a part are ignored.
    auto parts = SplitParam(levelTypeParam, '#');
    stage_num = static_cast<int>(parts.size());
    for (const auto& part : parts) {
        auto pair = SplitParam(part, '*');
        StageConfig cfg;
        if (pair.size() < 2 || !ParseInt(pair[0], cfg.stage_treasure_type_num) ||
            !ParseInt(pair[1], cfg.treasure_show_num))
            throw std::invalid_argument("StageDisplayGamePlay: stage \"" + part +
                                        "\" of level_type_param \"" + levelTypeParam +
                                        "\" is not <types>*<shown each>");
        stage_config_list.push_back(cfg);
    }
}

int StageDisplayGamePlay::GetStageTreasureTypeNum(int stageIndex) const {
    if (stageIndex < 0 || stageIndex >= static_cast<int>(stage_config_list.size())) return 0;
    return stage_config_list[stageIndex].stage_treasure_type_num;
}

// Falls back to stage 0 while there is no model or stage model.
int StageDisplayGamePlay::CurrentStageIndex() const {
    auto model = Model();
    return model && model->stage_model ? model->stage_model->stageIndex : 0;
}

int StageDisplayGamePlay::GetTreasureCount(const std::string& treasureId) const {
    int idx = CurrentStageIndex();
    int base = GamePlayBase::GetTreasureCount(treasureId);
    if (idx < 0 || idx >= static_cast<int>(stage_config_list.size())) return base;
    // A type cannot ask for more finds than it has: with 3 shown each and a base count of 2, the
    // result is 2.
    return std::min(stage_config_list[idx].treasure_show_num, base);
}

int StageDisplayGamePlay::GetTreasureTotalNum() const {
    auto model = Model();
    // Sums the can-find map alone, so the total follows the current stage and not the whole level.
    return model ? model->currentCanFindTreasures.InstanceCount() : 0;
}

void StageDisplayGamePlay::SortCandidates(const TreasureMap& allTreasures, const TreasureMap& canFind,
                                          int showNum, std::vector<std::string>& same,
                                          std::vector<std::string>& other) {
    same.clear();
    other.clear();
    // Once the used set is as large as the map, a new round begins. Types already in canFind stay
    // marked, so a second sort in the same set-up cannot offer them again.
    if (_hasUseTreasureSet.size() >= allTreasures.Count()) {
        _hasUseTreasureSet.clear();
        for (const auto& id : canFind.Keys())
            _hasUseTreasureSet.insert(id);
    }
    // Used types land in neither output; the others are split by whether their instance count is
    // exactly showNum.
    for (const auto& [id, list] : allTreasures) {
        if (_hasUseTreasureSet.count(id)) continue;
        (list && static_cast<int>(list->size()) == showNum ? same : other).push_back(id);
    }
}

void StageDisplayGamePlay::Enter(const TreasureMap& allTreasures, TreasureMap& canFind,
                                 const std::string& id) {
    TreasureListPtr list = allTreasures.Find(id);
    // The list is copied, so trimming the surplus from the can-find map leaves the level's own
    // list whole for later stages.
    canFind.Add(id, std::make_shared<TreasureList>(list ? *list : TreasureList{}));
    _hasUseTreasureSet.insert(id);
}

void StageDisplayGamePlay::InitCurrentCanFindTreasures(const TreasureMap& allTreasures,
                                                       TreasureMap& canFind) {
    canFind.Clear();
    int idx = CurrentStageIndex();
    if (idx < 0 || idx >= static_cast<int>(stage_config_list.size()))
        throw std::out_of_range("StageDisplayGamePlay: no stage " + std::to_string(idx + 1));
    const StageConfig cur = stage_config_list[idx];
    // A type is listed at most once per stage, so a stage asking for more types than the map holds
    // cannot be filled.
    if (cur.stage_treasure_type_num > static_cast<int>(allTreasures.Count()))
        throw std::runtime_error("StageDisplayGamePlay: stage " + std::to_string(idx + 1) + " asks for " +
                                 std::to_string(cur.stage_treasure_type_num) +
                                 " treasure types but the level has " + std::to_string(allTreasures.Count()));

    std::vector<std::string> same, other;
    SortCandidates(allTreasures, canFind, cur.treasure_show_num, same, other);
    int64_t seed = SeedSource ? SeedSource() : TimeUtil::GetCurrentTimeStamp();
    std::mt19937 gen(static_cast<uint32_t>(seed));
    // One fraction from 0 up to 1 serves all picks of this set-up, and the index changes only as
    // the lists shrink. With 0.5, a list of four gives index 2, and the three left give index 1.
    _pickFraction = std::uniform_real_distribution<double>(0.0, 1.0)(gen);
    auto pick = [this](std::vector<std::string>& from) {
        // The list must not be empty, as size() - 1 would wrap around; both uses below ensure
        // this.
        size_t i = std::min(from.size() - 1, static_cast<size_t>(std::floor(_pickFraction * from.size())));
        std::string id = from[i];
        from.erase(from.begin() + static_cast<long>(i));
        return id;
    };

    // When the exact matches do not exceed the types asked for, all of them are listed and the gap
    // is filled from the rest. Asking for 5 with 3 matches leaves 2 to draw.
    if (cur.stage_treasure_type_num >= static_cast<int>(same.size())) {
        for (const auto& id : same)
            Enter(allTreasures, canFind, id);
        int missing = cur.stage_treasure_type_num - static_cast<int>(canFind.Count());
        if (missing > 0) {
            std::vector<std::string> spare;
            // Sorting again matters because Enter has just marked more types as used: that may
            // complete the round and reopen types from earlier stages.
            if (static_cast<int>(other.size()) < missing) {
                SortCandidates(allTreasures, canFind, cur.treasure_show_num, same, other);
                // Unused types first; then any type this stage has not listed yet.
                std::erase_if(same, [&](const std::string& id) { return canFind.ContainsKey(id); });
                std::erase_if(other, [&](const std::string& id) { return canFind.ContainsKey(id); });
                // Types used earlier in a round that is still running end up here, since
                // SortCandidates leaves them out.
                for (const auto& [id, list] : allTreasures)
                    if (!canFind.ContainsKey(id) && std::find(same.begin(), same.end(), id) == same.end() &&
                        std::find(other.begin(), other.end(), id) == other.end())
                        spare.push_back(id);
            } else {
                // The other list covers the gap alone, and same still holds ids entered above,
                // which must not be drawn twice.
                same.clear();
            }
            for (; missing > 0; --missing) {
                // The source is chosen anew for each pick, because pick removes its result and may
                // empty a list.
                std::vector<std::string>& from = !other.empty() ? other : !same.empty() ? same : spare;
                if (from.empty()) {
                    engine::Debug::LogError("list is null or empty");
                    throw std::runtime_error("StageDisplayGamePlay: no treasure type left for stage " +
                                             std::to_string(idx + 1));
                }
                Enter(allTreasures, canFind, pick(from));
            }
        }
    } else if (cur.stage_treasure_type_num > 0) {
        for (int n = 0; n < cur.stage_treasure_type_num; ++n)
            Enter(allTreasures, canFind, pick(same));
    }

    // All instances of a listed type are switched on first, so those hidden by an earlier stage
    // can return, and then the surplus is switched off. Unlisted types are hidden whole.
    for (const auto& [id, list] : allTreasures) {
        TreasureListPtr listed = canFind.Find(id);
        if (!listed) {
            SetAllActive(list, false);
            continue;
        }
        SetAllActive(list, true);
        if (!list || static_cast<int>(list->size()) <= cur.treasure_show_num) continue;
        TreasureList working = *list;
        // Five instances with two to show means three rounds. Each round hides one instance and
        // drops it from the listed copy, so the can-find map ends up with just the ones on show.
        for (int surplus = static_cast<int>(list->size()) - cur.treasure_show_num; surplus > 0; --surplus) {
            size_t i =
                std::min(working.size() - 1, static_cast<size_t>(std::floor(_pickFraction * working.size())));
            engine::Ref<Map::InteractionItem> gone = working[i];
            working.erase(working.begin() + static_cast<long>(i));
            if (auto* item = gone.Get()) item->gameObject()->SetActive(false);
            std::erase(*listed, gone);
        }
    }
}

void StageDisplayGamePlay::RefillCells(TreasureItem* collected, TreasureItemMap& cellMap) {
    auto model = Model();
    if (!model) return;
    // The handles are saved before the map is cleared, so the existing cells can be reused in
    // their order.
    std::vector<engine::Ref<TreasureItem>> taken;
    for (const auto& e : cellMap)
        taken.push_back(e.second);
    cellMap.Clear();
    engine::Transform* parent =
        collected && collected->transform() ? collected->transform()->parent() : nullptr;
    size_t next = 0;
    for (const auto& id : model->currentCanFindTreasures.Keys()) {
        // A handle whose cell is gone reads null and is passed over; a new cell is spawned only
        // after the saved ones run out.
        TreasureItem* cell = nullptr;
        while (!cell && next < taken.size())
            cell = taken[next++].Get();
        if (!cell) cell = SpawnTreasureItem(parent);
        if (!cell) continue;
        cell->ShowNewTreasure(CellData(id));
        cellMap.Set(id, cell);
    }
}

engine::Task<void> StageDisplayGamePlay::OnTreasureItemCollectTreasure(TreasureItem* cell,
                                                                       TreasureItemMap& cellMap,
                                                                       engine::CancellationToken token) {
    auto keepAlive = weak_from_this().lock(); // the level may be unloaded while this waits
    // The handle is weak: a cell destroyed during a wait reads null afterwards, which RefillCells
    // accepts.
    engine::Ref<TreasureItem> ref(cell);
    if (!co_await PlayCellCollect(ref, token)) co_return;
    auto model = Model();
    if (!model || !model->stage_model) co_return;
    GameStageModel& stage = *model->stage_model;
    stage.stageTreasureTypeNum += 1;
    if (stage.stageTreasureTypeNum < stage.stageTreasureTypeTotalNum) co_return;
    stage.AddStage(*this);
    // The index is read after AddStage and counts from zero, so with a total of three, index 2
    // still gets a set-up and index 3 ends the level.
    if (stage.stageIndex < stage.stageTotal) {
        model->currentCanFindTreasures.Clear();
        try {
            model->InitCurrentCanFindTreasures(*this);
        } catch (const std::exception& e) {
            // The next stage cannot be set up: the level ends as lost rather than hanging.
            engine::Debug::LogError(std::string("StageDisplayGamePlay: ") + e.what());
            EndLevel(false);
            co_return;
        }
        if (auto* events = App::Event())
            events->DispatchEvent(GameConst::Event_RadaVevLevelView_StageComplete);
        // The cells keep their old types during this second, although the can-find map already
        // holds the new stage.
        co_await engine::Delay(1.0, token);
        RefillCells(ref.Get(), cellMap);
        co_return;
    }
    model->SetResult(EGameResult::success);
    // Keeps EndLevel(true) from running twice if this point is reached again.
    if (!_successStarted) {
        _successStarted = true;
        EndLevel(true);
    }
}
