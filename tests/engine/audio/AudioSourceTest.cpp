/*
 * Checks clip decoding, the playback clock of an audio source and the sound files listed at the
 * end. Each test starts on a freshly initialised engine with a fixed step, so a position in a clip
 * follows from the number of frames run and not from real time. The fixture decodes a generated
 * half-second WAV from memory and puts one source without a clip on an object named Speaker. Tests
 * hand it the clip, then alternate control calls with runs of frames and compare the reported
 * time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "support/WavFile.h"

using namespace engine;

namespace {

using vt_test::MakeWav;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        EngineOptions o;
        // At 1/60 s a step, 6 frames are 0.1 s and 30 frames are the whole half-second clip; the
        // frame counts in the tests below rest on this value.
        o.fixedStep = 1.0 / 60.0;
        Engine::Instance().Init(o);
        SceneManager::CreateScene("Main");
        auto wav = MakeWav(0.5);
        halfSecond = AudioClip::LoadFromMemory(wav.data(), wav.size(), "half.wav");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the clip
        // without checking it again.
        ASSERT_NE(halfSecond, nullptr);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override { Engine::Instance().Reset(); }
    void Frames(int n) { Engine::Instance().Run(n); }

    std::shared_ptr<AudioClip> halfSecond;
    // Belongs to the Speaker object, not to the fixture, so it must not be used once that object
    // has been destroyed.
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipLengthComesFromTheDecodedSound) {
    EXPECT_NEAR(halfSecond->length(), 0.5f, 0.01f);
    LogCapture log;
    const char junk[] = "not a sound at all";
    // sizeof counts the closing zero too, so 19 bytes go in. Undecodable and empty input both give
    // a null clip rather than an exception or a clip of length 0.
    EXPECT_EQ(AudioClip::LoadFromMemory(junk, sizeof junk, "junk.wav"), nullptr);
    EXPECT_EQ(AudioClip::LoadFromMemory(nullptr, 0, "empty.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioClip: "));
}

TEST_F(AudioTest, PlayPositionAdvancesInEngineTimeAndTheClipEnds) {
    source->SetClip(halfSecond);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    Frames(15);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    // 15 + 14 = 29 frames are 0.483 s, one frame short of the end, so the next single frame pins
    // down exactly when the clip stops.
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frames(1); // 30 frames = 0.5 s
    EXPECT_FALSE(source->isPlaying());
    // A clip that runs out goes back to the start; its time does not stay at 0.5.
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioTest, ALoopingClipWrapsAndNeverEnds) {
    source->SetClip(halfSecond);
    source->SetLoop(true);
    source->Play();
    Frames(40); // 0.667 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 40 / 60.0 - 0.5, 1e-3);
    source->SetLoop(false); // ends at the end of the current pass
    // The second pass stands at 0.167 s when looping is switched off. 20 more frames add 0.333 s
    // and reach 0.5 s, the end of that pass; 60 frames in all are two full passes.
    Frames(20);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseKeepsThePositionAndStopRewinds) {
    source->SetClip(halfSecond);
    source->Play();
    Frames(6);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // A whole second passes while paused, twice the clip's length, so a clock that kept running
    // would have ended the clip. UnPause then carries on from 0.1 s.
    Frames(60);
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
    source->UnPause();
    Frames(6);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioTest, MuteAndVolumeDoNotChangeTheTimeline) {
    source->SetClip(halfSecond);
    source->SetVolume(3.f);
    EXPECT_FLOAT_EQ(source->volume(), 1.f); // clamped to 0..1
    source->SetVolume(0.3f);
    source->Play();
    source->SetMute(true);
    Frames(12);
    EXPECT_TRUE(source->mute());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

TEST_F(AudioTest, OneShotsOverlapWithoutTouchingTheMainClip) {
    // The source has no main clip yet: a one-shot brings its own sound and does not count towards
    // isPlaying, which speaks for the main clip alone.
    source->PlayOneShot(halfSecond);
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(halfSecond);
    source->Play();
    source->PlayOneShot(halfSecond, 0.5f);
    // Two sounds overlap here, yet the time is that of the main clip, 6 / 60 = 0.1 s.
    Frames(6);
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
    EXPECT_EQ(source->clip(), halfSecond);
}

TEST_F(AudioTest, DisabledOrMissingClipDoesNotPlay) {
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource: no clip to play on Speaker"));
    source->SetClip(halfSecond);
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "AudioSource: cannot play a disabled audio source (Speaker)"));
    source->SetEnabled(true);
    source->Play();
    source->gameObject()->SetActive(false); // deactivating stops the sound
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DestroyingAPlayingSourceIsSafe) {
    source->SetClip(halfSecond);
    source->SetLoop(true);
    source->Play();
    // The clip loops, so it would not end by itself and is still playing when its owner goes.
    // Speaker is the scene's only root object, hence the count of 0 afterwards.
    Object::Destroy(source->gameObject());
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

TEST_F(AudioTest, ListenerAndSourceComeFromTemplates) {
    GameObject* go = TemplateLoader::InstantiateText(R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioListener"},
        {"type": "AudioSource", "fields": {"clip": "Assets/VantorelleGame/Bundles/Audio/Sound/audio_btn_click.ogg",
                                           "volume": 0.5, "loop": true, "mute": true}}]}]})",
                                                     "Assets/T/music.prefab");
    ASSERT_NE(go, nullptr);
    // The fixture creates no listener, so the first one known must be the one the template
    // brought.
    EXPECT_EQ(AudioListener::First(), go->GetComponent<AudioListener>());
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip(), nullptr);
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->mute());
}

// Every shipped sound decodes in the format its extension names and is short where it should be.
TEST_F(AudioTest, ShippedSoundsDecode) {
    ASSERT_TRUE(AudioDevice::Open()) << "the dummy audio driver should open headless";
    struct Case {
        const char* file;
        float minLen, maxLen;
        // Room for four characters and the closing zero. "OggS" and "RIFF" are the literal first
        // bytes of the file; "mp3" is only a marker that selects the other check below.
        const char magic[5];
    };
    const Case cases[] = {
        {"Music/bgm.mp3", 30, 60, "mp3"},
        {"Sound/audio_treasure_collect.ogg", 0.2f, 2, "OggS"},
        {"Sound/audio_treasure_click.ogg", 0.03f, 0.5f, "OggS"},
        {"Sound/audio_progress_bar.wav", 0.2f, 2, "RIFF"},
        {"Sound/audio_period_success.wav", 0.2f, 2, "RIFF"},
        {"Sound/audio_level_success.wav", 0.5f, 3, "RIFF"},
        {"Sound/audio_level_fail.mp3", 0.5f, 3, "mp3"},
        {"Sound/audio_hint.ogg", 0.2f, 2, "OggS"},
        {"Sound/audio_get_prop.mp3", 0.2f, 2, "mp3"},
        {"Sound/audio_digital_hit_sfx.wav", 0.05f, 1, "RIFF"},
        {"Sound/audio_digital_flight_sfx.wav", 0.1f, 1.5f, "RIFF"},
        {"Sound/audio_coin_collect.wav", 0.1f, 1, "RIFF"},
        {"Sound/audio_click_error.wav", 0.05f, 1, "RIFF"},
        {"Sound/audio_btn_click.ogg", 0.02f, 0.5f, "OggS"},
        {"Sound/audio_box_popup.wav", 0.05f, 1, "RIFF"},
        {"Sound/audio_box_open.wav", 0.3f, 2, "RIFF"},
    };
    for (const auto& c : cases) {
        std::string addr = std::string("Assets/VantorelleGame/Bundles/Audio/") + c.file;
        SCOPED_TRACE(addr);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(AssetDatabase::LoadBytes(addr, bytes));
        EXPECT_LT(bytes.size(), 600u * 1024);
        // Fatal on purpose: the signature comparisons read up to four bytes, and a shorter file
        // would be read past its end.
        ASSERT_GE(bytes.size(), 4u);
        // The mask keeps the top three bits of the second byte, which with 0xFF before it makes
        // the eleven set bits that begin an MPEG frame: 0xFB & 0xE0 is 0xE0 and passes.
        if (std::strcmp(c.magic, "mp3") == 0) // an ID3 tag or straight into an MPEG audio frame
            EXPECT_TRUE(std::memcmp(bytes.data(), "ID3", 3) == 0 ||
                        (bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0));
        else
            EXPECT_EQ(std::memcmp(bytes.data(), c.magic, std::strlen(c.magic)), 0);
        auto clip = AssetDatabase::LoadAudioClip(addr);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), c.minLen);
        EXPECT_LE(clip->length(), c.maxLen);
        EXPECT_EQ(AssetDatabase::LoadAudioClip(addr), clip); // one live clip per address
    }
}

} // namespace
