#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/PlayerInfo.h"
#include "match/PlayersColors.h"
#include "match/rules/Board.h"
#include "match/rules/Match.h"
#include "match/rules/MatchEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"

class ImageWidget;
class MatchSaveFile;
struct MatchSave;
class Object;
class Pawn;
class Player;
class RawImageWidget;
class Routine;
class SceneLoad;
class Texture;
class TextLabel;
class UIPlayer;

// The match manager: one live object for the whole run, kept across scene loads. Holds the
// seats in turn order, the finishing order, the die in force and the menu choices carried
// between scenes; hands the turn on and ranks the seats that finish. Whatever it holds of a
// scene it holds by Handle, so nothing it keeps points into a scene that has gone. Its methods
// are written by concern: turns (GameManger.cpp), the seat setup (GameMangerSetup.cpp), the
// end of a match (GameMangerResults.cpp), display names (GameMangerNames.cpp), the start-up
// services (GameMangerStartUp.cpp), the scene flow (GameMangerFlow.cpp) and the board carousel
// (GameMangerBoards.cpp).
class GameManger : public Behaviour {
public:
    // The live match manager.
    static inline Handle<GameManger> instance;

    // When true the die's result is chosen by holding a number key 1 to 6.
    bool isDebuging = false;

    // Settings key of the local count of sponsor views.
    std::string adWatchCount = "WatchCount";
    // That count, loaded from the settings store.
    int currentWatchCount = 0;
    // Settings key of the marker for views already reported.
    std::string dataUploaded = "DataUpload";
    // Picture widget of the sponsor splash screen (empty once the splash scene is gone).
    Handle<RawImageWidget> splash;

    // The selectable boards of the menu; one is shown at a time.
    std::vector<Handle<Object>> allBoardsObj;
    // The full picture of each board of allBoardsObj, same order: what the match is played on.
    std::vector<SpritePtr> allBoards;
    // Widget showing the chosen board (its thumbnail).
    Handle<ImageWidget> boardUI;
    // The chosen board picture, carried into the match.
    SpritePtr board_sprite;
    // Index of the chosen board in allBoardsObj.
    int board_index = 0;

    // Portrait of every playable character; a portrait's name is the character key.
    std::vector<SpritePtr> allCharacters;
    // Display-name picture of every character, same order as allCharacters.
    std::vector<SpritePtr> allCharactersNames;
    // Characters not yet given to a menu seat.
    std::vector<SpritePtr> availableCharacters;
    // Their name pictures, same order.
    std::vector<SpritePtr> avaialbleCharactersNames;
    // Kept with the manager; not read.
    int characterIndex = 0;
    // The menu seat being edited.
    int playerIndex = 0;
    // Position in the menu's character carousel.
    int global_index = 0;
    // Empty portrait for a seat out of play and an empty menu seat.
    SpritePtr blank;
    // The seat whose turn it is.
    Handle<Player> current_player;
    // One entry per menu seat, in menu order.
    std::vector<PlayerInfo> playersInfo;
    // The menu's seat widgets.
    std::vector<Handle<UIPlayer>> uIPlayers;
    // Rank badge per finishing place: entry k for the seat that finishes (k+1)-th.
    std::vector<SpritePtr> ranksIcons;
    // Seats still racing, in turn order.
    std::vector<Handle<Player>> players;

    // Seats that have finished, in finishing order.
    std::vector<Handle<Player>> ranks;
    // Turn counter: the seat to move is players[index mod seats racing].
    int index = 0;

    // A die may start a roll only while true.
    bool allowRoll = true;
    // The die value in force for the current move (1 while a pawn leaves the base).
    int diceSideThrown = 0;
    // Face pictures: entry k shows face k+1.
    std::array<SpritePtr, 6> diceSides;

    // While true, taps on dice and pawns are ignored; set when the match ends.
    bool gameOver = false;
    // End-of-match panel.
    Handle<Object> gameOverMenu;
    // What follows a full-screen advert: restart (true) or the main menu (false).
    bool isRestart = false;

    // Effects volume chosen in the menus.
    float volume = 1;
    // Music volume chosen in the menus.
    float music = 1;
    // Human seats still racing.
    int numberOfPlayers = 4;
    // Computer seats still racing.
    int numberOfAI = 0;
    // Objects tagged "bigbutton", each pulsing without end.
    std::vector<Handle<Object>> bigButtons;

    // Played where a pawn finishes.
    ParticleEffect winEffect;
    // Played where a pawn is captured.
    ParticleEffect killEffect;
    // Hop effects by seat colour.
    ParticleEffect RedMoveEffect;
    ParticleEffect GreenMoveEffect;
    ParticleEffect YellowMoveEffect;
    ParticleEffect BlueMoveEffect;
    // Kept with the manager; not read.
    Vec3 effectPoint;

    // Match clock at which the current match started.
    double matchStartTime = 0;
    // Match clock at which it ended (valid once gameOver is set).
    double matchEndTime = 0;
    // Captured pawns still walking back to their base; the die waits for all of them.
    int returnsInProgress = 0;
    // Called once when a match ends, after the results panel is filled.
    std::function<void()> onMatchOver;

    // The match in play as the rules hold it, and the board it is played on. The seats, pawns
    // and squares of the scene show it: they hand every roll and choice to it and play back
    // what happened, with the match's timings, sounds and log lines.
    rules::Board matchBoard;
    rules::Match match;
    // The house rules the next match is played by (a resumed match keeps its own).
    rules::HouseRules houseRules;
    // Computer seats roll and pawns walk in half the time.
    bool fastPlay = false;
    // A capture and a six buzz the phone.
    bool vibration = false;
    // Read the settings page's choices for a match started from the menu: house rules,
    // speed of play, vibration.
    void ReadPlayerSettings();
    // Seconds from a computer seat's hand-over to its roll, at the speed of play.
    float AiDelay() const { return fastPlay ? AiRollDelay / 2 : AiRollDelay; }
    // The board's seats in seating order: seat s of the rules is seating[s].
    std::vector<Handle<Player>> seating;
    // What the last roll or choice did that the scene has still to play back: the landing of
    // the move under way.
    std::deque<rules::MatchEvent> playback;
    // Told of every roll and choice the rules took, with what it did.
    std::function<void(const rules::MatchEvents&)> onRules;

    // The scene the main menu lives in.
    static constexpr const char* mainMenuScene = "MainMenu";
    // The scene a match is played in.
    static constexpr const char* boardScene = "BoardScene";
    // Tag of the controls that pulse without end.
    static constexpr const char* bigButtonTag = "bigbutton";

    // The single-instance rule; the survivor is kept across scene loads. A copy that a later
    // scene brings tells the survivor, which pulses that scene's "bigbutton" objects.
    void Awake() override;
    // Keeps the match clock in step with the frames.
    void Update() override;
    // Finishes the saved match's pending write.
    void OnDestroy() override;
    // Once at first start: the advert-count settings, then the pulse of every "bigbutton".
    void Start() override;
    // Create the two advert-count entries on the first launch and load the count.
    void PrepareWatchCount();
    // Give every collected "bigbutton" object its endless pulse.
    void AnimateUI();
    // Whether the network is reachable at all; logs an error line when it is not.
    bool CheckForConnection();
    // Close the app.
    void ExitGame();
    // Open a web address in the browser; an empty address does nothing.
    void GoToWebPage(const std::string& url);

    // Start a match from the main menu: keeps the board picture and the seat widgets' choices,
    // then loads the board scene in the background and sets the match up on it. A start while
    // the board is already loading is ignored.
    void StartGame();
    // Play the match again with the same choices: stops the match and reloads the board scene.
    void RestartGame();
    // Leave the match for the main menu, at normal speed, with four human seats counted.
    void LoadMainScene();
    // Go on with the saved match: stop the match in play, if any, and load the board scene in
    // the background, which puts the saved match back on it (the menu's "Continue").
    void ContinueGame();
    // Set by ContinueGame for the board scene it loads; that scene clears it.
    bool resumeRequested = false;

    // An online room's match: every roll and choice comes from the room and the board plays
    // it back; the computer plays no seat here, and a tap on this device's own seat is handed
    // to the room instead of the rules.
    struct OnlinePlay {
        // This device's seat in the rules' numbers.
        int seat = -1;
        std::function<void()> roll;
        std::function<void(int pawn)> choose;
        // Whether the board has played back everything the room applied (a tap waits for it).
        std::function<bool()> Idle = [] { return true; };
    };
    std::optional<OnlinePlay> online;
    // Set by PlayOnline for the board scene it loads; that scene clears it.
    bool onlineRequested = false;
    // Load the board for the online room's match (the room screen, once the room started).
    void PlayOnline();
    // The seat setup of an online match: the seats paired with the room's, the board's rules
    // made, the results panel and board picture found. The saved local match is left alone.
    void SetUpOnlineMatch(const std::vector<Player*>& seats, const std::vector<PlayerInfo>& choices,
                          SpritePtr boardPicture);
    // Show the room's match as it stands (a rejoin, a board that fell behind); a match that
    // is over ends here, with its results panel.
    void ShowOnlineMatch(const rules::Match& standing);
    // Switch to the main menu; nothing else changes.
    void LoadGame();
    // Stop the match in play, so nothing of its board (a pending roll, turn call or walk
    // home) acts on the match any more: no seat is in play and no die may roll.
    void LeaveMatch();

    // Step the board carousel by -1 or +1 and show the board it lands on.
    void ChangeBoardDirection(int direction);
    // Wrap board_index into the carousel and show only that board.
    void ChangeBoard();
    // Hide every board of the carousel.
    void ClearAllBoards();
    // Show the board of the carousel at this position.
    void OpenBoardWithIndex(int index);

    // Count one splash view in the settings store, report the stored views when online and
    // an image was shown, then open the main menu.
    void CountAd();
    // Put the cached sponsor image into `splash`; false when the file exists but cannot be
    // read (then the splash ends at once).
    bool LoadImage();
    // Write a picture as the cached sponsor image (PNG), replacing the file atomically.
    void SaveImage(const Texture& image);
    // The cached sponsor image file.
    std::string CachedImagePath() const;
    // Largest side of a sponsor image that is unpacked.
    static constexpr int MaxImageSide = 4096;

    // The hop effect of a seat colour.
    const ParticleEffect& CheckColor(PlayersColors color) const;
    // End the current seat's turn and start the next seat's.
    void NextPlayer();
    // The scene side of a hand-over the rules made: the ending seat idles, the next one's turn
    // starts (indicator, taps on its pawns, turn call, a computer's roll).
    void HandOver(const rules::MatchEvent& pass);
    // Rank the current seat if it has no pawn left; end the match when one seat is left (the
    // rankings of the landing under way, played back).
    bool CheckForWin();

    // Start the rules' match on these seats, in seating order: the seats in players are in
    // play, with their kind, character and voice; the turn goes to players[index].
    void BeginMatch(const std::vector<Player*>& seats);
    // Show the rules' match as it stands on the seats, pawns and squares: their lists, the
    // pawns laid out on their squares or in their bases, the markers of a seat choosing, the
    // seat to move. For a match put back from a save, and for tests that set a match up.
    void ShowMatch();
    // Go on with a saved match on a freshly loaded board: the seats paired with the choices
    // (one per seat, with its portrait), the rules' match put back and shown, the clocks,
    // the random generator and the pending calls as they were.
    void ResumeMatch(const std::vector<Player*>& seats, const MatchSave& save,
                     const std::vector<PlayerInfo>& choices, SpritePtr boardPicture);
    // Turn a seat's voice lines on or off, in the match and on the seat.
    void SetVoice(Player* seat, bool on);
    // Whether the seat to move is a computer seat that rolls now: the match waits for its
    // roll and the die is free. Every place that starts a computer's roll asks this.
    bool ComputerRollsNow() const;
    // Hand a roll of the seat to move to the rules (see rules::Roll); its events wait in
    // playback. False when the rules refuse it.
    bool ApplyRoll(int drawn, bool guarantee, int pick);
    // Hand the choice of a pawn of the seat to move to the rules; false when refused.
    bool ApplyChoice(const Pawn* pawn);
    // The next event to play back, taken off the queue when it is of this kind.
    std::optional<rules::MatchEvent> TakeEvent(rules::EventKind kind);
    // The scene's seat and pawn of the rules' numbers (nullptr when there is none).
    Player* SeatOf(int seat) const;
    Pawn* PawnOf(rules::PawnRef pawn) const;
    // The rules' numbers of a scene seat and pawn (-1 when not in the match).
    int SeatNumber(const Player* seat) const;
    // Whether this device plays the seat: every seat in a local match, only its own in a room.
    bool PlayedHere(const Player* seat) const;
    rules::PawnRef RefOf(const Pawn* pawn) const;
    // Clear the state of a finished match for a new one (start time, game over, returns).
    void ResetMatchState();
    // Game seconds the current match has lasted (up to its end once it is over).
    double MatchSeconds() const;
    // The match clock: game time, advanced once a frame by the frame's step. In a run that was
    // never interrupted it equals the engine's game time to the bit; a resumed match carries
    // its own on, so that its seconds add up exactly as if it had never stopped.
    double MatchClock() const;
    // Set the match clock from now on (a resumed match).
    void SetMatchClock(double seconds);
    // Seconds left of each pending turn call, in the order they were scheduled.
    std::vector<double> PendingTurnCalls() const;
    // How many turn calls are pending.
    std::size_t PendingTurnCallCount() const { return turnCallsDue.size(); }
    // Seconds left before the pending computer roll, or a negative value when none is pending.
    double PendingAiRoll() const;
    // Schedule the turn call of a seat's turn after this many seconds.
    void ScheduleTurnCall(Player* seat, float delay);
    // Schedule the roll of a computer seat's die after this many seconds.
    void ScheduleAiRoll(Player* seat, float delay);
    // The saved match in the data folder.
    MatchSaveFile& SavedMatch();

    // Put a character's display name into a label through its right-to-left shaper.
    void FixCharacterName(const std::string& englishName, TextLabel* arabicName);
    // Put a character's display name into a label's text only.
    void FirstFixCharacterName(const std::string& englishName, TextLabel* arabicName);
    // The seat setup of a load: seats paired with the choices, seats off removed, the first
    // seat's turn started, the results panel and board picture found, ranks emptied. Calls
    // ResetMatchState first.
    void SetUpMatch(const std::vector<Player*>& seats, const std::vector<PlayerInfo>& choices,
                    SpritePtr boardPicture);
    // Pair the seats with the choices, as the seat setup does: seats on take their character,
    // portrait and kind; seats off are removed. Sets players and playersInfo; false when no
    // seat is in play.
    bool PairSeats(const std::vector<Player*>& seats, const std::vector<PlayerInfo>& choices);
    // Paint the object tagged "board" with a picture (none: left as it is).
    void PaintBoard(SpritePtr boardPicture);
    // Take the results panel (first child of the object tagged "gameover") as gameOverMenu.
    void FindResultsPanel();

    // Seconds from a computer seat's hand-over to its roll.
    static constexpr float AiRollDelay = 1.0f;
    // Seconds between looks whether captured pawns are home, for a computer roll held by them.
    static constexpr float ReturnWait = 0.1f;

private:
    struct PendingCall {
        std::uint64_t id = 0;
        // Match clock at which it fires.
        double due = 0;
    };

    // The first load: the board scene in the background, then the seats from its seating list.
    Routine LoadYourAsyncScene(std::vector<PlayerInfo> choices);
    // Load the board scene in the background with a request for it set (a resume, a room);
    // a load already under way is left to end.
    void LoadBoardFor(bool& request, const std::string& what);
    // The reload: the board scene in the background, then the seats found in it.
    Routine ReloadGameAsync(std::vector<PlayerInfo> choices);
    // The seat widgets' choices as match records, read while the menu is still there.
    std::vector<PlayerInfo> ReadSeatWidgets() const;
    // Collect the "bigbutton" objects not yet pulsing; true when there are new ones.
    bool CollectBigButtons();

    // The board load under way, if any (a second start meanwhile is ignored).
    std::shared_ptr<SceneLoad> boardLoad;
    // Entry k: bigButtons[k] has its pulse.
    std::vector<bool> pulsing;

    int SeatsRacing() const { return numberOfPlayers + numberOfAI; }
    void Rank(Player* seat);
    void EndMatch();

    mutable double clock = 0;
    mutable std::uint64_t clockFrame = 0;
    mutable double clockEngineTime = 0;
    std::vector<PendingCall> turnCallsDue;
    double aiRollDue = -1;
    std::uint64_t nextCallId = 1;
    std::shared_ptr<MatchSaveFile> savedMatch;
};
