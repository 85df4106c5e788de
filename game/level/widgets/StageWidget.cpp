/*
 * Builds a row by spawning one node per stage from the row's own pool and keeping them in a map by
 * stage number, counted from 1. InitStageWidget comes first and leaves the nodes without a chosen
 * look, then SetWidgetShowStage gives each its state and records the current stage.
 * AnimChange2CurrentStage starts from that recorded stage and moves node by node along the line.
 */
#include "game/level/widgets/StageWidget.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITweens.h"
#include "game/level/widgets/StageNodeBase.h"

VT_REGISTER_COMPONENT(StageWidget, [](engine::FieldReader& r, StageWidget& c) {
    r.ReadSprite("spriteNodeDoing", c.spriteNodeDoing);
    r.ReadSprite("spriteNodeFinish", c.spriteNodeFinish);
    r.ReadRef("sliderStage", c._sliderStage);
    r.ReadAddress("pfbLevelStageNode", c.pfbLevelStageNode);
    r.ReadRef("nodeRoot", c.nodeRoot);
})

namespace {
constexpr float kLineStepTime = 0.5f;
}

// The pool is made on first use and kept. Null, with an error logged, when no template address is
// set; InitStageWidget then builds no nodes.
engine::GameObjectPool* StageWidget::NodePool() {
    if (!_pool) {
        if (pfbLevelStageNode.empty()) {
            engine::Debug::LogError("StageWidget: no node template");
            return nullptr;
        }
        // A pool of the row's own, so disposing one row never takes another row's nodes.
        auto* pool = gameObject()->AddComponent<engine::GameObjectPool>();
        pool->templateAddress = pfbLevelStageNode;
        _pool = pool;
    }
    return _pool.Get();
}

void StageWidget::InitStageWidget(int totalStageNum) {
    // Nodes of an earlier call go back first, otherwise they would stay in the row beside the new
    // ones.
    Dispose();
    _totalStageNum = std::max(0, totalStageNum);
    engine::GameObjectPool* pool = NodePool();
    engine::Transform* parent = nodeRoot ? static_cast<engine::Transform*>(nodeRoot.Get()) : transform();
    for (int i = 1; pool && i <= _totalStageNum; ++i) {
        engine::GameObject* go = pool->Spawn(parent->position(), parent);
        StageNodeBase* node = go ? go->GetComponent<StageNodeBase>() : nullptr;
        if (!node) {
            engine::Debug::LogError("StageWidget: the node template has no StageNodeBase");
            if (go) pool->Despawn(go);
            // Every node comes from the same template, so the remaining spawns would fail the same
            // way.
            break;
        }
        if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
            // Five stages put the anchors at 0, 0.25, 0.5, 0.75 and 1; a single stage sits in the
            // middle, which also avoids dividing by zero.
            float at = _totalStageNum > 1 ? static_cast<float>(i - 1) / static_cast<float>(_totalStageNum - 1)
                                          : 0.5f;
            rt->SetAnchors({at, 0.5f}, {at, 0.5f});
            rt->SetAnchoredPosition({0, 0});
        }
        // A node reused from the pool may still have the enlarged scale of its in-progress look.
        go->transform()->SetLocalScale({1, 1, 1});
        node->CreateNode(i, this);
        _nodeMap[i] = node;
    }
    if (auto* s = _sliderStage.Get()) s->SetValue(0.f);
}

float StageWidget::LineValue(int stage) const {
    // For two or more stages the value equals the node's own anchor, so the fill ends at the node:
    // stage 3 of 5 gives 0.5 for both.
    if (_totalStageNum <= 1) return 0.f;
    return static_cast<float>(stage - 1) / static_cast<float>(_totalStageNum - 1);
}

void StageWidget::SetWidgetShowStage(int curStageNum) {
    _curStageNum = curStageNum;
    if (auto* s = _sliderStage.Get()) s->SetValue(LineValue(curStageNum));
    for (auto& [n, ref] : _nodeMap) {
        StageNodeBase* node = ref.Get();
        if (!node) continue;
        if (n < curStageNum)
            node->SetFinishState();
        else if (n > curStageNum)
            node->SetNoStartState();
        else
            node->SetInProgressState();
    }
}

void StageWidget::SetPrevStageNodeFinish(int stage) {
    // Only this node's look changes; the line and the recorded current stage stay as they are.
    if (StageNodeBase* node = Node(stage)) node->SetFinishState();
}

engine::Task<bool> StageWidget::AnimChange2CurrentStage(int targetStage) {
    int cur = _curStageNum;
    if (cur == targetStage || targetStage > _totalStageNum) co_return false;
    // The row can be destroyed during any of the waits below, so it is fetched again through this
    // reference before it is used.
    engine::Ref<StageWidget> self(this);
    if (StageNodeBase* node = Node(cur)) co_await node->Change2FinishStateAnim();
    // Going from 2 to 4 of 5 stages, the line fills to 0.5 and node 3 is finished without
    // animation, then the line fills to 0.75 and node 4 animates to in progress.
    for (int n = cur + 1; n <= targetStage; ++n) {
        StageWidget* row = self.Get();
        if (!row) co_return false;
        // Stage 1 lies at the very start of the line, so there is nothing to fill and no half
        // second to wait.
        if (n > 1)
            if (engine::Slider* s = row->_sliderStage.Get()) {
                co_await engine::DOValue(s, row->LineValue(n), kLineStepTime);
                if (!(row = self.Get())) co_return false;
            }
        StageNodeBase* node = row->Node(n);
        if (!node) {
            engine::Debug::LogError("StageWidget: no node for stage " + std::to_string(n));
            continue;
        }
        if (n < targetStage)
            node->SetFinishState();
        else
            co_await node->Change2InProgressStateAnim();
    }
    co_return true;
}

engine::Vec3 StageWidget::GetStageNodePos(int currentStage) const {
    StageNodeBase* node = Node(currentStage);
    return node ? node->transform()->position() : engine::Vec3{};
}

StageNodeBase* StageWidget::Node(int stage) const {
    // Using find keeps a lookup of an unknown stage from adding an empty entry to the map. A node
    // that has been destroyed also gives null.
    auto it = _nodeMap.find(stage);
    return it == _nodeMap.end() ? nullptr : it->second.Get();
}

void StageWidget::Dispose() {
    for (auto& [n, ref] : _nodeMap) {
        StageNodeBase* node = ref.Get();
        if (!node) continue;
        // All nodes share one pool, so the first live node leads to it and a single DespawnAll
        // returns them all. Asking the node also avoids NodePool, which would create a pool just
        // to empty it.
        if (auto* pool = engine::GameObjectPool::PoolOf(node->gameObject())) {
            pool->DespawnAll();
            break;
        }
    }
    _nodeMap.clear();
}

void StageWidget::OnCloned(const engine::CloneMap& map) {
    _sliderStage = map.Remap(_sliderStage);
    nodeRoot = map.Remap(nodeRoot);
    // The mapped nodes belong to the original row's pool. The copy starts with neither nodes nor
    // pool and needs its own InitStageWidget.
    _nodeMap.clear();
    _pool = {};
}
