/*
 * Adds the control that leads to the room screen. Its tap reads the sprite name from the menu's
 * first seat, leaves it in the engine's OnlineRoom launch data and then loads the scene.
 */
#include "scenes/menu/MenuOnline.h"

#include "match/GameManger.h"
#include "match/UIPlayer.h"
#include "match/online/OnlineRoom.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "scenes/SceneWidgets.h"
#include "scenes/room/RoomScene.h"

void MenuOnline::AddButton(Scene& scene, SpritePtr sprite, Vec2 at, Vec2 size) {
    ButtonWidget* button = SceneWidgets::AddButton(scene, "PlayOnlineButton", nullptr,
                                                   std::move(sprite), at, size, "Play online", 22);
    button->onClick = [&engine = scene.GetEngine()] {
        const GameManger* manager = GameManger::instance.Get();
        if (manager && !manager->uIPlayers.empty()) {
            if (const UIPlayer* first = manager->uIPlayers.front().Get();
                first && first->image && first->image->sprite) {
                // Stored before the scene is loaded, so that the room can find it. With no
                // manager, seat or picture the earlier value stays and the room opens all the
                // same.
                OnlineRoom::Of(engine).launch.character = first->image->sprite->name;
            }
        }
        engine.LoadScene(RoomScene::sceneName);
    };
}
