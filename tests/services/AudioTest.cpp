/*
 * Checks how clips are loaded and measured, and how sources start, change and stop sounds through
 * the audio device. The plain tests build a device directly. The fixture tests run an engine with
 * two generated clips of 0.5 and 10 seconds, either headless, where sounds are only timed as
 * frames pass, or on SDL's dummy driver, where the mixer's own channels can be read back to see
 * what really sounds.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "platform/engine/Assets.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "tests/engine/HeadlessEngine.h"
#include "tests/services/ServicesSupport.h"

namespace {

// Equality covers the three fields, so a test can compare the whole recorded list at once, order
// included. The volumes used, 1 and 0.5, are exact as floats.
struct Request {
    std::string clip;
    bool oneShot;
    float volume;
    bool operator==(const Request&) const = default;
};

// An engine whose audio device plays on mixer channels (SDL's dummy driver) or not at all.
class AudioTest : public ::testing::Test {
protected:
    static EngineOptions Options(const TempFolder& folder, bool headless) {
        // The driver has to be chosen before the engine opens its audio. That holds because this
        // runs while the arguments for the engine's constructor are being made.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineOptions options;
        options.headless = headless;
        options.dataDir = folder.path;
        options.network = NetworkMode::Offline;
        return options;
    }

    explicit AudioTest(bool headless = true) : engine(Options(folder, headless)) {
        WriteWav(folder / "short.wav", 0.5);
        WriteWav(folder / "long.wav", 10);
        shortClip = engine.Audio().Load(folder / "short.wav");
        longClip = engine.Audio().Load(folder / "long.wav");
        // Keeps what was asked of the device rather than what was heard, so it serves headless
        // tests too.
        engine.Audio().SetPlayListener([this](const AudioClip& clip, bool oneShot, float v) {
            requests.push_back({clip.Name(), oneShot, v});
        });
    }

    AudioSource* NewSource(const std::string& name) {
        // Each source gets an object of its own, so destroying one source's owner leaves the
        // others alone.
        return engine.ActiveScene().CreateObject(name)->AddComponent<AudioSource>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(1.0f / 60);
        }
    }

    // Must stay declared before engine: members are built in this order, and the engine's options
    // take the folder's path.
    TempFolder folder;
    Engine engine;
    AudioClipPtr shortClip;
    AudioClipPtr longClip;
    std::vector<Request> requests;
};

class MixingAudioTest : public AudioTest {
protected:
    MixingAudioTest() : AudioTest(false) {}
    // The volume of every sounding channel.
    static std::vector<int> SoundingVolumes() {
        std::vector<int> volumes;
        // Passing -1 here and to Mix_Volume only reads the current value. Volumes run from 0 to
        // 128, and streamed music does not appear, as the mixer keeps it apart from the channels.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (Mix_Playing(channel)) {
                volumes.push_back(Mix_Volume(channel, -1));
            }
        }
        return volumes;
    }
};

}  // namespace

TEST(AudioDevice, HeadlessClipsDecodeToTheirLengthInSeconds) {
    TempFolder folder;
    AudioDevice device(true);
    EXPECT_FALSE(device.Available());
    for (const auto& [seconds, rate] :
         {std::tuple{1.5, 22050}, std::tuple{0.25, 44100}, std::tuple{2.0, 8000}}) {
        // The rate in the name gives each round a file of its own; a shared path could be answered
        // with the clip loaded before.
        const std::string path = folder / ("tone" + std::to_string(rate) + ".wav");
        WriteWav(path, seconds, rate);
        const AudioClipPtr clip = device.Load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->Length(), seconds, 0.01) << rate;
        EXPECT_EQ(clip->Name(), "tone" + std::to_string(rate));
        // A second load of the same path must hand back the same clip object, not an equal copy.
        EXPECT_EQ(device.Load(path), clip);
    }
}

TEST(AudioDevice, AHeadlessDeviceOpensNoMixer) {
    TempFolder folder;
    WriteWav(folder / "line.wav", 1.25);
    AudioDevice device(true);
    const AudioClipPtr clip = device.Load(folder / "line.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 1.25, 0.001);
    // The audio subsystem belongs to the whole process, so this also needs devices of earlier
    // tests to have shut theirs down.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(AudioDevice, EveryClipOfThePackLastsExactlyWhatItsDecodedSamplesLast) {
    // Waits in a match follow clip lengths; the header's total must give the same float the
    // decoded samples give, or seeded matches would not replay as before.
    AudioDevice device(false);
    // Mix_LoadWAV below needs an open mixer, so this test cannot use a headless device.
    ASSERT_TRUE(device.Available());
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Mix_LoadWAV converts to the mixer's output format, so byte counts are divided by that
    // format's frame size. With 16-bit mono at 22050 Hz a frame is 2 bytes, and 44100 bytes last 1
    // second.
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    int checked = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(LUDO_ASSETS_DIR "/sounds")) {
        if (entry.path().extension() != ".ogg") {
            continue;
        }
        const AudioClipPtr clip = device.Load(entry.path().string());
        Mix_Chunk* chunk = Mix_LoadWAV(entry.path().c_str());
        ASSERT_TRUE(clip && chunk) << entry.path();
        // Compared exactly, with no tolerance. The division is done in double and rounded to float
        // once, at the end; rounding earlier could change the last bit.
        EXPECT_EQ(clip->Length(),
                  static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame / frequency))
            << entry.path();
        Mix_FreeChunk(chunk);
        ++checked;
    }
    // Keeps the test from passing when the folder holds few or no clips.
    EXPECT_GT(checked, 100);
}

TEST(AudioDevice, AFileThatIsNoSoundGivesNullptrAndAnErrorLine) {
    TempFolder folder;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(folder / "noise.wav") << "RIFF but not really";
    AudioDevice device(true);
    ErrorLines errors;
    EXPECT_EQ(device.Load(folder / "noise.wav"), nullptr);
    EXPECT_EQ(device.Load(folder / "absent.ogg"), nullptr);
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_NE(errors.lines[0].find("noise.wav"), std::string::npos);
}

TEST(AudioDevice, WithoutAnyDeviceOneErrorLineThenSilentPlayWithKnownLengths) {
    TempFolder folder;
    WriteWav(folder / "line.wav", 1.25);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ErrorLines errors;
    {
        // Built after the driver name is set and destroyed before it is put back. The count of
        // error lines is taken after that, so it covers opening, loading and closing together.
        AudioDevice device(false);
        EXPECT_FALSE(device.Available());
        const AudioClipPtr clip = device.Load(folder / "line.wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->Length(), 1.25, 0.01);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(errors.lines.size(), 1u) << errors.All();
}

TEST_F(AudioTest, EveryPlayRequestReachesTheListenerWithItsVolume) {
    AudioSource* music = NewSource("music");
    AudioSource* effects = NewSource("effects");
    music->clip = longClip;
    music->loop = true;
    music->Play();
    effects->SetVolume(0.5f);
    effects->PlayOneShot(shortClip);
    effects->PlayOneShot(shortClip);
    // Neither this nor the Play without a clip may reach the listener, so the expected list ends
    // at three requests.
    effects->PlayOneShot(nullptr);
    effects->Play();  // no clip: nothing to request
    EXPECT_EQ(requests, (std::vector<Request>{
                            {"long", false, 1.f}, {"short", true, 0.5f}, {"short", true, 0.5f}}));
}

TEST_F(AudioTest, HeadlessPlayLastsTheClipsLengthInUnscaledTimeAndLoopsUntilStopped) {
    AudioSource* voice = NewSource("voice");
    voice->clip = shortClip;
    voice->Play();
    engine.SetTimeScale(0);  // a pause does not hold sounds
    EXPECT_TRUE(voice->IsPlaying());
    // 27 frames are 0.45 s, just short of the 0.5 s clip; the 6 more below make 0.55 s, just past
    // it.
    Frames(27);
    EXPECT_TRUE(voice->IsPlaying());
    Frames(6);
    EXPECT_FALSE(voice->IsPlaying());

    voice->loop = true;
    voice->Play();
    // 120 frames are 2 s, four times the clip's length, so only looping can keep it playing.
    Frames(120);
    EXPECT_TRUE(voice->IsPlaying());
    voice->Stop();
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(MixingAudioTest, OneShotsOverlapWithoutCuttingEachOtherOrTheMusic) {
    ASSERT_TRUE(engine.Audio().Available());
    AudioSource* music = NewSource("music");
    AudioSource* effects = NewSource("effects");
    music->clip = longClip;
    music->loop = true;
    music->Play();
    // More than the 8 channels SDL_mixer starts with, so the device has to provide more instead of
    // dropping or cutting sounds. The clip lasts 10 s, so none of them runs out before the counts
    // are read.
    for (int i = 0; i < 40; ++i) {
        effects->PlayOneShot(longClip);
    }
    EXPECT_EQ(engine.Audio().SoundingCount(), 41);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(effects->IsPlaying());  // one-shots are not the source's own clip

    music->Play();  // restarts, replacing the music rather than adding to it
    EXPECT_EQ(engine.Audio().SoundingCount(), 41);
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(engine.Audio().SoundingCount(), 40);
}

TEST_F(MixingAudioTest, StopNeverSilencesAnotherSourceOnAReusedChannel) {
    AudioSource* first = NewSource("first");
    AudioSource* second = NewSource("second");
    first->clip = longClip;
    first->Play();
    first->Stop();
    second->PlayOneShot(longClip);  // takes the channel the first source had
    // The first source must notice that the channel is no longer its own. Halting by remembered
    // channel number would silence the second source and bring the count to 0.
    first->Stop();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(engine.Audio().SoundingCount(), 1);
}

TEST_F(MixingAudioTest, VolumeAppliesAtOnceToTheClipAndOneShotsOfItsSourceOnly) {
    AudioSource* effects = NewSource("effects");
    AudioSource* music = NewSource("music");
    music->clip = longClip;
    music->Play();
    effects->clip = longClip;
    effects->Play();
    effects->PlayOneShot(longClip);
    effects->SetVolume(0.25f);
    std::vector<int> volumes = SoundingVolumes();
    // Sorted because the order of channels does not matter here. A quarter of 128 is 32, for the
    // clip and the one-shot of the effects source, while the music stays at full volume.
    std::sort(volumes.begin(), volumes.end());
    EXPECT_EQ(volumes, (std::vector<int>{32, 32, MIX_MAX_VOLUME}));

    effects->SetVolume(3);  // clamped
    EXPECT_FLOAT_EQ(effects->Volume(), 1);
}

TEST_F(MixingAudioTest, DestroyingASourceStopsEverythingItStarted) {
    AudioSource* effects = NewSource("effects");
    effects->clip = longClip;
    // A looping clip does not end by itself, so a count of 0 can only come from the destruction.
    effects->loop = true;
    effects->Play();
    effects->PlayOneShot(longClip);
    engine.ActiveScene().Destroy(effects->Owner());
    // The count is read a frame later: the sounds have to be gone by then, not at the Destroy call
    // itself.
    Frames(1);
    EXPECT_EQ(engine.Audio().SoundingCount(), 0);
}

TEST_F(MixingAudioTest, TheMixerRunsAtThePacksOwnRateAndChannels) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec gives 0 when no mixer is open, and the values below would then mean nothing.
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(channels, 1);
}

TEST_F(MixingAudioTest, ShortClipsAreDecodedAheadAndALongLoopStreamsAsMusic) {
    Assets& assets = engine.GetAssets();
    const AudioClipPtr roll = assets.LoadClip("sounds/general/Roll.ogg");
    const AudioClipPtr music = assets.LoadClip("sounds/general/GameMusic.ogg");
    ASSERT_TRUE(roll && music);
    ASSERT_GE(music->Length(), 15);
    // Decoding ahead runs apart from play, so without this wait the one-shot might come before its
    // samples are ready and the count below would vary.
    engine.Audio().FinishDecodingAhead();
    AudioSource* effects = NewSource("effects");
    AudioSource* background = NewSource("music");
    effects->PlayOneShot(roll);
    EXPECT_EQ(engine.Audio().PlayedFromDecodedAhead(), 1);

    background->clip = music;
    background->loop = true;
    background->SetVolume(0.5f);
    background->Play();
    // The position is negative when no music streams, as the check after background stops shows.
    EXPECT_GE(engine.Audio().MusicPosition(), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_TRUE(background->IsPlaying());
    EXPECT_EQ(engine.Audio().SoundingCount(), 2);
    // The music was not decoded for it: it streams.
    EXPECT_EQ(engine.Audio().PlayedFromDecodedAhead(), 1);

    // While it streams, another long loop plays from decoded samples instead.
    AudioSource* second = NewSource("second");
    // SDL_mixer has a single music stream and background holds it, so the same clip has to go to a
    // channel this time.
    second->clip = music;
    second->loop = true;
    second->Play();
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(engine.Audio().SoundingCount(), 3);

    background->Stop();
    // Stopping the owner of the stream ends it, while the second source plays on from its channel.
    EXPECT_LT(engine.Audio().MusicPosition(), 0);
    EXPECT_FALSE(background->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
}
