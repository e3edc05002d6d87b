#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "tests/services/ServicesSupport.h"

namespace {

// An engine whose sound output opens on a thread of its own when asked (as windowed play
// does), with sounds timed by a clock the test moves.
class AudioOpeningTest : public ::testing::Test {
protected:
    static EngineOptions Options(const TempFolder& folder, const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        EngineOptions options;
        options.headless = false;
        options.openSoundLater = true;
        options.dataDir = folder.path;
        options.network = NetworkMode::Offline;
        return options;
    }

    explicit AudioOpeningTest(const char* driver = "dummy") : engine(Options(folder, driver)) {
        WriteWav(folder / "short.wav", 0.5);
        WriteWav(folder / "long.wav", 10);
        shortClip = engine.Audio().Load(folder / "short.wav");
        longClip = engine.Audio().Load(folder / "long.wav");
        engine.Audio().SetClock([this] { return now; });
    }
    ~AudioOpeningTest() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    AudioSource* NewSource(const std::string& name, const AudioClipPtr& clip, bool loop) {
        auto* source = engine.ActiveScene().CreateObject(name)->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }
    // Open the output and wait for it, then run the frame that takes it over.
    void Open() {
        engine.OpenSound();
        engine.Audio().FinishOpening();
        engine.Step(1.f / 60);
    }
    // The chunk sounding on each channel, by the channel's volume.
    static std::map<int, Mix_Chunk*> ChunksByVolume() {
        std::map<int, Mix_Chunk*> chunks;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (Mix_Playing(channel)) {
                chunks[Mix_Volume(channel, -1)] = Mix_GetChunk(channel);
            }
        }
        return chunks;
    }

    TempFolder folder;
    ErrorLines errors;
    double now = 100;
    Engine engine;
    AudioClipPtr shortClip;
    AudioClipPtr longClip;
};

class FailedOpeningTest : public AudioOpeningTest {
protected:
    FailedOpeningTest() : AudioOpeningTest("no-such-driver") {}
};

}  // namespace

TEST_F(AudioOpeningTest, SoundsAskedForBeforeTheOutputOpensStartFromWhereTheyWouldBe) {
    Assets& assets = engine.GetAssets();
    const AudioClipPtr musicClip = assets.LoadClip("sounds/general/GameMusic.ogg");
    ASSERT_TRUE(musicClip);
    AudioSource* music = NewSource("music", musicClip, true);
    AudioSource* loop = NewSource("loop", longClip, true);
    AudioSource* once = NewSource("once", longClip, false);
    AudioSource* brief = NewSource("brief", shortClip, false);
    AudioSource* stopped = NewSource("stopped", longClip, true);
    music->Play();
    loop->SetVolume(0.25f);
    loop->Play();
    brief->Play();
    stopped->Play();
    now += 1;
    once->SetVolume(0.5f);
    once->Play();
    stopped->Stop();
    now += 2.25;
    loop->SetVolume(0.75f);  // applies to what waits too
    EXPECT_FALSE(engine.Audio().Available());
    // Until then they are timed: the half-second one is over, the rest still sound.
    EXPECT_TRUE(music->IsPlaying() && loop->IsPlaying() && once->IsPlaying());
    EXPECT_FALSE(brief->IsPlaying());
    EXPECT_FALSE(stopped->IsPlaying());
    EXPECT_EQ(engine.Audio().SoundingCount(), 3);

    Open();
    ASSERT_TRUE(engine.Audio().Available());
    EXPECT_TRUE(music->IsPlaying() && loop->IsPlaying() && once->IsPlaying());
    EXPECT_FALSE(brief->IsPlaying());
    EXPECT_EQ(engine.Audio().SoundingCount(), 3);
    // The music streams from 3.25 s in (and has gone on a little since).
    EXPECT_GE(engine.Audio().MusicPosition(), 3.24);
    EXPECT_LT(engine.Audio().MusicPosition(), 4.25);

    Mix_Chunk* whole = Mix_LoadWAV((folder / "long.wav").c_str());
    ASSERT_NE(whole, nullptr);
    const std::map<int, Mix_Chunk*> chunks = ChunksByVolume();
    ASSERT_EQ(chunks.size(), 2u);
    // The loop 3.25 s in, turned so that each later pass is the whole clip.
    const Mix_Chunk* turned = chunks.at(96);
    const Uint32 loopFrom = static_cast<Uint32>(3.25 * 22050) * 2;
    ASSERT_EQ(turned->alen, whole->alen);
    EXPECT_EQ(std::memcmp(turned->abuf, whole->abuf + loopFrom, whole->alen - loopFrom), 0);
    EXPECT_EQ(std::memcmp(turned->abuf + (whole->alen - loopFrom), whole->abuf, loopFrom), 0);
    // The one-shot asked for a second later is 2.25 s in, with the rest of the clip to play.
    const Mix_Chunk* rest = chunks.at(64);
    const Uint32 onceFrom = static_cast<Uint32>(2.25 * 22050) * 2;
    ASSERT_EQ(rest->alen, whole->alen - onceFrom);
    EXPECT_EQ(std::memcmp(rest->abuf, whole->abuf + onceFrom, rest->alen), 0);
    Mix_FreeChunk(whole);

    // They stop and change as any sound does.
    loop->SetVolume(0.125f);
    EXPECT_EQ(ChunksByVolume().count(16), 1u);
    loop->Stop();
    music->Stop();
    EXPECT_FALSE(loop->IsPlaying() || music->IsPlaying());
    EXPECT_EQ(engine.Audio().SoundingCount(), 1);
    EXPECT_TRUE(errors.lines.empty()) << errors.All();
}

TEST_F(AudioOpeningTest, SoundsAfterTheOpeningPlayAsUsualAndClipsAreDecodedAhead) {
    const AudioClipPtr roll = engine.GetAssets().LoadClip("sounds/general/Roll.ogg");
    ASSERT_TRUE(roll);
    Open();
    engine.Audio().FinishDecodingAhead();
    AudioSource* effects = NewSource("effects", nullptr, false);
    effects->PlayOneShot(roll);
    EXPECT_EQ(engine.Audio().PlayedFromDecodedAhead(), 1);
    EXPECT_EQ(engine.Audio().SoundingCount(), 1);
    // Nothing else waits to be taken over.
    engine.Audio().FinishOpening();
    EXPECT_EQ(engine.Audio().SoundingCount(), 1);
}

TEST_F(AudioOpeningTest, AHeldOutputTimesNewSoundsAndStartsWhatIsStillDueOnRelease) {
    Open();
    AudioSource* before = NewSource("before", longClip, true);
    AudioSource* brief = NewSource("brief", shortClip, false);
    AudioSource* once = NewSource("once", longClip, false);
    AudioSource* stopped = NewSource("stopped", longClip, true);
    before->Play();
    double gameTime = 0;
    engine.Audio().HoldOutput([&gameTime] { return gameTime; });
    brief->Play();
    stopped->Play();
    gameTime = 1;
    once->SetVolume(0.5f);
    once->Play();
    stopped->Stop();
    gameTime = 3;
    // Held: only what sounded before is on a channel; the rest is timed by the clock given.
    EXPECT_EQ(ChunksByVolume().size(), 1u);
    EXPECT_FALSE(brief->IsPlaying() || stopped->IsPlaying());
    EXPECT_TRUE(before->IsPlaying() && once->IsPlaying());

    engine.Audio().ReleaseOutput();
    EXPECT_EQ(engine.Audio().SoundingCount(), 2);
    EXPECT_TRUE(before->IsPlaying() && once->IsPlaying());
    // The one-shot asked for 2 s before the release plays the rest of its clip.
    const Uint32 bytes = static_cast<Uint32>(10 * 22050) * 2;
    const Uint32 from = static_cast<Uint32>(2.0 * 22050) * 2;
    ASSERT_EQ(ChunksByVolume().count(64), 1u);
    EXPECT_EQ(ChunksByVolume().at(64)->alen, bytes - from);
    // Sounds start at once again.
    brief->Play();
    EXPECT_EQ(engine.Audio().SoundingCount(), 3);
    EXPECT_TRUE(errors.lines.empty()) << errors.All();
}

TEST_F(FailedOpeningTest, WithoutADeviceWhatWasAskedForGoesOnAsSilentTimedSound) {
    AudioSource* loop = NewSource("loop", longClip, true);
    AudioSource* once = NewSource("once", shortClip, false);
    loop->Play();
    once->Play();
    Open();
    EXPECT_FALSE(engine.Audio().Available());
    ASSERT_EQ(errors.lines.size(), 1u) << errors.All();
    EXPECT_NE(errors.lines[0].find("No audio device"), std::string::npos);
    EXPECT_TRUE(loop->IsPlaying() && once->IsPlaying());
    now += 0.5;
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FALSE(once->IsPlaying());
    // Asked for now, a sound is silent and timed as without any device.
    once->Play();
    EXPECT_TRUE(once->IsPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
}
