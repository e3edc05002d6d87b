#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/MatchKeeper.h"
#include "match/MatchSaveFile.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "scenes/SceneRegistry.h"
#include "scenes/board/BoardSceneMatchEnd.h"
#include "tests/app/LudoProcess.h"
#include "tests/engine/HeadlessEngine.h"

// A board scene in the headless engine that either starts a match from a seat list or
// resumes the save it is given, as `ludo --resume` does in a new run. Human seats are played
// by a fixed rule: the frame after their rest was saved (or, for the rest a resume starts in,
// the frame after the restore) they tap their die, or the first pawn that shows a marker.
struct ResumeBoard {
    ResumeBoard(const std::string& seats, std::uint64_t seed, const std::string& save = "")
        : host(seed), resumed(!save.empty()) {
        // A whole match logs tens of thousands of lines; the console would take most of the time.
        Log::SetConsole(false);
        if (resumed) {
            std::ofstream(host.folder + "/" + MatchSaveFile::fileName, std::ios::binary) << save;
        }
        std::string error;
        EXPECT_TRUE(RegisterScenes(host.engine, {resumed ? "" : seats, "", resumed}, &error))
            << error;
        host.engine.LoadScene("BoardScene");
    }

    ~ResumeBoard() { Log::SetConsole(true); }
    ResumeBoard(const ResumeBoard&) = delete;
    ResumeBoard& operator=(const ResumeBoard&) = delete;

    GameManger& Manager() const { return *GameManger::instance.Get(); }
    MatchKeeper& Keeper() const { return *host.engine.FindComponent<MatchKeeper>(); }
    Player* Seat(const std::string& colour) const {
        return host.engine.FindByName("Seat-" + colour, true)->GetComponent<Player>();
    }
    bool Over() const { return Manager().gameOver; }
    std::string Report() const { return BoardSceneMatchEnd::ReportText(Manager()); }
    // The save as it stands on disk once every write asked for is done.
    std::string SaveText() const {
        Manager().SavedMatch().Flush();
        return ReadWhole(Manager().SavedMatch().Path());
    }

    // One frame, after the human rule has had its say.
    void Frame() {
        PlayHuman();
        host.Frames(1);
        if (resumed && !restored && !Manager().players.empty()) {
            restored = true;
            actNow = true;
        }
    }
    // Frames until the match is over or the frame count is reached; whether it is over.
    bool PlayUntil(long frames) {
        while (!Over() && frame < frames) {
            Frame();
            ++frame;
        }
        return Over();
    }

    HeadlessEngine host;
    bool resumed;
    bool restored = false;
    long frame = 0;

private:
    void PlayHuman() {
        if (!GameManger::instance || Manager().players.empty()) {
            return;
        }
        const int saves = Keeper().SavesAsked();
        const bool due = actNow || saves != savesSeen;
        savesSeen = saves;
        actNow = false;
        Player* seat = Manager().current_player.Get();
        if (!due || !seat || seat->isAi || Manager().gameOver) {
            return;
        }
        Input& input = host.engine.GetInput();
        if (seat->state == State::Idle && Manager().allowRoll) {
            input.TapObject(*seat->GetDice()->Owner());
            return;
        }
        if (seat->state != State::Selection) {
            return;
        }
        for (Pawn* pawn : seat->pawns) {
            const bool marked = pawn->highlight->ActiveSelf() || pawn->uniqueHiglight->ActiveSelf();
            if (marked && pawn->HasLegalMove()) {
                input.TapObject(*pawn->Owner());
                return;
            }
        }
    }

    int savesSeen = 0;
    bool actNow = false;
};
