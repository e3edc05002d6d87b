/*
 * Lays out the online room's screen: a page to create, join or rejoin a room, a page with the code
 * pad, and a lobby with four seats. A short-lived Builder creates the controls and stores those
 * that change later in the RoomScreen component. Taps go straight to that component's methods, so
 * the layout here holds no room state of its own. The title, status line and back control belong
 * to no page.
 */
#include "scenes/room/RoomScene.h"

#include <string>

#include "audio/SceneMusicStarter.h"
#include "match/room/RoomCode.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/SceneWidgets.h"
#include "scenes/room/RoomScreen.h"

namespace {

// Light text with an outline, on the screen's dark ground.
const Color paper = Color::Rgb(255, 248, 232);

// Rows of the 540 x 960 canvas (y up, centre 0), at least 66 units apart so that every
// control takes taps over 44 points on a 360 x 640 phone.
constexpr float titleY = 410;
// The status line, 60 tall, spans -360 to -300: below the lobby's start control, which ends at
// -263, and above the back control, which begins at -385.
constexpr float statusY = -330;
constexpr float backY = -420;
// The code pad: six keys a row.
constexpr int padColumns = 6;
constexpr float padTop = 170;
// Keys of 68 at steps of 76 leave a gap of 8 between neighbours.
constexpr float padStep = 76;
constexpr float keySize = 68;

// Lives only while Build runs, so the click handlers capture the RoomScreen pointer and never the
// builder or its references.
struct Builder {
    Scene& scene;
    const SceneData& data;
    Assets& assets;
    RoomScreen& screen;

    SpritePtr Ui(const std::string& key) { return assets.LoadSprite(data.game.ui.at(key)); }

    ButtonWidget* Button(const std::string& name, Object* parent, Vec2 at, Vec2 size,
                         const std::string& caption, float fontSize,
                         std::function<void()> onClick) {
        ButtonWidget* button =
            SceneWidgets::AddButton(scene, name, parent, Ui("button"), at, size, caption, fontSize);
        button->onClick = std::move(onClick);
        return button;
    }

    TextLabel* Label(const std::string& name, Object* parent, Vec2 at, Vec2 size, float fontSize,
                     const std::string& text = {}) {
        TextLabel* label = SceneWidgets::AddLabel(scene, name, parent, at, size, fontSize, text);
        label->color = paper;
        label->outline = true;
        return label;
    }

    // Pages are created hidden, and Build shows none of them; their controls are children, so one
    // switch on the page covers them all.
    Object* Page(const std::string& name) {
        Object* page = scene.CreateObject(name);
        page->SetActive(false);
        return page;
    }

    void ChoosePage() {
        Object* page = screen.choosePage = Page("RoomChoosePage");
        RoomScreen* s = &screen;
        Button("RoomCreate", page, {0, 170}, {320, 84}, "Create room", 32, [s] { s->Create(); });
        Button("RoomJoinPad", page, {0, 60}, {320, 84}, "Join", 32, [s] { s->ShowPad(); });
        screen.rejoin =
            Button("RoomRejoin", page, {0, -50}, {320, 84}, "Rejoin", 30, [s] { s->Rejoin(); });
    }

    void JoinPage() {
        Object* page = screen.joinPage = Page("RoomJoinPage");
        RoomScreen* s = &screen;
        screen.typed = Label("RoomTyped", page, {0, 260}, {420, 90}, 64, "______");
        screen.typed->bold = true;
        const std::string letters = room::RoomCodeAlphabet;
        // Centres the six columns on the canvas: 76 * 5 / 2 puts the first at -190 and the last at
        // 190.
        const float left = -padStep * (padColumns - 1) / 2.0f;
        // Runs one step past the letters to place the erase key. Key 7, for example, is in column
        // 1 of row 1, at (-114, 94).
        for (std::size_t k = 0; k <= letters.size(); ++k) {
            const float x = left + padStep * static_cast<float>(k % padColumns);
            const float y = padTop - padStep * static_cast<float>(k / padColumns);
            if (k == letters.size()) {
                // The last key takes the last letter back.
                Button("RoomErase", page, {x, y}, {keySize, keySize}, "<", 34, [s] { s->Erase(); });
                // Without this the code below would make a key for the string's end.
                break;
            }
            // Copied by value into the handler, since the letters are gone once the page is built.
            const char letter = letters[k];
            Button(std::string("RoomKey-") + letter, page, {x, y}, {keySize, keySize},
                   std::string(1, letter), 34, [s, letter] { s->Type(letter); });
        }
        // Beside the last keys, on the pad's last row.
        const float lastRow = padTop - padStep * static_cast<float>(letters.size() / padColumns);
        // Centred on the fifth column at 114 and 220 wide, it spans 4 to 224, the room of the last
        // three keys. The row must therefore hold no more than three keys, the erase key included:
        // the alphabet's length modulo 6 may be at most 2.
        Button("RoomJoin", page, {left + padStep * 4, lastRow}, {padStep * 3 - 8, keySize}, "Join",
               30, [s] { s->Join(); });
    }

    void LobbyPage() {
        Object* page = screen.lobbyPage = Page("RoomLobbyPage");
        RoomScreen* s = &screen;
        Label("RoomCodeCaption", page, {0, 335}, {400, 40}, 26, "Room code");
        screen.code = Label("RoomCode", page, {0, 265}, {460, 100}, 84);
        screen.code->bold = true;
        for (int k = 0; k < 4; ++k) {
            // Rows at 150, 60, -30 and -120; the seat controls are 66 tall, which leaves 24
            // between them.
            const float y = 150 - 90 * static_cast<float>(k);
            // Object names count seats from 1, while the screen's arrays and ToggleSeat count from
            // 0.
            const std::string name = "RoomSeat-" + std::to_string(k + 1);
            Label(name + "-Number", page, {-245, y}, {36, 50}, 30, std::to_string(k + 1))->bold =
                true;
            ImageWidget* portrait = SceneWidgets::AddImage(scene, name + "-Portrait", page, nullptr,
                                                           {-190, y}, {64, 64});
            // It has no sprite yet, so it stays hidden rather than drawing an empty picture.
            portrait->Owner()->SetActive(false);
            screen.seatPortraits[static_cast<std::size_t>(k)] = portrait;
            // Spans -150 to 106, between the portrait, which ends at -158, and the seat's control,
            // which begins at 110; a wider line would run into one of them.
            TextLabel* line = Label(name, page, {-22, y}, {256, 50}, 24);
            line->align = TextAlign::Left;
            screen.seatLines[static_cast<std::size_t>(k)] = line;
            screen.seatKinds[static_cast<std::size_t>(k)] =
                Button(name + "-Kind", page, {185, y}, {150, 66}, "Computer", 22,
                       [s, k] { s->ToggleSeat(k); });
        }
        screen.start =
            Button("RoomStart", page, {0, -225}, {260, 76}, "Start", 32, [s] { s->StartRoom(); });
    }
};

}  // namespace

void RoomScene::Build(Scene& scene, const std::shared_ptr<const SceneData>& data) {
    ManagerObjects::Create(scene, *data);
    scene.CreateObject("Music")->AddComponent<SceneMusicStarter>("BackGround", "GameMusic");
    auto* screen = scene.CreateObject("RoomScreen")->AddComponent<RoomScreen>();
    // Shares ownership, so the data stays alive for the screen after Build returns.
    screen->data = data;
    // Holds a reference to the screen, so the component has to exist before the pages are built.
    Builder builder{scene, *data, scene.GetEngine().GetAssets(), *screen};
    TextLabel* title = SceneWidgets::AddLabel(scene, "RoomTitle", nullptr, {0, titleY}, {400, 70},
                                              46, "Play online");
    title->bold = true;
    title->outline = true;
    builder.ChoosePage();
    builder.JoinPage();
    builder.LobbyPage();
    // Without a parent page, so it stays in view whichever page is showing; the back control below
    // is placed the same way.
    screen->status = builder.Label("RoomStatus", nullptr, {0, statusY}, {480, 60}, 22);
    builder.Button("RoomBack", nullptr, {0, backY}, {260, 70}, "Main menu", 28,
                   [screen] { screen->Back(); });
}
