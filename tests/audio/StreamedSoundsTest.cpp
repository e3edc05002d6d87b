/*
 * Checks that an audio manager set up before its recordings exist catches up once they are
 * delivered. One engine serves only as the source of real sound files, while a second one starts
 * on a folder that lacks them. The order matters: the arrival is announced, the manager is filled,
 * the files are copied, and only then is the arrival signalled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "pack/SoundCatalogueFile.h"
#include "platform/engine/Assets.h"
#include "platform/engine/PackArrival.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// The sounds of a browser's first visit arrive after the manager filled its catalogue and
// asked for the menu music: once they are in, it has every recording and the music plays.
TEST(StreamedSounds, TheManagerFillsItsSoundsAndStartsTheMusicAskedForOnceTheyArrive) {
    HeadlessEngine shipped;
    const std::string pack = HeadlessEngine::TempFolder();
    EngineOptions options = shipped.Options(1);
    options.assetsDir = pack;
    Engine engine(options);
    std::vector<std::string> played;
    // Listening starts before the manager exists, so no early play can go unnoticed.
    engine.Audio().SetPlayListener(
        [&played](const AudioClip& clip, bool, float) { played.push_back(clip.Name()); });

    const std::string music = "sounds/general/BackGround.ogg";
    const std::string roll = "sounds/general/Roll.ogg";
    SoundCatalogueData catalogue{
        {{SharedSoundSet, {{"BackGround", {music}, true, {}}, {"Roll", {roll}, false, {}}}}}};
    PackArrival::Expect(0.5f);
    auto* manager = engine.ActiveScene().CreateObject("AudioManager")->AddComponent<AudioManager>();
    manager->FillFromCatalogue(catalogue);
    for (int frame = 0; frame < 5; ++frame) {
        engine.Step(1.0f / 60);
    }
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(manager->MusicSource()->clip, nullptr);

    // The files must be in place before Arrive(), since the very next frame is expected to have
    // the music.
    std::filesystem::create_directories(pack + "/sounds/general");
    for (const std::string& file : {music, roll}) {
        std::filesystem::copy_file(shipped.engine.GetAssets().PathOf(file), pack + "/" + file);
    }
    PackArrival::Arrive();
    engine.Step(1.0f / 60);
    ASSERT_NE(manager->MusicSource()->clip, nullptr);
    // Exactly one play means the music asked for earlier started once; the roll below then makes
    // it two.
    EXPECT_EQ(played.size(), 1u);
    manager->PlayClip(SharedSoundSet, "Roll", true);
    EXPECT_EQ(played.size(), 2u);
    std::filesystem::remove_all(pack);
}

}  // namespace
