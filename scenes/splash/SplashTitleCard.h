#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class Object;
class RawImageWidget;
class Scene;
struct SceneData;

// The game's own title card on the splash when no sponsor picture is shown: its name and the
// four pawns, which drop in one after another. Hidden for good once a sponsor picture shows.
//
// Object names: "TitleCard" with "TitleCardName" and "TitleCardPawn-0".."-3".
class SplashTitleCard : public Behaviour {
public:
    // Build the card in front of what the scene holds so far; it watches this picture.
    static SplashTitleCard* Build(Scene& scene, const SceneData& data,
                                  Handle<RawImageWidget> sponsorPicture);

    // Seconds from the first frame until the last pawn has landed.
    static constexpr double EntranceSeconds = 0.7;

    void Update() override;

private:
    Handle<RawImageWidget> sponsor;
    Object* card = nullptr;
    Object* name = nullptr;
    std::array<Object*, 4> pawns{};
    double startedAt = -1;
};
