#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/GameManger.h"
#include "match/UIPlayer.h"
#include "menus/MainMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/ImageWidget.h"
#include "scenes/SceneRegistry.h"
#include "tests/engine/HeadlessEngine.h"

// The main menu opened first in the headless engine, as `ludo` opens it.
struct MenuFixture {
    explicit MenuFixture(std::uint64_t seed = 1) : host(seed) {
        std::string error;
        EXPECT_TRUE(RegisterScenes(host.engine, {}, &error)) << error;
        host.engine.LoadScene("MainMenu");
        host.Frames(2);
    }

    MainMenu& Menu() const { return *MainMenu::instance.Get(); }
    GameManger& Manager() const { return *GameManger::instance.Get(); }
    Engine& GetEngine() { return host.engine; }
    Object* Named(const std::string& name) const { return host.engine.FindByName(name, true); }
    UIPlayer& Seat(int i) const { return *Menu().uIPlayers[static_cast<std::size_t>(i)]; }

    // Tap a control by its object name, as a player would; false when it cannot take one now.
    bool Tap(const std::string& name) {
        Object* object = host.engine.FindByName(name);
        const bool tapped = object && host.engine.GetInput().TapObject(*object);
        host.Frames(1);
        return tapped;
    }

    // The character key a seat shows ("blank" for the empty portrait).
    std::string Shown(int i) const { return Seat(i).image->sprite->name; }
    // The pool's character keys in order.
    std::vector<std::string> Pool() const {
        std::vector<std::string> keys;
        for (const SpritePtr& portrait : Manager().availableCharacters) {
            keys.push_back(portrait->name);
        }
        return keys;
    }
    // Character k of the list (1-based, as the game data lists them).
    std::string Character(int k) const {
        return Manager().allCharacters[static_cast<std::size_t>(k - 1)]->name;
    }
    bool Shows(const std::string& name) const {
        Object* object = Named(name);
        return object && object->ActiveInHierarchy();
    }

    HeadlessEngine host;
};
