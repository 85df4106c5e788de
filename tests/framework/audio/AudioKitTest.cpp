/*
 * Checks AudioKit's fixed player pools: which channel a sound gets, who is cut off when a pool is
 * full, how players move between states, and how volumes and mutes survive a restart. A player
 * passes through two steps per frame: the engine frame advances its AudioSource, then the kit's
 * Update notices an ended or stopped source and frees the player. The fixture runs both in that
 * order with a fixed step of 1/60 s, so playback positions can be computed from frame counts. The
 * last test leaves the stepping to App instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/PrefsStore.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/LocalStorageKit.h"

using namespace engine;

namespace {

// Frame counts in the tests are chosen against these lengths: at 60 frames per second the click
// ends after about 5 frames and the collect sound after about 51.
const std::string kClick = "Assets/VantorelleGame/Bundles/Audio/Sound/audio_btn_click.ogg"; // ~0.08 s
const std::string kCollect =
    "Assets/VantorelleGame/Bundles/Audio/Sound/audio_treasure_collect.ogg"; // ~0.85 s
const std::string kMusic = "Assets/VantorelleGame/Bundles/Audio/Music/bgm.mp3";

class AudioKitTest : public ::testing::Test {
protected:
    // Order matters: the engine is initialised before the scene is made, and the prefs file is
    // opened before LocalStorageKit and AudioKit, because Init reads the saved volumes and mutes
    // through them.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("vt_audiokit_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Engine::Instance().Reset();
        EngineOptions o;
        o.fixedStep = 1.0 / 60.0;
        o.dataDir = dir.string();
        Engine::Instance().Init(o);
        SceneManager::CreateScene("Main");
        PrefsStore::Open((dir / "prefs.json").string());
        AssetDatabase::UseDefaultProviders();
        storage = std::make_unique<LocalStorageKit>();
        kit = std::make_unique<AudioKit>(storage.get());
        kit->Init();
    }
    // Takes things down in reverse. The kit was given a raw pointer to storage, so it goes first,
    // and the store is closed before its folder is deleted. The error_code overload keeps a failed
    // cleanup from throwing.
    void TearDown() override {
        kit.reset();
        storage.reset();
        Engine::Instance().Reset();
        PrefsStore::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // One frame as the host runs it: the engine frame (sources advance), then the kit's step.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Instance().RunFrame();
            kit->Update();
        }
    }
    // The kit owns the player, so the pointer is void after Restart() or Destroy(). Type and
    // channel must be valid, since neither the list nor the index is checked.
    AudioAgent* Agent(SoundType t, int ch) { return (*kit->GetListByType(t))[ch].get(); }
    // A restart: the stored file read back into fresh kits.
    void Restart() {
        // Saving first puts the current values on disk; reopening the store then makes the new
        // kits start from the file, not from memory.
        ASSERT_TRUE(storage->Save());
        kit->Destroy();
        kit.reset();
        storage.reset();
        PrefsStore::Open((dir / "prefs.json").string());
        storage = std::make_unique<LocalStorageKit>();
        kit = std::make_unique<AudioKit>(storage.get());
        kit->Init();
    }

    std::filesystem::path dir;
    std::unique_ptr<LocalStorageKit> storage;
    std::unique_ptr<AudioKit> kit;
};

TEST_F(AudioKitTest, BuildsFixedPoolsOnOneObjectKeptAcrossLoads) {
    GameObject* root = kit->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "[Audio]");
    EXPECT_EQ(root->scene(), SceneManager::DontDestroyScene());
    // One BGM player plus five each for Voice, UI and Scene: 1 + 3 * 5 = 16.
    EXPECT_EQ(root->GetComponents<AudioSource>().size(), 16u);
    EXPECT_EQ(AudioListener::First(), root->GetComponent<AudioListener>());
    EXPECT_EQ(kit->GetListByType(SoundType::BGM)->size(), 1u);
    for (SoundType t : {SoundType::Voice, SoundType::UI, SoundType::Scene})
        EXPECT_EQ(kit->GetListByType(t)->size(), 5u);
    EXPECT_EQ(kit->GetListByType(static_cast<SoundType>(7)), nullptr);
}

TEST_F(AudioKitTest, AFullPoolCutsOffThePlayerThatHasPlayedFurthest) {
    // After the loop channel 0 has played 2 + 6 + 2 + 2 + 2 = 14 frames (about 0.23 s), channel 1
    // has played 12 (0.2 s) and channel 2 has played 6 (0.1 s). All are still short of the clip's
    // 0.85 s, so the pool is full.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(kit->PlaySound(kCollect, SoundType::UI), i);
        Frames(i == 1 ? 6 : 2); // channel 1 gets the longest head start after channel 0
    }
    // Channel 0 started first, so it is furthest.
    LogCapture log;
    EXPECT_EQ(kit->PlaySound(kClick, SoundType::UI), 0);
    // The number matches the pool size, not the channel: 5 here, and 1 for the BGM pool in the
    // next test.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "强制停止播放器：5"));
    EXPECT_EQ(Agent(SoundType::UI, 0)->path, kClick);
    EXPECT_FLOAT_EQ(Agent(SoundType::UI, 0)->GetAudioSource()->time(), 0);
    // Next cut: channel 1 is now the furthest.
    EXPECT_EQ(kit->PlaySound(kClick, SoundType::UI), 1);
}

TEST_F(AudioKitTest, OnATieTheLowestChannelIsCutAndMusicRestarts) {
    // No frame runs between these calls, so all five players stand at time 0 and the tie falls to
    // channel 0.
    for (int i = 0; i < 5; ++i)
        kit->PlaySound(kCollect, SoundType::UI);
    EXPECT_EQ(kit->PlaySound(kCollect, SoundType::UI), 0);

    EXPECT_EQ(kit->PlaySound(kMusic, SoundType::BGM, true), 0);
    // Moves the music to about 0.5 s, so time 0 below proves a restart rather than a player left
    // running.
    Frames(30);
    LogCapture log;
    EXPECT_EQ(kit->PlaySound(kMusic, SoundType::BGM, true), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "强制停止播放器：1"));
    AudioSource* s = Agent(SoundType::BGM, 0)->GetAudioSource();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop());
    EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioKitTest, AnEndedPlayerIsFreeOnlyAfterTheNextStepAndCallsBackOnce) {
    int calls = 0;
    AudioSource* seen = nullptr;
    EXPECT_EQ(kit->PlaySound(kClick, SoundType::UI, false, [&](AudioSource* s) { ++calls, seen = s; }), 0);
    // Run engine frames only: the clip ends, but the kit has not stepped.
    Engine::Instance().Run(10);
    EXPECT_FALSE(Agent(SoundType::UI, 0)->GetAudioSource()->isPlaying());
    EXPECT_EQ(Agent(SoundType::UI, 0)->playState, PlayState::Playing);
    EXPECT_EQ(kit->PlaySound(kClick, SoundType::UI), 1);
    kit->Update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, Agent(SoundType::UI, 0)->GetAudioSource());
    EXPECT_EQ(Agent(SoundType::UI, 0)->playState, PlayState::Free);
    // Long enough for channel 1 to end and be freed as well, while the first callback must not
    // fire again.
    Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kit->PlaySound(kClick, SoundType::UI), 0);

    int loops = 0;
    kit->PlaySound(kClick, SoundType::Voice, true, [&](AudioSource*) { ++loops; });
    // Half a second is about six passes of the click; a looping sound neither calls back nor frees
    // its player.
    Frames(30);
    EXPECT_EQ(loops, 0);
    EXPECT_EQ(Agent(SoundType::Voice, 0)->playState, PlayState::Playing);
}

TEST_F(AudioKitTest, VolumesAndMutesArePersistedUnderTheirKeys) {
    kit->SetUIVolume(0.3f);
    kit->SetBGMMute(true);
    // The defaults of 0 differ from the expected values, so a key that was never stored fails the
    // check.
    EXPECT_FLOAT_EQ(storage->GetData("UI_VOLUME", 0.f), 0.3f);
    EXPECT_EQ(storage->GetData("BGM_MUTE", 0), 1);
    kit->PlaySound(kClick, SoundType::UI);
    EXPECT_FLOAT_EQ(Agent(SoundType::UI, 0)->GetAudioSource()->volume(), 0.3f);
    for (auto& a : *kit->GetListByType(SoundType::BGM))
        EXPECT_TRUE(a->GetAudioSource()->mute());

    storage->SetData("VOICE_MUTE", 2); // anything but 1 means not muted
    Restart();
    EXPECT_FLOAT_EQ(kit->UIVolume(), 0.3f);
    EXPECT_FLOAT_EQ(kit->BGMVolume(), 1.0f);
    EXPECT_FLOAT_EQ(kit->VoiceVolume(), 1.0f);
    EXPECT_FLOAT_EQ(kit->SceneVolume(), 1.0f);
    EXPECT_TRUE(kit->BGMMute());
    EXPECT_FALSE(kit->VoiceMute());
    EXPECT_FALSE(kit->UIMute());
    EXPECT_FALSE(kit->SceneMute());
    // Channel 3 has played nothing since the restart, so the stored volume must have been applied
    // to the pool's players by Init.
    EXPECT_FLOAT_EQ(Agent(SoundType::UI, 3)->GetAudioSource()->volume(), 0.3f);
    // Init stores every value again, so all eight keys exist after the first start.
    for (const char* k : {"BGM_VOLUME", "VOICE_VOLUME", "UI_VOLUME", "SCENE_VOLUME"})
        EXPECT_GE(storage->GetData(k, -1.f), 0.f) << k;
    // The default of -1 is returned only when the key is missing, which makes >= 0 a test for
    // existence.
    for (const char* k : {"BGM_MUTE", "VOICE_MUTE", "UI_MUTE", "SCENE_MUTE"})
        EXPECT_GE(storage->GetData(k, -1), 0) << k;
}

TEST_F(AudioKitTest, BadChannelsAndTypesWarnAndChangeNothing) {
    LogCapture log;
    // BGM has a single player, so channel 0 is its only valid one.
    kit->StopSound(5, SoundType::BGM);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "不存在该channel：5"));
    kit->PauseSound(-1, SoundType::UI);
    kit->ResumeSound(9, SoundType::UI);
    EXPECT_EQ(log.Count("该音频不处于活动状态："), 2);
    EXPECT_EQ(kit->PlaySound(kClick, static_cast<SoundType>(9)), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "不存在该SoundType：9"));
    // An unknown type falls back to full volume and not muted.
    EXPECT_FLOAT_EQ(kit->GetVolByType(static_cast<SoundType>(9)), 1.0f);
    EXPECT_FALSE(kit->GetMuteByType(static_cast<SoundType>(9)));
    EXPECT_EQ(kit->PopFreeAgent(static_cast<SoundType>(-1)).first, nullptr);
}

TEST_F(AudioKitTest, PauseResumeAndStopFollowTheStates) {
    int ch = kit->PlaySound(kCollect, SoundType::Scene);
    Frames(6);
    kit->PauseSound(ch, SoundType::Scene);
    EXPECT_EQ(Agent(SoundType::Scene, ch)->playState, PlayState::Pause);
    // Sixty frames are 1 s, longer than the 0.85 s clip, so a player that was still running would
    // have ended. The 0.1 s checked below is the 6 frames played before the pause.
    Frames(60); // a paused player stays paused and keeps its place
    EXPECT_EQ(Agent(SoundType::Scene, ch)->playState, PlayState::Pause);
    EXPECT_NEAR(Agent(SoundType::Scene, ch)->GetAudioSource()->time(), 0.1f, 1e-3f);
    kit->ResumeSound(ch, SoundType::Scene);
    EXPECT_TRUE(Agent(SoundType::Scene, ch)->GetAudioSource()->isPlaying());
    kit->StopSound(ch, SoundType::Scene);
    // Stopping does not free the player at once; like a natural end, that waits for the kit's next
    // step.
    EXPECT_EQ(Agent(SoundType::Scene, ch)->playState, PlayState::Stop);
    Frames(1);
    EXPECT_EQ(Agent(SoundType::Scene, ch)->playState, PlayState::Free);
}

TEST_F(AudioKitTest, AClipThatCannotLoadDoesNotCutOffAPlayingSound) {
    for (int i = 0; i < 5; ++i)
        kit->PlaySound(kCollect, SoundType::UI);
    LogCapture log;
    // The pool is full, so a kit that chose a player before loading the clip would silence a good
    // sound for nothing.
    EXPECT_EQ(kit->PlaySound("Assets/VantorelleGame/Bundles/Audio/Sound/none.ogg", SoundType::UI), -1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "加载音效失败：Assets/VantorelleGame/Bundles/Audio/Sound/none.ogg"));
    EXPECT_FALSE(log.Contains("强制停止播放器"));
    for (auto& a : *kit->GetListByType(SoundType::UI)) {
        EXPECT_EQ(a->playState, PlayState::Playing);
        EXPECT_EQ(a->path, kCollect);
    }
    // The player itself, asked directly, reports the failure and frees up on the next step.
    AudioAgent* a = Agent(SoundType::Voice, 0);
    a->PlaySound("Assets/none.ogg", false, 1, false,
                 [](AudioSource*) { FAIL() << "no callback for a failed load"; });
    EXPECT_EQ(a->playState, PlayState::Stop);
    Frames(1);
    EXPECT_EQ(a->playState, PlayState::Free);
}

TEST_F(AudioKitTest, DestroyRemovesThePlayersButKeepsTheObject) {
    kit->PlaySound(kMusic, SoundType::BGM, true);
    kit->Destroy();
    // The list stays non-null but is empty at once. Frames(1) also runs Update() on the empty
    // pools before the components are counted.
    EXPECT_TRUE(kit->GetListByType(SoundType::UI)->empty());
    Frames(1);
    ASSERT_NE(kit->Root(), nullptr);
    EXPECT_TRUE(kit->Root()->GetComponents<AudioSource>().empty());
    EXPECT_NE(kit->Root()->GetComponent<AudioListener>(), nullptr);
}

} // namespace

namespace {

TEST(AudioKitHost, TheHostBuildsTheKitInItsAudioSlotAndTicksIt) {
    auto dir = std::filesystem::temp_directory_path() / ("vt_audiokit_host_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine::Instance().Reset();
    EngineOptions o;
    o.fixedStep = 1.0 / 60.0;
    o.dataDir = dir.string();
    Engine::Instance().Init(o);
    SceneManager::CreateScene("Launch");
    PrefsStore::Open((dir / "prefs.json").string());
    // The factory has to be registered already by the linked code, since this test installs none
    // itself.
    ASSERT_TRUE(App::HasKitFactory(AppKitSlot::Audio));
    GameObject::Create("App")->AddComponent<App>();
    AudioKit* kit = App::Audio();
    ASSERT_NE(kit, nullptr);
    ASSERT_NE(kit->Root(), nullptr);
    EXPECT_EQ(kit->Root()->name, "[Audio]");
    int ch = kit->PlaySound(kClick, SoundType::UI);
    // Twelve frames are 0.2 s against a click of about 0.08 s. kit->Update() is not called here,
    // so a Free state proves that App did it.
    Engine::Instance().Run(12); // the click has ended and the host's tick freed its player
    EXPECT_EQ((*kit->GetListByType(SoundType::UI))[ch]->playState, PlayState::Free);
    Engine::Instance().Reset();
    PrefsStore::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
