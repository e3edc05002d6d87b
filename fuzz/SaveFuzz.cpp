// Saved matches of any content: a save is refused with a reason or taken whole, and a match
// that its checks take is one the rules can play on from there (every state they reach
// passes the same checks) and that reads back from its own text as it was.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "match/MatchSave.h"
#include "match/rules/ClassicChoice.h"
#include "match/rules/MatchCheck.h"
#include "match/rules/MatchRules.h"
#include "platform/engine/Log.h"
#include "scenes/ManagerObjects.h"
#include "scenes/board/BoardSceneResume.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const rules::Board board = [] {
        Log::SetConsole(false);
        std::string error;
        const std::shared_ptr<const SceneData> loaded =
            ManagerObjects::Load(LUDO_ASSETS_DIR, &error);
        Require(loaded != nullptr, "the game's data loads: " + error);
        return BoardSceneResume::ShapeOf(*loaded);
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    std::optional<MatchSave> save = MatchSave::FromText(text, &why);
    if (!save) {
        Require(!why.empty(), "a refused save says why");
        return 0;
    }
    if (!rules::CheckMatch(board, save->match, &why) || !save->Fits(&why)) {
        Require(!why.empty(), "a save that does not fit says why");
        return 0;
    }
    const std::optional<MatchSave> again = MatchSave::FromText(save->ToText(), &why);
    Require(again && *again == *save, "a taken save reads back from its own text");
    rules::Match& match = save->match;
    rules::MatchEvents events;
    for (std::size_t k = 0; k < 300 && match.waiting != rules::Waiting::Over; ++k) {
        events.clear();
        const int face = static_cast<int>(data[k % size] % 6) + 1;
        if (match.waiting == rules::Waiting::Roll) {
            const rules::RollPreview preview = rules::PreviewRoll(board, match, face, true);
            const int pick = preview.bringOutChoices ? face % preview.bringOutChoices : 0;
            Require(rules::Roll(board, match, face, true, pick, events), "a roll is taken");
        } else {
            Require(rules::Choose(board, match, rules::ClassicChoice(board, match), events),
                    "the classic choice is taken");
        }
        Require(rules::CheckMatch(board, match, &why), "the rules keep the match sound: " + why);
    }
    return 0;
}
