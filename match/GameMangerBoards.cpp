/*
 * Steps through the menu's boards: the shared board_index is moved and wrapped, every board is
 * hidden, then the one at that index is shown.
 */
#include "match/GameManger.h"
#include "platform/engine/Object.h"

void GameManger::ChangeBoardDirection(int direction) {
    board_index += direction;
    ChangeBoard();
}

void GameManger::ChangeBoard() {
    const int count = static_cast<int>(allBoardsObj.size());
    // With 4 boards, 4 becomes 0 and -1 becomes 3. With none, -1 stays -1, which
    // OpenBoardWithIndex ignores.
    if (board_index >= count) {
        board_index = 0;
    } else if (board_index < 0) {
        board_index = count - 1;
    }
    ClearAllBoards();
    OpenBoardWithIndex(board_index);
}

void GameManger::ClearAllBoards() {
    for (const Handle<Object>& board : allBoardsObj) {
        if (Object* shown = board.Get()) {
            shown->SetActive(false);
        }
    }
}

void GameManger::OpenBoardWithIndex(int index) {
    if (index < 0 || index >= static_cast<int>(allBoardsObj.size())) {
        return;
    }
    if (Object* board = allBoardsObj[static_cast<std::size_t>(index)].Get()) {
        board->SetActive(true);
    }
}
