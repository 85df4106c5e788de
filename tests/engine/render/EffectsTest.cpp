/*
 * Checks particle bursts and flipbook animation, both as state over time and, for particles, as
 * drawn pixels. The fixture adds an orthographic camera looking at the origin to the shared render
 * setup. Both effects start when their object is switched on, so the tests build the object
 * switched off, fill in the settings and then activate it. Simulate and Sample move an effect by a
 * chosen time, which allows exact expected values.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using vt_test::Px;

namespace {
class EffectsTest : public vt_test::RenderFixture {
protected:
    void SetUp() override {
        vt_test::RenderFixture::SetUp();
        auto* go = GameObject::Create("Cam");
        go->transform()->SetPosition({0, 0, -10});
        go->AddComponent<Camera>()->orthographicSize = 5; // 10 px per unit on the 200x100 screen
    }
    ParticleSystem* MakeBurst(bool active = true) {
        auto* go = GameObject::Create("fx");
        // Must come before the component is added. On an active object the burst would fire at
        // once with default settings instead of those below.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->randomSeed = 7;
        ps->burstCount = 30;
        ps->startLifetime = 0.5f;
        ps->startSpeed = 4;
        // Without variation all particles fly equally fast, so their distance from the emitter can
        // be predicted.
        ps->speedVariation = 0;
        ps->startSize = 0.4f;
        ps->endSize = 0.4f;
        ps->startColor = {1, 0, 0, 1};
        ps->endColor = {1, 0, 0, 1};
        go->SetActive(active);
        return ps;
    }
};
} // namespace

TEST_F(EffectsTest, BurstFliesOutAndDiesAfterItsLifetime) {
    ParticleSystem* ps = MakeBurst();
    EXPECT_TRUE(ps->isPlaying()); // played on enable
    EXPECT_EQ(ps->particleCount(), 30);
    // At 4 units per second, 0.25 s carries each particle exactly 1 unit from the origin.
    ps->Simulate(0.25f);
    for (const auto& p : ps->particles())
        EXPECT_NEAR(Vec2::Distance(p.position.xy(), {0, 0}), 1.f, 1e-4f);
    ps->gravity = {0, -8};
    // The age is now 0.45 s, still under the lifetime of 0.5 s. The next step takes it to 0.55 s,
    // which ends all particles and the playing state.
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, SameSeedSameBurstAndAPooledCopyBurstsEachTimeItIsSwitchedOn) {
    ParticleSystem* a = MakeBurst();
    ParticleSystem* b = MakeBurst();
    a->Simulate(0.1f);
    b->Simulate(0.1f);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    // Equal seeds and settings must give the same directions in the same order, so positions are
    // compared exactly.
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].position,
                  b->particles()[static_cast<size_t>(i)].position);
    // Switching off drops the living particles, so a reused object does not show leftovers from
    // its last use.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(a->particleCount(), 0);
    a->gameObject()->transform()->SetPosition({3, 1, 0});
    a->gameObject()->SetActive(true);
    EXPECT_EQ(a->particleCount(), 30);
    // No time has passed since the burst, so the particle sits exactly at the emitter's new
    // position.
    EXPECT_EQ(a->particles()[0].position, (Vec3{3, 1, 0}));
}

TEST_F(EffectsTest, ParticlesAreDrawnWhereTheyAre) {
    ParticleSystem* ps = MakeBurst(false);
    // With no spread the particles all take the same path and overlap in one spot that can be
    // tested by pixel.
    ps->spreadAngle = 0;
    ps->direction = 0; // all to the right
    ps->gameObject()->SetActive(true);
    ps->Simulate(0.5f - 0.01f); // 1.96 units right: around pixel 119.6
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(119, 50), (Px{255, 0, 0, 255}));
    // The emitter's own position is empty by now and shows the black background.
    EXPECT_EQ(At(100, 50), (Px{0, 0, 0, 255}));
    ps->loop = true;
    ps->duration = 0.1f;
    ps->Play();
    // The oldest burst is 0.35 s old and the lifetime is 0.5 s, so no particle of the four bursts
    // has died yet.
    ps->Simulate(0.35f);
    EXPECT_EQ(ps->particleCount(), 4 * 30); // bursts at 0, 0.1, 0.2, 0.3
}

TEST_F(EffectsTest, FlipbookAlphaAndScaleFollowTime) {
    auto* go = GameObject::Create("anim");
    go->SetActive(false);
    go->transform()->SetLocalScale({2, 2, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    auto* anim = go->AddComponent<Animator>();
    // Each frame is named after its red value, so the sprite's name tells which frame is showing.
    for (uint8_t c : {10, 20, 30, 40})
        anim->frames.push_back(Sprite::Create(Solid(2, 2, c, 0, 0), std::to_string(c)));
    anim->frameRate = 4; // one second for four frames
    anim->animateAlpha = true;
    anim->alphaFrom = 0;
    anim->alphaTo = 1;
    anim->animateScale = true;
    // The animated scale multiplies the object's own scale of 2, so the start value 0.5 gives 1
    // and the end value 1 gives 2.
    anim->scaleFrom = {0.5f, 0.5f, 1};
    anim->scaleTo = {1, 1, 1};
    go->SetActive(true);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(sr->sprite->name, "10");
    EXPECT_FLOAT_EQ(sr->color.a, 0);
    EXPECT_EQ(go->transform()->localScale(), (Vec3{1, 1, 1}));
    // At 4 frames per second 0.6 s falls into index 2, the frame named 30. Alpha is 0.6, and the
    // scale factor is 0.5 + 0.5 * 0.6 = 0.8.
    anim->Sample(0.6f);
    EXPECT_EQ(sr->sprite->name, "30");
    EXPECT_FLOAT_EQ(sr->color.a, 0.6f);
    EXPECT_NEAR(go->transform()->localScale().x, 2 * 0.8f, 1e-5f);
    // Run to the end through the engine loop: it holds the last frame and stops.
    Engine::Instance().Run(70);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(sr->sprite->name, "40");
    EXPECT_EQ(go->transform()->localScale(), (Vec3{2, 2, 1}));
    // Switching it off and on plays again from the start, from the same base scale.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(sr->sprite->name, "10");
    EXPECT_EQ(go->transform()->localScale(), (Vec3{1, 1, 1}));
    anim->loop = true;
    // Looping wraps 1.3 s to 0.3 s, and 0.3 * 4 = 1.2 selects index 1, the frame named 20.
    anim->Sample(1.3f);
    EXPECT_EQ(sr->sprite->name, "20");
}
