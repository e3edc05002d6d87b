#include "scenes/board/BoardScene.h"

#include <map>

#include "audio/PlayerTalk.h"
#include "audio/SceneMusicStarter.h"
#include "extras/Scaler.h"
#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/MatchKeeper.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "menus/EndMenu.h"
#include "platform/engine/Assets.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "scenes/SceneWidgets.h"
#include "scenes/WinBanner.h"
#include "scenes/board/BoardSceneAnchor.h"
#include "scenes/board/BoardSceneCapturePop.h"
#include "scenes/board/BoardSceneCues.h"
#include "scenes/board/BoardSceneHints.h"
#include "scenes/board/BoardSceneMatchEnd.h"
#include "scenes/board/BoardSceneNameTag.h"
#include "scenes/board/BoardSceneOnline.h"
#include "scenes/board/BoardScenePanels.h"
#include "scenes/board/BoardScenePicture.h"
#include "scenes/board/BoardSceneResume.h"
#include "scenes/board/BoardSceneSeatLook.h"
#include "scenes/board/BoardSceneSeatLookLevel.h"
#include "scenes/board/BoardSceneStart.h"
#include "scenes/board/BoardSceneWinWatch.h"

namespace {

// Sizes in world units of what stands on the board (one square is 0.6).
constexpr float pawnSize = 0.56f;
constexpr float pawnScale = 0.16f;
constexpr float portraitSize = 1.3f;
constexpr float turnSize = 1.6f;
constexpr float badgeSize = 0.72f;
constexpr float dieSize = 0.95f;
constexpr float talkSize = 0.62f;
// Least tap area of a pawn or a die on screen, in pixels, however small it is drawn.
constexpr float leastTapSize = 44;
// Widths on the interface canvas of a seat's name tag and of the level beside it.
constexpr float nameTagWidth = 116;
constexpr float levelTagWidth = 84;
// Distance of a seat's row of portrait, die and toggle from the board's centre line.
constexpr float seatRowY = 5.55f;

// Draw orders: board, then seat pictures, then the markers, then the pawns. A marker rings its
// pawn from behind, so that it never covers a pawn stacked on the same square or beside it.
constexpr int boardOrder = 0;
constexpr int turnOrder = 1;
constexpr int seatOrder = 2;
constexpr int badgeOrder = 3;
constexpr int markerOrder = 9;
constexpr int pawnOrder = 10;

SpriteRenderer* Picture(Object* object, const SpritePtr& sprite, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = order;
    return renderer;
}

// A child picture of a given world size, for a square picture of `pixels` pixels.
Object* SizedChild(Scene& scene, const std::string& name, Object* parent, Assets& assets,
                   const std::string& file, float pixels, float size, Vec3 at, int order) {
    Object* o = scene.CreateObject(name, parent);
    o->localPosition = at;
    Picture(o, assets.LoadSprite(file, ManagerObjects::Density(pixels, size)), order);
    return o;
}

struct Builder {
    Scene& scene;
    const SceneData& data;
    Assets& assets;
    BoardSceneCues cues;
    std::vector<Object*> squares;

    void Board() {
        Object* board = scene.CreateObject("Board");
        board->tag = "board";
        Picture(board, assets.LoadSprite(data.game.boards.front().picture), boardOrder);
        // The picture spans the fifteen cells of the layout.
        board->AddComponent<BoardScenePicture>()->width = 15 * data.board.cell;
        for (const BoardSquare& square : data.board.squares) {
            Object* o = scene.CreateObject("Square-" + square.id);
            o->localPosition = {square.x, square.y, 0};
            o->AddComponent<Point>()->isPointSafe = square.safe;
            squares.push_back(o);
        }
    }

    // Where a seat's row sits: Red and Yellow above the board, Green and Blue below it; each on
    // the side of its base.
    static Vec3 SeatPlace(PlayersColors colour) {
        bool top = colour == PlayersColors::Red || colour == PlayersColors::Yellow;
        bool left = colour == PlayersColors::Red || colour == PlayersColors::Green;
        return {left ? -1.f : 1.f, top ? seatRowY : -seatRowY, 0};
    }

    Player* Seat(const BoardSeat& seat, int sixMax) {
        const PlayersColors colour = seat.color;
        const std::string c = ColorName(colour);
        const Vec3 side = SeatPlace(colour);
        const float sx = side.x;  // -1 left, +1 right; the row runs inwards from the corner
        Object* o = scene.CreateObject("Seat-" + c);
        o->localPosition = {0, side.y, 0};
        auto* player = o->AddComponent<Player>();
        player->player_color = colour;

        Object* turn = SizedChild(scene, "Turn-" + c, o, assets, data.game.turnIndicator, 128,
                                  turnSize, {sx * 3.65f, 0, 0}, turnOrder);
        turn->SetActive(false);
        player->turn_indicator = turn;
        Object* portrait = scene.CreateObject("Portrait-" + c, o);
        portrait->localPosition = {sx * 3.65f, 0, 0};
        // Portraits come at one unit per picture; the object's scale gives their size here.
        portrait->localScale = Vec3::One(portraitSize);
        player->image = Picture(portrait, assets.LoadSprite(data.game.blank, 256), seatOrder);
        Object* rank = SizedChild(scene, "Rank-" + c, o, assets, data.game.rankBadges.front(), 128,
                                  badgeSize, {sx * 3.0f, -0.42f, 0}, badgeOrder);
        rank->SetActive(false);
        player->rankIcon = rank->GetComponent<SpriteRenderer>();
        player->rankIcon->sprite = nullptr;

        Object* die = scene.CreateObject("Dice-" + c, o);
        // Clear of the voice toggle's tap area on the narrowest phone.
        die->localPosition = {sx * 2.3f, 0, 0};
        // Faces come at one unit per picture, as the match manager holds them.
        die->localScale = Vec3::One(dieSize);
        Picture(die, assets.LoadSprite(data.game.diceFaces.back(), 128), seatOrder);
        auto* dieArea = die->AddComponent<BoxCollider2D>();
        dieArea->size = {1, 1};
        dieArea->minScreenSize = leastTapSize;
        auto* dice = die->AddComponent<Dice>();
        dice->player = player;
        dice->SixMax = sixMax;
        dice->sixCounter = sixMax;
        cues.AddDieCues(die, player);
        cues.AddSeatLook(player, portrait, sx);

        Object* talk = scene.CreateObject("Talk-" + c, o);
        talk->localPosition = {sx * 1.15f, 0.15f, 0};
        auto* talkArea = talk->AddComponent<BoxCollider2D>();
        talkArea->size = {talkSize, talkSize};
        talkArea->minScreenSize = leastTapSize;
        auto* toggle = talk->AddComponent<PlayerTalk>();
        toggle->player = player;
        Object* on = SizedChild(scene, "Talk-" + c + "-On", talk, assets,
                                data.game.ui.at("icon_talk"), 72, talkSize, {}, seatOrder);
        Object* off = SizedChild(scene, "Talk-" + c + "-Off", talk, assets,
                                 data.game.ui.at("icon_mute"), 72, talkSize, {}, seatOrder);
        // Voices start on: the "on" indicator shows.
        player->notMute = true;
        off->SetActive(false);
        toggle->SetIndicators(on, off);

        for (std::size_t w : seat.waypoints) {
            player->waypoints.push_back(squares[w]);
        }
        const std::size_t seatIndex = static_cast<std::size_t>(colour);
        const std::string& pawnPicture = data.game.pawns[seatIndex];
        for (int i = 0; i < seat.pawns; ++i) {
            player->deadPawns.push_back(PawnOf(seat, player, c, i, pawnPicture));
        }
        return player;
    }

    // The seat's character name, on the outer side of its portrait.
    Object* NameTag(Player* seat) {
        const std::string c = ColorName(seat->player_color);
        Object* o = scene.CreateObject("Name-" + c);
        auto* label = o->AddComponent<TextLabel>();
        label->size = {nameTagWidth, 30};
        label->fontSize = 22;
        label->bold = true;
        label->outline = true;
        o->AddComponent<RtlShaper>();
        auto* tag = o->AddComponent<BoardSceneNameTag>();
        tag->seat = seat;
        tag->anchor = seat->image->Owner();
        const bool top = seat->Owner()->localPosition.y > 0;
        tag->offset = {0, top ? 1.05f : -1.05f, 0};
        return o;
    }

    // A computer seat's level, in the row of its name by the computer badge, on the side
    // towards the middle of the screen (the name tag carries it along).
    void LevelTag(Player* seat, Object* nameTag) {
        const auto* look = seat->Owner()->GetComponent<BoardSceneSeatLook>();
        if (!look || !look->computerBadge) {
            return;
        }
        Object* o = scene.CreateObject("Level-" + ColorName(seat->player_color), nameTag);
        auto* label = o->AddComponent<TextLabel>();
        label->size = {levelTagWidth, 28};
        label->fontSize = 18;
        label->bold = true;
        label->outline = true;
        const float inward = seat->image->Owner()->Position().x < 0 ? 1.f : -1.f;
        o->localPosition = {inward * (nameTagWidth + levelTagWidth) / 2, 0, 0};
        auto* tag = o->AddComponent<BoardSceneSeatLookLevel>();
        tag->seat = seat;
        tag->badge = look->computerBadge;
    }

    Pawn* PawnOf(const BoardSeat& seat, Player* player, const std::string& c, int i,
                 const std::string& picture) {
        const std::string name = "Pawn-" + c + "-" + std::to_string(i);
        const BoardBaseSpot& spot = seat.baseSpots[static_cast<std::size_t>(i)];
        const Vec3 home{spot.x, spot.y, 0};
        Object* base = scene.CreateObject(name + "-Base");
        base->localPosition = home;
        Object* marker = scene.CreateObject(name + "-Target");
        marker->localPosition = home;

        Object* o = scene.CreateObject(name);
        o->localPosition = home;
        o->localScale = Vec3::One(pawnScale);
        const float density = ManagerObjects::Density(160, pawnSize / pawnScale);
        Picture(o, assets.LoadSprite(picture, density), pawnOrder);
        auto* area = o->AddComponent<BoxCollider2D>();
        area->size = {pawnSize / pawnScale, pawnSize / pawnScale};
        area->minScreenSize = leastTapSize;
        auto* pawn = o->AddComponent<Pawn>();
        pawn->player = player;
        pawn->movePoint = marker;
        pawn->homePoint = base;
        const float markerDensity =
            ManagerObjects::Density(160, BoardScene::markerSize / pawnScale);
        Object* mark = scene.CreateObject(name + "-Mark", o);
        Picture(mark, assets.LoadSprite(data.game.highlight, markerDensity), markerOrder);
        mark->SetActive(false);
        Object* special = scene.CreateObject(name + "-Special", o);
        Picture(special, assets.LoadSprite(data.game.uniqueHighlight, markerDensity), markerOrder);
        special->SetActive(false);
        pawn->highlight = mark;
        pawn->uniqueHiglight = special;
        cues.AddPawnCues(pawn, mark, special);
        return pawn;
    }
};

}  // namespace

std::vector<std::string> BoardScene::Pictures(const SceneData& data) {
    const GameData& game = data.game;
    std::vector<std::string> pictures = {
        game.boards.front().picture, game.blank,       game.turnIndicator,   game.highlight,
        game.uniqueHighlight,        game.hopParticle, game.captureParticle, game.finishParticle};
    for (const auto* list : {&game.diceFaces, &game.rankBadges, &game.pawns}) {
        pictures.insert(pictures.end(), list->begin(), list->end());
    }
    for (const BoardChoiceData& board : game.boards) {
        pictures.push_back(board.thumbnail);
    }
    for (const CharacterData& character : game.characters) {
        pictures.push_back(character.portrait);
        pictures.push_back(character.namePicture);
    }
    for (const auto& [key, path] : game.ui) {
        pictures.push_back(path);
    }
    return pictures;
}

void BoardScene::Build(Scene& scene, const std::shared_ptr<const SceneData>& data,
                       const BoardSceneOptions& options) {
    Engine& engine = scene.GetEngine();
    // Opened first: no manager carries a match in from the menus, so the scene starts its own.
    const bool directStart = !GameManger::instance;
    ManagerObjects::Create(scene, *data);
    scene.CreateObject("Music")->AddComponent<SceneMusicStarter>("GameMusic", "BackGround");

    // The outline of the play area, drawn invisibly: what the camera keeps on screen.
    Object* outline = scene.CreateObject("Outline");
    outline->localScale = {playWidth, playHeight, 1};
    SpriteRenderer* frame =
        Picture(outline, engine.GetAssets().LoadSprite(data->game.blank, 256), boardOrder);
    frame->color.a = 0;
    scene.CreateObject("Camera")->AddComponent<Scaler>()->outline =
        frame->HandleAs<SpriteRenderer>();

    Builder builder{scene, *data, engine.GetAssets(), {scene, engine.GetAssets(), data->game}, {}};
    builder.Board();
    auto* menu = scene.CreateObject("EndMenu")->AddComponent<EndMenu>();
    for (const BoardSeat& seat : data->board.seats) {
        menu->players.push_back(builder.Seat(seat, data->game.SixMax));
    }
    for (Player* seat : menu->players) {
        builder.LevelTag(seat, builder.NameTag(seat));
    }
    // The end of the match is tidied (while the results panel still shows) before the panel's
    // entrance holds the panel back: it comes first in the frame.
    auto* end = scene.CreateObject("MatchEnd")->AddComponent<BoardSceneMatchEnd>();
    end->report = options.report;
    // A capture pops "Captured!" over its square.
    TextLabel* captured =
        SceneWidgets::AddLabel(scene, "CapturedPop", nullptr, {0, 0}, {240, 56}, 34, "Captured!");
    captured->bold = true;
    captured->outline = true;
    captured->color = Color::Rgb(255, 214, 90);
    captured->Owner()->SetActive(false);
    auto* pop = scene.CreateObject("CaptureCue")->AddComponent<BoardSceneCapturePop>();
    pop->seats = menu->players;
    pop->label = captured;
    // A new player's hints, over the middle of the board.
    ImageWidget* hintCard = SceneWidgets::AddImage(
        scene, "HintCard", nullptr, engine.GetAssets().LoadSprite(data->game.ui.at("panel")),
        {0, 0}, {400, 76});
    hintCard->preserveAspect = false;
    hintCard->sliceBorder = 30;
    TextLabel* hintText =
        SceneWidgets::AddLabel(scene, "HintText", hintCard->Owner(), {0, 0}, {370, 60}, 30);
    hintText->bold = true;
    hintText->color = Color::Rgb(50, 40, 60);
    hintCard->Owner()->SetActive(false);
    auto* hints = scene.CreateObject("Hints")->AddComponent<BoardSceneHints>();
    hints->card = hintCard->Owner();
    hints->label = hintText;
    // A human seat's finish gets its moment, under the panels.
    scene.CreateObject("WinWatch")->AddComponent<BoardSceneWinWatch>()->banner =
        WinBanner::Build(scene, *data);
    BoardScenePanels::Build(scene, *data, *menu);
    // The pause control stands between the two top seats, by the board at any window shape.
    if (Object* pause = scene.FindByName("Pause")) {
        pause->AddComponent<BoardSceneAnchor>()->world = {0, seatRowY, 0};
    }
    // An online room's match is the room's: it is not kept as the local match.
    const bool online = !directStart && GameManger::instance->onlineRequested;
    if (online) {
        BoardSceneOnline::Build(scene, data, menu->players);
        return;
    }
    if (options.keepMatch) {
        scene.CreateObject("MatchKeeper")->AddComponent<MatchKeeper>()->seats = menu->players;
    }
    // A resume asked for on the command line, or carried in by the menu's "Continue".
    const bool resuming = directStart ? options.resume : GameManger::instance->resumeRequested;
    if (resuming) {
        auto* resume = scene.CreateObject("MatchResume")->AddComponent<BoardSceneResume>();
        resume->seats = menu->players;
        resume->data = data;
    } else if (directStart) {
        auto* start = scene.CreateObject("MatchStart")->AddComponent<BoardSceneStart>();
        start->seats = options.seats;
        start->rules = options.rules;
        start->data = data;
    }
}
