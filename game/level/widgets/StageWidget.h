// A stage row: one numbered node per stage along a line whose fill shows how far the level has come.
// It builds its nodes from a node template through a pool of its own, shows a stage at once, and
// advances to a stage with the nodes' animations. It does not know the level's stage model; the level
// screen tells it which stage to show.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/level/widgets/StageNodeBase.h"

class StageWidget : public engine::Behaviour {
    VT_COMPONENT(StageWidget)
public:
    std::shared_ptr<engine::Sprite> spriteNodeDoing;
    std::shared_ptr<engine::Sprite> spriteNodeFinish;
    engine::Ref<engine::Slider> _sliderStage;
    // The node template's address; its root carries a StageNodeBase.
    std::string pfbLevelStageNode;
    // Where the nodes go, spread evenly from its left edge to its right (the row itself when unset).
    engine::Ref<engine::RectTransform> nodeRoot;

    void InitStageWidget(int totalStageNum);
    // Every node below the stage finished, above it not started, the stage itself in progress; the
    // line filled up to it. No animation.
    void SetWidgetShowStage(int curStageNum);
    void SetPrevStageNodeFinish(int stage);
    // Finishes the current node, fills the line stage by stage (0.5 s each) and animates the target
    // node to in progress. False, with nothing moved, when the target is current or past the last stage.
    engine::Task<bool> AnimChange2CurrentStage(int targetStage);
    // World position of the node; the origin when there is none.
    engine::Vec3 GetStageNodePos(int currentStage) const;
    // Sends every node back to its pool.
    void Dispose();

    int TotalStageNum() const { return _totalStageNum; }
    int CurStageNum() const { return _curStageNum; }
    StageNodeBase* Node(int stage) const;
    // The line's value with `stage` current: (stage - 1) / (total - 1); 0 for a single stage.
    float LineValue(int stage) const;

    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::GameObjectPool* NodePool();

    int _totalStageNum = 0;
    int _curStageNum = 0;
    std::map<int, engine::Ref<StageNodeBase>> _nodeMap;
    engine::Ref<engine::GameObjectPool> _pool;
};
