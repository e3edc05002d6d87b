"""Writes assets/data/board.json, sounds.json, game.json and ads.json."""

import json
import os

import board_geometry as geo
from clip_length import seconds
from common import ASSETS, SEAT_NAMES
from make_characters import CHARACTERS
from make_sounds import GENERAL_ORDER, LINE_ORDER, LINES, VOICES

DATA = os.path.join(ASSETS, "data")
MUSIC = {"BackGround", "GameMusic"}


def write(name, value):
    os.makedirs(DATA, exist_ok=True)
    with open(os.path.join(DATA, name), "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")


def board():
    squares, seats = geo.build()
    return {
        "cell": geo.CELL,
        "squares": [{"id": s["id"], "x": s["x"], "y": s["y"], "safe": s["safe"]}
                    for s in squares],
        "seats": [{"color": s["color"], "waypoints": s["waypoints"],
                   "baseSpots": [{"x": x, "y": y} for x, y in s["baseSpots"]],
                   "pawns": s["pawns"]} for s in seats],
    }


def sound(key, loop, recordings):
    # Each recording's length, as the game's decoder measures it: the game times its waits by
    # these and reads no sound file to know them.
    return {"key": key, "loop": loop, "recordings": recordings,
            "seconds": [seconds(os.path.join(ASSETS, r)) for r in recordings]}


def sounds():
    sets = []
    for key, _, _, _ in VOICES:
        sets.append({"key": key, "sounds": [
            sound(line, False, ["sounds/voices/%s/%s_%d.ogg" % (key, line, n)
                                for n in range(1, len(LINES[line]) + 1)])
            for line in LINE_ORDER]})
    sets.append({"key": "general", "sounds": [
        sound(name, name in MUSIC, ["sounds/general/%s.ogg" % name]) for name in GENERAL_ORDER]})
    return {"sets": sets}


def colour_map(fmt):
    return {c.capitalize(): fmt % c for c in SEAT_NAMES}


def game():
    pic = "pictures/"
    ui_names = ["button", "button_round", "panel", "slider_track", "slider_fill",
                "slider_knob", "switch_on", "switch_off", "arrow_left", "arrow_right",
                "icon_pause", "icon_music", "icon_sound", "icon_talk", "icon_mute",
                "icon_close", "icon_add", "icon_web", "icon_race", "icon_settings", "app_icon", "die_glow",
                "no_move", "badge_human", "badge_computer", "seat_empty", "count_2", "count_3",
                "count_4", "help_six", "help_star", "help_capture", "help_block", "help_home",
                "help_finish"]
    return {
        "characters": [{"key": k, "portrait": pic + "characters/%s.png" % k,
                        "namePicture": pic + "characters/%s_name.png" % k}
                       for k, _ in CHARACTERS],
        "blank": pic + "characters/blank.png",
        "seatFrames": colour_map(pic + "characters/frame_%s.png"),
        "SixMax": 3,
        "isDebuging": False,
        "volume": 1.0,
        "music": 0.5,
        "boards": [{"name": b, "picture": pic + "boards/%s.png" % b,
                    "thumbnail": pic + "boards/%s_thumb.png" % b}
                   for b in ("classic", "wood", "night")],
        "pictures": {
            "diceFaces": [pic + "dice/dice_%d.png" % n for n in range(1, 7)],
            "rankBadges": [pic + "ranks/rank_%d.png" % n for n in range(1, 5)],
            "pawns": colour_map(pic + "pawns/%s.png"),
            "highlight": pic + "pawns/highlight.png",
            "uniqueHighlight": pic + "pawns/unique_highlight.png",
            "turnIndicator": pic + "board/turn_indicator.png",
            "particles": {p: pic + "particles/%s.png" % p for p in ("hop", "capture", "finish")},
            "ui": {n: pic + "ui/%s.png" % n for n in ui_names},
            "ads": {"fullscreen": pic + "ads/fullscreen.png", "banner": pic + "ads/banner.png"},
        },
        "fonts": {"ui": "fonts/ui.ttf", "uiBold": "fonts/ui-bold.ttf"},
        "webPage": "",
    }


def ads():
    """The advertising network's ids and choices; the house adverts' pictures are in game.json."""
    return {
        "gameIds": {"android": "house-android", "ios": "house-ios"},
        "interstitialUnitIds": {"android": "Interstitial_Android", "ios": "Interstitial_iOS"},
        "bannerUnitIds": {"android": "Banner_Android", "ios": "Banner_iOS"},
        "testMode": True,
        "bannerPosition": "top",
        "house": {"clickUrl": "https://example.org/ludo-night", "closeDelaySeconds": 3},
    }


if __name__ == "__main__":
    write("board.json", board())
    write("sounds.json", sounds())
    write("game.json", game())
    write("ads.json", ads())
