/*
 * Drives an AudioManager inside a headless engine and checks what reaches the audio device. A play
 * listener on the device records each clip with its channel in played, and the tests compare that
 * list, the manager's waitTime and its two sources after calls to PlayClip and StopClip. The
 * fixture runs one frame so that the manager starts, then moves what played into startup, so each
 * test begins with an empty list. Most tests use a small catalogue of fake clips; the last one
 * loads the real sound file.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SceneMusicStarter.h"
#include "pack/SoundCatalogueFile.h"
#include "platform/engine/Assets.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "tests/audio/FakeClip.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// A sound may hold several recordings, one of which is picked per play, or none, in which case a
// request for it plays nothing. In the shared set, a looping sound goes to the music channel
// instead of the effects channel.
Sound MakeSound(const std::string& key, std::vector<AudioClipPtr> clips, bool loop = false) {
    Sound s;
    s.sound_name = key;
    s.clip = std::move(clips);
    s.isLoop = loop;
    return s;
}

// What reached the audio device: clip name and whether it was a one-shot (effects channel).
struct Played {
    std::string clip;
    bool oneShot;
    bool operator==(const Played&) const = default;
};

// A manager with a small catalogue: a character "tovrine", the shared set and music.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        // The listener goes in before the manager is made, so the music that the manager starts by
        // itself is recorded too.
        host.engine.Audio().SetPlayListener([this](const AudioClip& c, bool oneShot, float) {
            played.push_back({c.Name(), oneShot});
        });
        manager = NewManager();
        host.Frames(1);
        // Leaves played empty, so that tests see only the sounds they cause.
        startup = std::exchange(played, {});
    }

    // The catalogue is filled in after AddComponent, yet the menu tune still plays, because the
    // manager starts its music only in the next frame. A caller must therefore run a frame before
    // it expects the manager to have started.
    AudioManager* NewManager() {
        Object* o = host.engine.ActiveScene().CreateObject("AudioManager");
        auto* m = o->AddComponent<AudioManager>();
        // The voice set has "Kill" and the shared set "kill", so a lookup that ignored case or
        // mixed up the sets would show in the key tests.
        CharacterSounds voice{
            "tovrine",
            {MakeSound("Kill", {FakeClip::Make("Kill_1", 1.5f)}),
             MakeSound("Safe", {FakeClip::Make("Safe_1", 0.75f)}), MakeSound("Empty", {})}};
        CharacterSounds shared{"general",
                               {MakeSound("kill", {FakeClip::Make("kill_fx", 0.3f)}),
                                MakeSound("BackGround", {FakeClip::Make("menu_tune", 60)}, true),
                                MakeSound("GameMusic", {FakeClip::Make("match_tune", 60)}, true)}};
        m->all_characters_sounds = {voice, shared};
        return m;
    }

    HeadlessEngine host;
    AudioManager* manager = nullptr;
    std::vector<Played> played;
    // What played when the manager started.
    std::vector<Played> startup;
};

TEST_F(AudioManagerTest, StartsTheMenuMusicOnTheMusicChannelOnce) {
    EXPECT_EQ(startup, (std::vector<Played>{{"menu_tune", false}}));
    ASSERT_NE(manager->MusicSource(), nullptr);
    EXPECT_TRUE(manager->MusicSource()->loop);
    EXPECT_EQ(manager->MusicSource()->clip->Name(), "menu_tune");
    EXPECT_TRUE(AudioManager::instance.Is(manager));
}

TEST_F(AudioManagerTest, FindsSetsAndSoundsByExactKey) {
    struct Case {
        std::string set, key;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"tovrine", "Kill", true},  {"tovrine", "kill", false}, {"general", "kill", true},
        {"general", "Kill", false}, {"General", "kill", false}, {"Tovrine", "Kill", false},
        {"", "Kill", false},        {"tovrine", "", false},     {"tovrine", "Empty", false},
        {"nobody", "Turn", false},
    };
    // The flag is true throughout, so a silent case can only come from the lookup or from a sound
    // without recordings, as with "Empty".
    for (const Case& c : cases) {
        played.clear();
        manager->PlayClip(c.set, c.key, true);
        EXPECT_EQ(played.size(), c.plays ? 1u : 0u) << c.set << "/" << c.key;
    }
}

// The hook gets the request as it was made, including a muted one and one for an unknown set, so
// it cannot serve as proof that a sound was heard.
TEST_F(AudioManagerTest, EveryRequestReachesTheHookEvenWhenNothingPlays) {
    std::vector<SoundRequest> seen;
    manager->onRequest = [&](const SoundRequest& r) { seen.push_back(r); };
    manager->PlayClip("tovrine", "Kill", false);
    manager->PlayClip("nobody", "x", true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].set, "tovrine");
    EXPECT_EQ(seen[0].key, "Kill");
    EXPECT_FALSE(seen[0].flag);
    EXPECT_EQ(seen[1].set, "nobody");
    EXPECT_TRUE(seen[1].flag);
}

TEST_F(AudioManagerTest, VoiceLinesSetWaitTimeAndSharedSoundsDoNot) {
    manager->PlayClip("tovrine", "Kill", true);
    EXPECT_FLOAT_EQ(manager->waitTime, 1.5f);
    // kill_fx lasts 0.3 s and does play, but waitTime stays at the 1.5 s of the voice line before
    // it.
    manager->PlayClip("general", "kill", true);
    EXPECT_FLOAT_EQ(manager->waitTime, 1.5f);
    manager->PlayClip("tovrine", "Safe", true);
    EXPECT_FLOAT_EQ(manager->waitTime, 0.75f);
    EXPECT_EQ(manager->CurrentClip()->Name(), "Safe_1");
    EXPECT_EQ(played, (std::vector<Played>{{"Kill_1", true}, {"kill_fx", true}, {"Safe_1", true}}));
}

TEST_F(AudioManagerTest, AMutedVoiceLinePlaysNothingAndKeepsWaitTime) {
    // A value that matches no clip length shows that the muted call leaves waitTime alone instead
    // of resetting it.
    manager->waitTime = 0.4f;
    manager->PlayClip("tovrine", "Kill", false);
    EXPECT_TRUE(played.empty());
    EXPECT_FLOAT_EQ(manager->waitTime, 0.4f);
    EXPECT_EQ(manager->CurrentClip(), nullptr);
}

// The flag mutes voice lines but not looping shared sounds: with false, match_tune still takes
// over the music channel. Its 60 s do not go into waitTime, which stays 0.
TEST_F(AudioManagerTest, LoopingSharedSoundReplacesTheMusicEvenWhenMuted) {
    manager->PlayClip("general", "GameMusic", false);
    EXPECT_EQ(played, (std::vector<Played>{{"match_tune", false}}));
    EXPECT_EQ(manager->MusicSource()->clip->Name(), "match_tune");
    EXPECT_FLOAT_EQ(manager->waitTime, 0);
}

// Each of the three clips is expected 1000 times in 3000 plays, give or take 200. The standard
// deviation is about 26, so chance alone will hardly fail this. Asking for three distinct names
// catches a pick that never reaches the last recording.
TEST_F(AudioManagerTest, PicksUniformlyAmongAllRecordingsIncludingTheLast) {
    manager->all_characters_sounds[0].all_sounds.push_back(
        MakeSound("Turn", {FakeClip::Make("A"), FakeClip::Make("B"), FakeClip::Make("C")}));
    std::map<std::string, int> counts;
    const int plays = 3000;
    for (int i = 0; i < plays; ++i) {
        manager->PlayClip("tovrine", "Turn", true);
        ++counts[manager->CurrentClip()->Name()];
    }
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [name, n] : counts) {
        EXPECT_NEAR(n, plays / 3, plays / 15) << name;
    }
}

TEST_F(AudioManagerTest, ASingleRecordingAlwaysPlays) {
    for (int i = 0; i < 20; ++i) {
        manager->PlayClip("tovrine", "Kill", true);
        EXPECT_EQ(manager->CurrentClip()->Name(), "Kill_1");
    }
}

// The two values differ, so swapped channels would fail.
TEST_F(AudioManagerTest, VolumesApplyToTheirOwnChannel) {
    manager->ChangeVolume(0.25f);
    manager->ChangeMusic(0.75f);
    EXPECT_FLOAT_EQ(manager->EffectsSource()->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->MusicSource()->Volume(), 0.75f);
}

// The set name decides whether anything stops; the key does not. "nobody" leaves the music
// running, while "general" with an unknown key stops it.
TEST_F(AudioManagerTest, StopClipStopsTheMusicOnlyForAKnownSet) {
    manager->PlayClip("general", "GameMusic", true);
    manager->StopClip("nobody", "GameMusic");
    EXPECT_NE(manager->MusicSource()->clip, nullptr);
    EXPECT_TRUE(manager->MusicSource()->IsPlaying());
    manager->StopClip("general", "not-a-key");
    EXPECT_FALSE(manager->MusicSource()->IsPlaying());
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfWithoutChannelsOrMusic) {
    AudioManager* second = NewManager();
    // The handle is taken before the frame because the second manager's object is gone after it,
    // and the raw pointer must not be used from then on.
    Handle<Object> secondObject = second->Owner()->GetHandle();
    host.Frames(1);
    EXPECT_TRUE(AudioManager::instance.Is(manager));
    EXPECT_FALSE(secondObject);
    EXPECT_TRUE(played.empty());
}

TEST_F(AudioManagerTest, SceneMusicStarterSwitchesTheTuneWhateverItsStopKey) {
    manager->PlayClip("general", "BackGround", true);
    // Drops the menu tune's entry, so the list holds only what the starter caused.
    played.clear();
    host.engine.ActiveScene().CreateObject("Music")->AddComponent<SceneMusicStarter>("GameMusic",
                                                                                     "NoSuchTune");
    host.Frames(1);
    EXPECT_EQ(played, (std::vector<Played>{{"match_tune", false}}));
    EXPECT_EQ(manager->MusicSource()->clip->Name(), "match_tune");
}

// Sets, sounds and recordings are compared by index, so FillFromCatalogue must keep the order of
// the file.
TEST_F(AudioManagerTest, TheShippedCatalogueFillsEverySetWithItsRecordings) {
    std::string error;
    auto data = LoadSoundCatalogue(host.engine.GetAssets().PathOf("data/sounds.json"), error);
    ASSERT_TRUE(data) << error;
    manager->FillFromCatalogue(*data);
    ASSERT_EQ(manager->all_characters_sounds.size(), data->sets.size());
    for (std::size_t i = 0; i < data->sets.size(); ++i) {
        const CharacterSounds& set = manager->all_characters_sounds[i];
        EXPECT_EQ(set.charcater_name, data->sets[i].key);
        for (std::size_t k = 0; k < set.all_sounds.size(); ++k) {
            EXPECT_EQ(set.all_sounds[k].clip.size(), data->sets[i].sounds[k].recordings.size())
                << set.charcater_name << "/" << set.all_sounds[k].sound_name;
            for (const AudioClipPtr& clip : set.all_sounds[k].clip) {
                EXPECT_GT(clip->Length(), 0.1f) << clip->Name();
            }
        }
    }
}

}  // namespace
