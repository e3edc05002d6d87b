/*
 * Builds the two-player race from its layout: an outline for the camera, the track, a token with
 * its waypoints for each layout entry, the die, and the canvas texts and buttons. Build only
 * creates and connects; play is left to the attached components. FollowThePath holds each token's
 * route, RaceDice the faces, and RaceSceneFlow receives the win card and the hint and answers the
 * replay and back buttons. World pictures are layered by sorting order, so the die and the tokens
 * stay above the track.
 */
#include "scenes/race/RaceScene.h"

#include <string>

#include "audio/SceneMusicStarter.h"
#include "extras/FollowThePath.h"
#include "extras/GameControl.h"
#include "extras/RaceDice.h"
#include "extras/Scaler.h"
#include "platform/engine/Assets.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/SceneWidgets.h"
#include "scenes/race/RaceSceneFlow.h"

namespace {

// World sizes (the track's waypoints are 1.6 apart).
constexpr float tokenSize = 1.0f;
constexpr float dieSize = 1.5f;
constexpr float dieY = -6.3f;
// Draw orders: track, then die, then tokens.
constexpr int trackOrder = 0;
constexpr int dieOrder = 1;
constexpr int tokenOrder = 2;
// Canvas places: the turn indicators and the win card over them, below the back control.
constexpr float indicatorY = 326;
constexpr float backY = 442;

const Color inkColour = Color::Rgb(50, 40, 60);
const Color playerColours[] = {Color::Rgb(232, 80, 74), Color::Rgb(61, 143, 224)};

SpriteRenderer* Picture(Object* object, SpritePtr sprite, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->sortingOrder = order;
    return renderer;
}

}  // namespace

void RaceScene::Build(Scene& scene, const std::shared_ptr<const SceneData>& data,
                      const std::shared_ptr<const RaceLayout>& race) {
    Engine& engine = scene.GetEngine();
    Assets& assets = engine.GetAssets();
    const GameData& game = data->game;
    ManagerObjects::CreateAudioManager(scene, data->sounds);
    scene.CreateObject("Music")->AddComponent<SceneMusicStarter>("GameMusic", "BackGround");

    Object* outline = scene.CreateObject("Outline");
    outline->localScale = {playWidth, playHeight, 1};
    SpriteRenderer* area = Picture(outline, assets.LoadSprite(game.blank, 256), trackOrder);
    // The outline exists for the Scaler, which gets a handle to its renderer. Zero alpha keeps it
    // out of sight while its object still has the size of the play area.
    area->color.a = 0;
    scene.CreateObject("Camera")->AddComponent<Scaler>()->outline =
        area->HandleAs<SpriteRenderer>();

    Object* track = scene.CreateObject("Track");
    track->localPosition = {race->trackCentre.x, race->trackCentre.y, 0};
    Picture(track, assets.LoadSprite(race->trackPicture, race->pixelsPerUnit), trackOrder);

    for (const RaceToken& token : race->tokens) {
        Object* o = scene.CreateObject(token.name);
        // The second argument is pixels per unit, so dividing by the wanted size enlarges the
        // token as tokenSize grows: 1.0 gives 160, and 2.0 would give 80, drawing it twice as
        // large.
        Picture(o, assets.LoadSprite(token.picture, 160 / tokenSize), tokenOrder);
        auto* path = o->AddComponent<FollowThePath>(race->moveSpeed);
        for (const RacePoint& p : token.waypoints) {
            path->waypoints.push_back({p.x, p.y, 0});
        }
    }

    Object* die = scene.CreateObject("RaceDice");
    die->localPosition = {0, dieY, 0};
    // The die first shows the last face of the list, which must therefore not be empty.
    Picture(die, assets.LoadSprite(game.diceFaces.back(), 128 / dieSize), dieOrder);
    die->AddComponent<BoxCollider2D>()->size = {dieSize, dieSize};
    auto* dice = die->AddComponent<RaceDice>();
    // The faces are loaded at the same scale as the first picture, so the die keeps its size when
    // the face changes.
    for (const std::string& face : game.diceFaces) {
        dice->faces.push_back(assets.LoadSprite(face, 128 / dieSize));
    }

    const char* indicators[] = {"Player1MoveText", "Player2MoveText"};
    const char* turnWords[] = {"Player 1 to move", "Player 2 to move"};
    // Both labels take the same place, so they can be read only one at a time. Index k picks the
    // name, the words and the colour together.
    for (int k = 0; k < 2; ++k) {
        TextLabel* label = SceneWidgets::AddLabel(scene, indicators[k], nullptr, {0, indicatorY},
                                                  {460, 60}, 40, turnWords[k]);
        label->bold = true;
        label->outline = true;
        label->color = playerColours[k];
    }
    TextLabel* hint =
        SceneWidgets::AddLabel(scene, "Hint", nullptr, {0, -452}, {460, 36}, 24, "Tap the die");
    hint->color = Color::Rgb(230, 226, 240);

    // The win card lies over the turn indicators, so its text reads alone whatever they show.
    Object* card = scene.CreateObject("WinCard");
    // Centred at 326 and 160 high, the card spans 246 to 406. That covers the indicators (296 to
    // 356) and stops short of the back button, whose lower edge is at 410.
    card->localPosition = {0, indicatorY, 0};
    auto* cardPicture = card->AddComponent<ImageWidget>();
    cardPicture->sprite = assets.LoadSprite(game.ui.at("panel"));
    cardPicture->size = {440, 160};
    cardPicture->sliceBorder = 40;
    cardPicture->raycastTarget = true;
    // The race control updates before the flow, which shows the card in the frame of the win.
    scene.CreateObject("GameControl")->AddComponent<GameControl>();
    auto* flow = scene.CreateObject("RaceFlow")->AddComponent<RaceSceneFlow>();
    flow->winCard = card;
    flow->hint = hint->Owner();
    SceneWidgets::AddButton(scene, "Replay", card, assets.LoadSprite(game.ui.at("button")),
                            {0, -36}, {220, 64}, "Play again", 30)
        ->onClick = [flow] { flow->Replay(); };
    card->SetActive(false);
    // This text is no child of the card, so hiding the card does not hide it. It spans 330 to 394,
    // inside the card's area and above the replay button, which ends at 322.
    TextLabel* wins =
        SceneWidgets::AddLabel(scene, "WhoWinsText", nullptr, {0, indicatorY + 36}, {420, 64}, 46);
    wins->bold = true;
    wins->color = inkColour;

    Object* back = scene.CreateObject("Back");
    back->localPosition = {-222, backY, 0};
    auto* backButton = back->AddComponent<ButtonWidget>();
    backButton->sprite = assets.LoadSprite(game.ui.at("arrow_left"));
    backButton->size = {64, 64};
    // Like the replay button, this one holds the flow as a plain pointer, so the flow must live as
    // long as both buttons can be tapped.
    backButton->onClick = [flow] { flow->Back(); };
}
