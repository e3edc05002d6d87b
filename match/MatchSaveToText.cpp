/*
 * Writes a MatchSave out as JSON text, field by field in a fixed order. ToText drives one
 * MatchSaveWriter from the outermost object down, and the helpers above it add the seats, pawns,
 * vectors and references. Every key and range must agree with what MatchSave::FromText asks for,
 * as that refuses a save with a missing field. The writer does not check the nesting, so each
 * Begin needs its End and each key exactly one value.
 */
#include "match/MatchSave.h"
#include "match/MatchSaveNames.h"
#include "match/MatchSaveWriter.h"

using MatchSaveNames::StateName;
using MatchSaveNames::StatFields;

namespace {

// The floats are widened to double, so 0.1f appears as 0.10000000149011612; narrowed again on
// reading, it gives the same float.
void WriteVector(MatchSaveWriter& out, const Vec3& v) {
    out.BeginList();
    out.Number(v.x);
    out.Number(v.y);
    out.Number(v.z);
    out.EndList();
}

// Seat first, then pawn, the order in which RefOf takes them apart.
void WriteRef(MatchSaveWriter& out, const SavedPawnRef& ref) {
    out.BeginList();
    out.Int(ref.seat);
    out.Int(ref.pawn);
    out.EndList();
}

void WritePawn(MatchSaveWriter& out, const SavedPawn& pawn) {
    out.BeginObject();
    out.Key("start_index");
    out.Int(pawn.start_index);
    out.Key("nextWaypointIndex");
    out.Int(pawn.nextWaypointIndex);
    out.Key("canMove");
    out.Bool(pawn.canMove);
    out.Key("priority");
    out.Int(pawn.priority);
    out.Key("tappable");
    out.Bool(pawn.tappable);
    out.Key("highlight");
    out.Bool(pawn.highlight);
    out.Key("uniqueHighlight");
    out.Bool(pawn.uniqueHighlight);
    out.Key("position");
    WriteVector(out, pawn.position);
    out.Key("scale");
    WriteVector(out, pawn.scale);
    out.Key("marker");
    WriteVector(out, pawn.marker);
    out.EndObject();
}

void WriteSeat(MatchSaveWriter& out, const SavedSeat& seat) {
    out.BeginObject();
    out.Key("inPlay");
    out.Bool(seat.inPlay);
    out.Key("isAi");
    out.Bool(seat.isAi);
    out.Key("character");
    out.Text(seat.character);
    out.Key("notMute");
    out.Bool(seat.notMute);
    out.Key("state");
    out.Text(StateName(seat.state));
    out.Key("hasNextTurn");
    out.Bool(seat.hasNextTurn);
    out.Key("stats");
    out.BeginObject();
    // The names come from the table the reader uses, so the two cannot drift apart.
    for (const auto& [key, field] : StatFields()) {
        out.Key(key);
        out.Int(seat.stats.*field);
    }
    out.EndObject();
    out.Key("sixCounter");
    out.Int(seat.sixCounter);
    out.Key("face");
    out.Int(seat.face);
    out.Key("base");
    out.Ints(seat.base);
    out.Key("track");
    out.Ints(seat.track);
    out.Key("pawns");
    out.BeginList();
    // The order matters: base, track and the pawn references name a pawn by its position in this
    // list.
    for (const SavedPawn& pawn : seat.pawns) {
        WritePawn(out, pawn);
    }
    out.EndList();
    out.EndObject();
}

}  // namespace

std::string MatchSave::ToText() const {
    MatchSaveWriter out;
    out.BeginObject();
    out.Key("version");
    out.Int(version);
    out.Key("board");
    out.Int(board);
    out.Key("seats");
    out.BeginList();
    for (const SavedSeat& seat : seats) {
        WriteSeat(out, seat);
    }
    out.EndList();
    out.Key("players");
    out.Ints(players);
    out.Key("ranks");
    out.Ints(ranks);
    out.Key("index");
    out.Int(index);
    out.Key("current");
    out.Int(current);
    out.Key("allowRoll");
    out.Bool(allowRoll);
    out.Key("diceSideThrown");
    out.Int(diceSideThrown);
    out.Key("numberOfPlayers");
    out.Int(numberOfPlayers);
    out.Key("numberOfAI");
    out.Int(numberOfAI);
    out.Key("squares");
    out.BeginList();
    for (const SavedSquare& square : squares) {
        out.BeginObject();
        out.Key("square");
        out.Int(square.square);
        out.Key("pawns");
        out.BeginList();
        for (const SavedPawnRef& ref : square.pawns) {
            WriteRef(out, ref);
        }
        out.EndList();
        out.EndObject();
    }
    out.EndList();
    // The key is written even without a pawn, with null as its value, because the reader refuses a
    // missing key.
    out.Key("firstPawn");
    if (firstPawn) {
        WriteRef(out, *firstPawn);
    } else {
        out.Null();
    }
    out.Key("random");
    out.Text(random);
    out.Key("clock");
    out.Number(clock);
    out.Key("start");
    out.Number(start);
    out.Key("turnCalls");
    out.Numbers(turnCalls);
    out.Key("computerRoll");
    // Tested for presence, not for value, so a roll due in 0 seconds is still written as a number.
    if (computerRoll) {
        out.Number(*computerRoll);
    } else {
        out.Null();
    }
    out.Key("voiceWait");
    out.Number(voiceWait);
    out.EndObject();
    std::string& text = out.Result();
    text += '\n';
    // text is a reference to the writer's buffer, so without the move the whole save would be
    // copied. The writer is not used after this.
    return std::move(text);
}
