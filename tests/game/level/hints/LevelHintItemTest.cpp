#include <gtest/gtest.h>

#include <vector>

#include "engine/pool/GameObjectPool.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/DOTween.h"
#include "game/data/CoroutineUtil.h"
#include "game/level/LevelHintItem.h"
#include "game/data/support/GameFixture.h"
#include "game/level/LevelFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Instances drawn by sprites of given world sizes (100 pixels per unit), and circles from the
// shipped template through the shared pool.
class LevelHintItemTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        CoroutineUtil::Instance();
    }
    static std::shared_ptr<engine::Sprite> SpriteOf(Vec2 worldSize) {
        int w = static_cast<int>(worldSize.x * 100 + 0.5f), h = static_cast<int>(worldSize.y * 100 + 0.5f);
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
        return engine::Sprite::Create(engine::Texture::FromPixels(w, h, px.data(), "hint_test"));
    }
    // An instance named `id` at `at`, one sprite renderer per size (the first on the instance itself,
    // the others on children placed at the given offsets).
    static Map::InteractionItem* Instance(const std::string& id, Vec3 at, std::vector<Vec2> sizes = {},
                                          std::vector<Vec3> offsets = {}) {
        auto* go = engine::GameObject::Create(id);
        go->transform()->SetPosition(at);
        auto* item = go->AddComponent<Map::InteractionItem>();
        for (size_t i = 0; i < sizes.size(); ++i) {
            engine::GameObject* holder = go;
            if (i > 0) {
                holder = engine::GameObject::Create(id + "_part", go->transform());
                holder->transform()->SetLocalPosition(offsets[i - 1]);
            }
            holder->AddComponent<engine::SpriteRenderer>()->sprite = SpriteOf(sizes[i]);
        }
        return item;
    }
    static engine::GameObjectPool* Pool() {
        return engine::GameObjectPool::FindPool(LevelHintItem::PoolName);
    }
    static size_t Hooks() { return CoroutineUtil::Instance()->UpdateFunctionCount(); }
};

TEST_F(LevelHintItemTest, ACircleIsSizedToTheInstanceAndPulsesBetweenItsTwoScales) {
    struct Case {
        const char* what;
        std::vector<Vec2> sizes;
        float expected;
    };
    const std::vector<Case> cases = {
        {"two sprites: the widest and the tallest count", {{1.2f, 0.5f}, {0.4f, 2.0f}}, 200.f / 336.f * 1.5f},
        {"one sprite as large as the picture", {{3.36f, 3.36f}}, 1.5f},
        {"no sprite: the picture's own size", {}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Map::InteractionItem* item = Instance("key", {2, 3, 0}, c.sizes, {{0, 0, 0}});
        LevelHintItem* hint = LevelHintItem::ShowHintItem(item);
        ASSERT_NE(hint, nullptr);
        Vec3 s = hint->transform()->localScale();
        EXPECT_NEAR(s.x, c.expected, 1e-3f);
        EXPECT_NEAR(s.y, c.expected, 1e-3f);
        EXPECT_NEAR(s.z, 1.5f, 1e-4f);
        EXPECT_NEAR(hint->EndScale().x, c.expected * 0.7f, 1e-3f);
        // Halfway through the first second the pulse is halfway down; after two it is back.
        Frames(30);
        EXPECT_NEAR(hint->transform()->localScale().x, c.expected * 0.85f, c.expected * 0.03f);
        Frames(90);
        EXPECT_NEAR(hint->transform()->localScale().x, c.expected, c.expected * 0.03f);
        hint->CloseHint();
        engine::Object::DestroyImmediate(item->gameObject());
    }
}

TEST_F(LevelHintItemTest, ACircleFollowsTheCentreOfItsInstanceUntilTheInstanceIsTapped) {
    // A body at the instance and a part 2 units to its right: the drawn box is centred between them.
    Map::InteractionItem* item = Instance("lamp", {5, 5, 0}, {{1, 1}, {1, 1}}, {{2, 0, 0}});
    LevelHintItem* hint = LevelHintItem::ShowHintItem(item);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsShowing);
    EXPECT_EQ(hint->TreasureId(), "lamp");
    EXPECT_EQ(hint->InteractionItem(), item);
    engine::GameObject* root = engine::GameObject::Find(LevelHintItem::RootName);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(hint->transform()->parent(), root->transform());
    EXPECT_EQ(Pool()->SpawnedCount(), 1);
    Frames(1);
    EXPECT_NEAR(hint->transform()->position().x, 6, 1e-3f);
    EXPECT_NEAR(hint->transform()->position().y, 5, 1e-3f);

    item->transform()->SetPosition({-3, 8, 4});
    Frames(1);
    EXPECT_NEAR(hint->transform()->position().x, -2, 1e-3f);
    EXPECT_NEAR(hint->transform()->position().y, 8, 1e-3f);
    EXPECT_NEAR(hint->transform()->position().z, 0, 1e-4f);

    const size_t hooks = Hooks();
    item->OnClicked();
    EXPECT_FALSE(hint->IsShowing);
    EXPECT_TRUE(hint->TreasureId().empty());
    EXPECT_EQ(hint->InteractionItem(), nullptr);
    EXPECT_EQ(Pool()->SpawnedCount(), 0) << "the circle is back in its pool";
    EXPECT_EQ(Hooks(), hooks - 1) << "no frame step is left behind";
    EXPECT_FALSE(engine::DOTween::IsTweening(hint->transform()));
    Vec3 parked = hint->transform()->position();
    EXPECT_NEAR(parked.x, 100, 1e-3f);
    EXPECT_NEAR(parked.y, 100, 1e-3f);
}

TEST_F(LevelHintItemTest, ACircleTakenBackByThePoolCleanUpNoLongerAnswersItsOldInstance) {
    Map::InteractionItem* first = Instance("mug", {0, 0, 0}, {{1, 1}});
    Map::InteractionItem* second = Instance("book", {8, 0, 0}, {{1, 1}});
    LevelHintItem* hint = LevelHintItem::ShowHintItem(first);
    ASSERT_NE(hint, nullptr);
    const size_t hooks = Hooks();
    Pool()->DespawnAll(); // the level screen closing
    EXPECT_FALSE(hint->IsShowing);
    EXPECT_EQ(first->ClickedActionCount(), 0u);
    EXPECT_EQ(Hooks(), hooks - 1);

    LevelHintItem* again = LevelHintItem::ShowHintItem(second);
    ASSERT_EQ(again, hint) << "the pooled circle is reused";
    first->OnClicked();
    EXPECT_TRUE(again->IsShowing) << "a tap on the first instance must not close the circle on the second";
    EXPECT_EQ(again->TreasureId(), "book");
    second->OnClicked();
    EXPECT_FALSE(again->IsShowing);
}

TEST_F(LevelHintItemTest, ShowingWithoutAnInstanceMakesNoCircle) {
    EXPECT_EQ(LevelHintItem::ShowHintItem(nullptr), nullptr);
    EXPECT_EQ(Pool(), nullptr);
}

// The circle from the shipped template over a loaded level: a tap on its rim, beside the instance,
// reaches the level screen as a tap on that instance.
class LevelHintTapTest : public vt_level::LevelFixture {};

TEST_F(LevelHintTapTest, ATapOnTheCircleCountsAsATapOnItsInstance) {
    vt_level::FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9"));
    CoroutineUtil::Instance();
    auto* handler = Controller().GetLevelCameraViewHandler();
    ASSERT_NE(handler, nullptr);
    std::vector<std::pair<std::string, Map::InteractionItem*>> hits;
    int misses = 0;
    handler->InitLevelCamera(
        camera, level.leftBottom, level.rightTop,
        [&](Vec3, const std::string& id, Map::InteractionItem* item) {
            // As the level screen does: the find runs the instance's click hook, which closes the circle,
            // before it reads the id.
            if (item) item->OnClicked();
            hits.emplace_back(id, item);
        },
        [&](Vec3) { ++misses; });
    camera->transform()->SetPosition({10, 8, -10});
    Map::InteractionItem* lamp = Controller().AllTreasures().Find("lamp")->front().Get();
    ASSERT_NE(LevelHintItem::ShowHintItem(lamp), nullptr);
    Frames(1);
    // 1.6 units right of the lamp: outside its own collider, inside the circle's.
    handler->CheckClickTreasure(camera->WorldToScreenPoint({11.6f, 8, 0}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, "lamp");
    EXPECT_EQ(hits[0].second, lamp);
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(engine::GameObjectPool::FindPool(LevelHintItem::PoolName)->SpawnedCount(), 0)
        << "closed by the find";
}

} // namespace
