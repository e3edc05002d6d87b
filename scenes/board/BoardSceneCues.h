#pragma once

class Assets;
class Object;
class Pawn;
class Player;
class Scene;
struct GameData;

// The board's cues beside the rules' own objects: the die's glow and "no move" notice, the
// seat's kind badge and empty look, the markers' breath and the stack counts.
class BoardSceneCues {
public:
    // What the cues are drawn with and in.
    BoardSceneCues(Scene& scene, Assets& assets, const GameData& data)
        : scene(scene), assets(assets), data(data) {}

    // The glow behind a seat's die and the "no move" notice over it.
    void AddDieCues(Object* die, Player* seat);
    // The human and computer badges by a seat's portrait and its empty look; side is -1 for
    // a seat on the left, +1 on the right.
    void AddSeatLook(Player* seat, Object* portrait, float side);
    // The breath of a pawn's two markers and the count badges of its stack.
    void AddPawnCues(Pawn* pawn, Object* mark, Object* special);

    // Draw orders of the cues: the glow behind the die, the badges over the portraits, the
    // counts over the pawns, the notice over everything on the board.
    static constexpr int glowOrder = 1;
    static constexpr int seatBadgeOrder = 4;
    static constexpr int countOrder = 11;
    static constexpr int noticeOrder = 20;

private:
    Scene& scene;
    Assets& assets;
    const GameData& data;
};
