#include "scenes/board/BoardSceneStackCount.h"

#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"

int BoardSceneStackCount::StackShown(const Pawn& pawn) {
    return StackOn(pawn, pawn.isDead ? nullptr : pawn.PointAt(pawn.start_index));
}

[[gnu::hot]] int BoardSceneStackCount::StackOn(const Pawn& pawn, const Point* square) {
    if (!square) {
        return 0;
    }
    int count = 0;
    const Pawn* last = nullptr;
    const Player* seat = pawn.player;
    // The pawn walking away counts no more, although it stays listed until it lands.
    const Pawn* leaving = seat && seat->state == State::Movement ? seat->selected_pawn : nullptr;
    for (const Pawn* other : square->playersInPoint) {
        if (other->player == seat && other != leaving) {
            ++count;
            last = other;
        }
    }
    return count >= 2 && last == &pawn ? count : 0;
}

[[gnu::hot]] void BoardSceneStackCount::LayOut() {
    int count = 0;
    if (pawn && !pawn->isDead) {
        // The square is looked up again only when the pawn moves along its route.
        if (pawn->start_index != squareIndex || !square) {
            Point* found = pawn->PointAt(pawn->start_index);
            square = found ? found->HandleAs<Point>() : Handle<Point>();
            squareIndex = pawn->start_index;
        }
        count = StackOn(*pawn, square.Get());
    }
    if (count == shownCount) {
        return;
    }
    shownCount = count;
    // One child picture per count: the first shows 2, the next 3, the last 4.
    const auto& badges = Owner()->Children();
    for (std::size_t k = 0; k < badges.size(); ++k) {
        badges[k]->SetActive(count == static_cast<int>(k) + 2);
    }
}
