// A display mode: the rule set of one level. It thins out the scene's instances at load, fills the
// model's can-find map, creates the treasure list's cells when the level screen opens, and runs the
// list's reaction after every find. The level record's play type picks the mode and its text
// parameter configures it. Modes raise std::runtime_error when a scene cannot meet their parameter;
// the level controller's load turns that into a failed load. The controller hands a mode the level's
// tables when it makes it (SetLevelTables); a mode reads nothing of the controller itself.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "game/level/InteractionItem.h"
#include "game/level/TreasureItemMap.h"
#include "game/level/TreasureMap.h"

namespace engine {
class Sprite;
class Transform;
} // namespace engine
class PlayerGameModel;

class GamePlayBase : public std::enable_shared_from_this<GamePlayBase> {
public:
    // What a mode reads of the level it plays.
    struct LevelTables {
        // Every treasure of the level by id, filled by the load before the mode thins it out.
        const TreasureMap* allTreasures = nullptr;
        // A listed type's icon; null (logged) for an id without one.
        std::function<std::shared_ptr<engine::Sprite>(const std::string& id)> treasureSprite;
        // Ends the level, won or lost.
        std::function<void(bool won)> endLevel;
    };

    explicit GamePlayBase(const std::string& levelTypeParam) {}
    virtual ~GamePlayBase() = default;
    GamePlayBase(const GamePlayBase&) = delete;
    GamePlayBase& operator=(const GamePlayBase&) = delete;

    virtual bool IsCanScroll() const = 0;
    // One cell per listed type, in the can-find map's order.
    virtual void InitTreasureItemList(engine::Transform* parent, TreasureItemMap& cellMap);
    // Instances of the id in the can-find map, 0 when absent.
    virtual int GetTreasureCount(const std::string& treasureId) const;
    // Deactivates the instances this level does not show and drops them from `items`.
    virtual void HideSurplusTreasures(std::vector<Map::InteractionItem*>& items) = 0;
    virtual void InitCurrentCanFindTreasures(const TreasureMap& allTreasures, TreasureMap& canFind) = 0;
    // The treasure list's reaction once a found instance has reached its cell.
    virtual engine::Task<void> OnTreasureItemCollectTreasure(TreasureItem* cell, TreasureItemMap& cellMap,
                                                             engine::CancellationToken token) = 0;
    virtual void Dispose() = 0;
    // The number of finds that completes the level (or the stage).
    virtual int GetTreasureTotalNum() const = 0;

    void SetLevelTables(LevelTables tables) { _tables = std::move(tables); }
    void SetModel(std::weak_ptr<PlayerGameModel> model) { _model = std::move(model); }
    std::shared_ptr<PlayerGameModel> Model() const { return _model.lock(); }

    // A new list cell under `parent`: from GameConst::ResPrefab_TreasureItem, or from the factory a
    // test or the level screen installs. Null (logged) when no cell can be made.
    static TreasureItem* SpawnTreasureItem(engine::Transform* parent);
    static std::function<TreasureItem*(engine::Transform* parent)> CellFactory;

protected:
    // The level's treasures (an empty table before the controller handed one over).
    const TreasureMap& AllTreasures() const;
    // The instance count of the level's treasure table.
    int AllTreasureCount() const { return AllTreasures().InstanceCount(); }
    void EndLevel(bool won) const;
    // The whole text as an integer (surrounding blanks allowed); false for anything else.
    static bool ParseInt(const std::string& text, int& out);
    // The cell data of a listed type: its id, icon and the number to find.
    TreasureItemData CellData(const std::string& treasureId) const;
    // The first step every listed mode plays on a found cell: the hit bounce, whose midpoint updates the
    // cell's progress, then the wait until the bounce has played out.
    static engine::Task<void> PlayCellHitFeedback(engine::Ref<TreasureItem> cell,
                                                  engine::CancellationToken token);
    // What every listed mode plays on a found cell before its own reaction: the hit feedback, then the
    // completion look once the cell's type has left the can-find map. True once the completion look has
    // played; false, with nothing more played, while the type is still listed or when the cell or the
    // model is gone. The caller keeps the mode alive across the wait.
    engine::Task<bool> PlayCellCollect(engine::Ref<TreasureItem> cell, engine::CancellationToken token);
    // The all-at-once reaction: PlayCellCollect, then a completed cell moves to the end of the list.
    engine::Task<void> PlayCellCollectToEnd(engine::Ref<TreasureItem> cell, engine::CancellationToken token);
    // The parts of a level parameter between the separators, empty parts included.
    static std::vector<std::string> SplitParam(const std::string& text, char sep);
    std::weak_ptr<PlayerGameModel> _model;
    LevelTables _tables;
};
