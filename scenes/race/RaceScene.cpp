/*
 * Builds the race from the pack's data and a race layout, and keeps the characters picked for it.
 * ChooseCharacters stores two keys that outlive the scene, so a replay builds again with the same
 * pair; Characters turns them into keys the pack knows. Build sets down the track, tokens, die and
 * texts, then hands RaceSceneFlow the win card, hint, names, portraits and banner it needs once
 * the race is over.
 */
#include "scenes/race/RaceScene.h"

#include <string>

#include "audio/SceneMusicStarter.h"
#include "extras/FollowThePath.h"
#include "extras/GameControl.h"
#include "extras/RaceDice.h"
#include "extras/Scaler.h"
#include "match/CharacterNames.h"
#include "platform/engine/Assets.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"
#include "scenes/SceneWidgets.h"
#include "scenes/WinBanner.h"
#include "scenes/race/RaceSceneFlow.h"

namespace {

// World sizes (the track's waypoints are 1.6 apart).
constexpr float tokenSize = 1.0f;
constexpr float dieSize = 1.5f;
// On the canvas, at 60 units a world unit, this is -378. The die's lower edge is then at -423,
// just above the hint, whose 36 units around -452 begin at -434.
constexpr float dieY = -6.3f;
// Draw orders: track, then die, then tokens.
constexpr int trackOrder = 0;
constexpr int dieOrder = 1;
constexpr int tokenOrder = 2;
// Canvas places: the turn indicators and the win card over them, below the back control.
constexpr float indicatorY = 326;
// The back control, 64 tall, reaches down to 410 and the win card, 160 tall around 326, reaches up
// to 406, so the two stay apart.
constexpr float backY = 442;

const Color inkColour = Color::Rgb(50, 40, 60);
const Color playerColours[] = {Color::Rgb(232, 80, 74), Color::Rgb(61, 143, 224)};

// The characters chosen for the races to come.
std::array<std::string, 2> chosen;

// Returns a pointer into the game's own list, valid as long as that list is, or null for a key the
// pack lacks.
const CharacterData* Find(const GameData& game, const std::string& key) {
    for (const CharacterData& c : game.characters) {
        if (c.key == key) {
            return &c;
        }
    }
    return nullptr;
}

SpriteRenderer* Picture(Object* object, SpritePtr sprite, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->sortingOrder = order;
    return renderer;
}

}  // namespace

void RaceScene::ChooseCharacters(const std::string& first, const std::string& second) {
    // Nothing is checked here; unknown or equal keys are sorted out by Characters when the scene
    // is built.
    chosen = {first, second};
}

std::array<std::string, 2> RaceScene::Characters(const SceneData& data) {
    std::array<std::string, 2> keys;
    std::size_t next = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // The second racer may not repeat the first: with one key chosen twice, the first racer
        // keeps it and the second falls through to the pack's list.
        if (Find(data.game, chosen[k]) && (k == 0 || chosen[k] != keys[0])) {
            keys[k] = chosen[k];
            continue;
        }
        // The pack's characters in order, skipping one already racing.
        while (next < data.game.characters.size() &&
               (k > 0 && data.game.characters[next].key == keys[0])) {
            ++next;
        }
        // The index moves past a key once it is handed out, so two empty choices give the pack's
        // first and second characters. A pack with a single character leaves the second key empty.
        if (next < data.game.characters.size()) {
            keys[k] = data.game.characters[next++].key;
        }
    }
    return keys;
}

void RaceScene::Build(Scene& scene, const std::shared_ptr<const SceneData>& data,
                      const std::shared_ptr<const RaceLayout>& race) {
    Engine& engine = scene.GetEngine();
    Assets& assets = engine.GetAssets();
    const GameData& game = data->game;
    ManagerObjects::CreateAudioManager(scene, data->sounds);
    scene.CreateObject("Music")->AddComponent<SceneMusicStarter>("GameMusic", "BackGround");

    Object* outline = scene.CreateObject("Outline");
    // At 256 pixels a unit a 256-pixel picture is one unit wide, so the scale is then the size in
    // world units.
    outline->localScale = {playWidth, playHeight, 1};
    SpriteRenderer* area = Picture(outline, assets.LoadSprite(game.blank, 256), trackOrder);
    // Fully transparent: the area is there for the camera's Scaler to take as its outline, not to
    // be seen.
    area->color.a = 0;
    scene.CreateObject("Camera")->AddComponent<Scaler>()->outline =
        area->HandleAs<SpriteRenderer>();

    Object* track = scene.CreateObject("Track");
    track->localPosition = {race->trackCentre.x, race->trackCentre.y, 0};
    Picture(track, assets.LoadSprite(race->trackPicture, race->pixelsPerUnit), trackOrder);

    // The two characters race as their portraits.
    const std::array<std::string, 2> keys = Characters(*data);
    std::array<std::string, 2> names;
    std::array<SpritePtr, 2> portraits;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const CharacterData* character = Find(game, keys[k]);
        // A key without a display name is shown as it is.
        names[k] = CharacterNames::DisplayName(keys[k]).value_or(keys[k]);
        portraits[k] =
            character ? assets.LoadSprite(character->portrait, 256 / tokenSize) : nullptr;
    }
    std::size_t tokenIndex = 0;
    for (const RaceToken& token : race->tokens) {
        Object* o = scene.CreateObject(token.name);
        // The first two tokens take the portraits in order; a further token, or one whose portrait
        // is missing, keeps the picture named in the layout.
        const std::size_t k = tokenIndex++;
        SpritePtr picture = k < portraits.size() && portraits[k]
                                ? portraits[k]
                                : assets.LoadSprite(token.picture, 160 / tokenSize);
        Picture(o, picture, tokenOrder);
        auto* path = o->AddComponent<FollowThePath>(race->moveSpeed);
        for (const RacePoint& p : token.waypoints) {
            path->waypoints.push_back({p.x, p.y, 0});
        }
    }

    Object* die = scene.CreateObject("RaceDice");
    die->localPosition = {0, dieY, 0};
    // 128 / 1.5 is about 85.3 pixels a unit, so a 128-pixel face is drawn 1.5 units wide, the same
    // as the collider that takes the tap. The list must hold at least one face, since the last one
    // is shown first.
    Picture(die, assets.LoadSprite(game.diceFaces.back(), 128 / dieSize), dieOrder);
    die->AddComponent<BoxCollider2D>()->size = {dieSize, dieSize};
    auto* dice = die->AddComponent<RaceDice>();
    for (const std::string& face : game.diceFaces) {
        dice->faces.push_back(assets.LoadSprite(face, 128 / dieSize));
    }

    const char* indicators[] = {"Player1MoveText", "Player2MoveText"};
    for (int k = 0; k < 2; ++k) {
        // Both indicators stand on the same spot and differ in name and colour.
        TextLabel* label =
            SceneWidgets::AddLabel(scene, indicators[k], nullptr, {0, indicatorY}, {460, 60}, 40);
        label->text = Tr("{name} to move", {{"name", names[static_cast<std::size_t>(k)]}});
        label->bold = true;
        label->outline = true;
        label->color = playerColours[k];
    }
    TextLabel* hint =
        SceneWidgets::AddLabel(scene, "Hint", nullptr, {0, -452}, {460, 36}, 24, "Tap the die");
    hint->color = Color::Rgb(230, 226, 240);

    // The win card lies over the turn indicators, so its text reads alone whatever they show.
    Object* card = scene.CreateObject("WinCard");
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
    flow->names = names;
    flow->portraits = portraits;
    // A child of the card, so it shows and hides with it. Its centre is at 326 - 36 = 290 on the
    // canvas and its top at 322, below the win text, which begins at 330.
    SceneWidgets::AddButton(scene, "Replay", card, assets.LoadSprite(game.ui.at("button")),
                            {0, -36}, {220, 64}, "Play again", 30)
        ->onClick = [flow] { flow->Replay(); };
    // The card has to start hidden: the flow takes a hidden card as the sign that the win has not
    // been shown yet.
    card->SetActive(false);
    // Not a child of the card, so hiding the card does not hide this label; a change to the card's
    // place must move it too.
    TextLabel* wins =
        SceneWidgets::AddLabel(scene, "WhoWinsText", nullptr, {0, indicatorY + 36}, {420, 64}, 46);
    wins->bold = true;
    wins->color = inkColour;

    Object* back = scene.CreateObject("Back");
    back->localPosition = {-222, backY, 0};
    auto* backButton = back->AddComponent<ButtonWidget>();
    backButton->sprite = assets.LoadSprite(game.ui.at("arrow_left"));
    backButton->size = {64, 64};
    backButton->onClick = [flow] { flow->Back(); };
    // A win gets the match's banner, with the winner's character.
    flow->banner = WinBanner::Build(scene, *data);
}
