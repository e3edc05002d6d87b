/*
 * Plays short scripts against a small fixture scene inside the test process and checks how each
 * run ends, what it writes to stderr and how many frames it takes. The fixture class owns a
 * headless engine; Play parses a script, then alternates one engine step with one call of the
 * runner's AfterFrame until the runner says it is done. Two tables drive most of the checks, one
 * for outcomes and messages and one for the length of waits. The remaining tests look at what a
 * script leaves behind in the engine, or use a runner directly where Play does not fit.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "tests/app/CaseName.h"
#include "tests/app/LudoProcess.h"

namespace {

Object* AddWidget(Scene& scene, const std::string& name, Vec2 at = {}) {
    Object* object = scene.CreateObject(name);
    object->localPosition = {at.x, at.y, 0};
    auto* image = object->AddComponent<ImageWidget>();
    image->fill = true;
    return object;
}

// Returns the component and not its object, so that a caller can set the button up in the same
// statement; Owner() leads back to the object.
ButtonWidget* AddButton(Scene& scene, const std::string& name) {
    return scene.CreateObject(name)->AddComponent<ButtonWidget>();
}

// Without a picture the object still gets its renderer, but the renderer has no sprite. That is
// the difference between "Pawn" and "Bare", which stand at the same place.
Object* AddPawn(Scene& scene, const std::string& name, Vec3 at, bool withPicture = true) {
    Object* object = scene.CreateObject(name);
    object->localPosition = at;
    auto* renderer = object->AddComponent<SpriteRenderer>();
    if (withPicture) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = Assets::Placeholder();
        renderer->sprite = sprite;
    }
    return object;
}

// One object per way a script can find, miss, tap or see something.
void BuildFixture(Scene& scene) {
    // The handler outlives this function, so the count is held by a shared pointer that the
    // handler owns a share of. It is raised before it is logged: the first press writes "Button
    // pressed 1".
    auto presses = std::make_shared<int>(0);
    AddButton(scene, "Button")->onClick = [presses] {
        Log::Info("Button pressed " + std::to_string(++*presses));
    };
    AddButton(scene, "SceneButton")->onClick = [] { Engine::Current().LoadScene("Other"); };
    // Two objects of one name make a lookup by name ambiguous, which a script has to report with
    // the number found.
    AddButton(scene, "Twin");
    AddButton(scene, "Twin");
    AddButton(scene, "Locked")->interactable = false;
    AddButton(scene, "Hidden")->Owner()->SetActive(false);
    scene.CreateObject("Plain");
    // "Ghost" and "Faded" reach full transparency by different fields, the colour's alpha and
    // displayAlpha, and either one alone must make the object count as invisible.
    AddWidget(scene, "Ghost")->GetComponent<ImageWidget>()->color.a = 0;
    AddWidget(scene, "Faded")->GetComponent<ImageWidget>()->displayAlpha = 0;
    AddWidget(scene, "Far", {1000, 0});
    AddPawn(scene, "Pawn", {0, 0, 0});
    AddPawn(scene, "PawnFar", {100, 0, 0});
    AddPawn(scene, "Bare", {0, 0, 0}, false);
}

// A headless engine on the fixture scene, playing scripts frame by frame at 60 Hz.
class ScriptRunnerTest : public testing::Test {
protected:
    ScriptRunnerTest() : engine(Options()) {
        // The cases compare stderr as a whole, so console logging is off while a test runs; the
        // destructor turns it on again for whatever runs next in the process.
        Log::SetConsole(false);
        engine.RegisterScene("Fixture", BuildFixture);
        engine.RegisterScene("Other", [](Scene& scene) { scene.CreateObject("OtherRoot"); });
        engine.LoadScene("Fixture");
    }
    ~ScriptRunnerTest() override { Log::SetConsole(true); }

    EngineOptions Options() const {
        EngineOptions options;
        options.headless = true;
        options.dataDir = folder.path;
        options.network = NetworkMode::Offline;
        return options;
    }

    struct Outcome {
        int status = -1;
        std::string err;
        // Frames run after the first one, on which the script starts.
        std::uint64_t frames = 0;
    };

    // Scripts are parsed under the name "f.txt", which is why the expected messages begin with it.
    // The default limit of 600 steps is ten seconds at 60 Hz, well above the longest wait in the
    // tables, so a script that hangs ends in a failed check instead of blocking the test run.
    Outcome Play(const std::string& text, int maxFrames = 600) {
        std::string error;
        auto script = Script::Parse(text, "f.txt", &error);
        EXPECT_TRUE(script) << error;
        ScriptRunner runner(std::move(*script), false);
        testing::internal::CaptureStderr();
        const std::uint64_t start = engine.GetTime().frameCount;
        for (int i = 0; i < maxFrames; ++i) {
            // The step comes first because the runner acts on a frame that has just ended.
            engine.Step(1.0f / 60);
            if (!runner.AfterFrame(engine)) {
                break;
            }
        }
        Outcome outcome;
        // The capture is closed before the check below, so that a failure message of the test
        // itself does not end up in the text being compared.
        outcome.err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(runner.Finished()) << "the script did not end";
        outcome.status = runner.ExitStatus();
        // The first step only gets the script started and is not counted. "frames 3" needs four
        // steps, and 4 - 1 gives 3.
        outcome.frames = engine.GetTime().frameCount - start - 1;
        return outcome;
    }

    // Declared before the engine on purpose: members are built in this order, and Options() reads
    // the folder's path while the engine is being constructed. The folder is also destroyed after
    // the engine, which uses it as its data directory.
    TempDir folder;
    Engine engine;
};

struct RunCase {
    std::string script;
    int status;
    // The whole of stderr: empty for a run that passes.
    std::string err;
};

// GoogleTest finds this by argument lookup and prints the script in failure messages in place of
// the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.script;
}

class ScriptRunnerCases : public ScriptRunnerTest, public testing::WithParamInterface<RunCase> {};

TEST_P(ScriptRunnerCases, PassOrFailNamingTheLine) {
    const Outcome outcome = Play(GetParam().script);
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_EQ(outcome.err, GetParam().err);
}

// A message is built from the script name, the line, the command as written and the reason. The
// last word of an until command is its limit in seconds, so "until-log Button pressed 1 0" looks
// for "Button pressed 1" with a limit of 0. The row with two until-log commands shows that a log
// line satisfies only one wait: the first takes the press, and the second runs into its limit. A
// script may also end without quit and still pass, and control characters in a name are written as
// escapes.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptRunnerCases,
    testing::Values(
        RunCase{"tap Button\nuntil-log Button pressed 1 0\nquit", 0, ""},
        RunCase{"frames 3", 0, ""},
        RunCase{"expect-visible Button\nexpect-visible Pawn\nexpect-visible Plain", 0, ""},
        RunCase{"tap SceneButton\nuntil-scene Other 1\nexpect-visible OtherRoot\nquit", 0, ""},
        RunCase{"tap Button\nuntil-log Button pressed 0\nuntil-log Button pressed 1", 1,
                "f.txt:3: until-log Button pressed 1: no log line containing \"Button pressed\" "
                "after 1 s\n"},
        RunCase{"wait 0.1\nuntil-scene Other 1", 1,
                "f.txt:2: until-scene Other 1: still in \"Fixture\" after 1 s\n"},
        RunCase{"tap Twin", 1, "f.txt:1: tap Twin: 2 active objects are named \"Twin\"\n"},
        RunCase{"tap Nobody", 1, "f.txt:1: tap Nobody: no active object named \"Nobody\"\n"},
        RunCase{"tap Hidden", 1, "f.txt:1: tap Hidden: \"Hidden\" is not active\n"},
        RunCase{"tap Plain", 1, "f.txt:1: tap Plain: \"Plain\" cannot take a tap now\n"},
        RunCase{"tap Locked", 1, "f.txt:1: tap Locked: \"Locked\" cannot take a tap now\n"},
        RunCase{"log-position Twin", 1,
                "f.txt:1: log-position Twin: 2 active objects are named \"Twin\"\n"},
        RunCase{"log-position Hidden", 1,
                "f.txt:1: log-position Hidden: \"Hidden\" is not active\n"},
        RunCase{"expect-visible Ghost", 1,
                "f.txt:1: expect-visible Ghost: \"Ghost\" is fully transparent\n"},
        RunCase{"expect-visible Faded", 1,
                "f.txt:1: expect-visible Faded: \"Faded\" is fully transparent\n"},
        RunCase{"expect-visible Far", 1, "f.txt:1: expect-visible Far: \"Far\" is off screen\n"},
        RunCase{"expect-visible PawnFar", 1,
                "f.txt:1: expect-visible PawnFar: \"PawnFar\" is off screen\n"},
        RunCase{"expect-visible Bare", 1,
                "f.txt:1: expect-visible Bare: \"Bare\" has no picture\n"},
        RunCase{"expect-visible Hidden", 1,
                "f.txt:1: expect-visible Hidden: \"Hidden\" is not active\n"},
        RunCase{"screenshot shot.png", 1,
                "f.txt:1: screenshot shot.png: cannot save the picture \"shot.png\"\n"},
        RunCase{"screenshot /dev/null", 1,
                "f.txt:1: screenshot /dev/null: cannot save the picture: /dev/null is a device, "
                "not a regular file\n"},
        RunCase{"tap A\x1b[2J", 1,
                "f.txt:1: tap A\\x1b[2J: no active object named \"A\\x1b[2J\"\n"}),
    [](const testing::TestParamInfo<RunCase>& info) {
        return CaseName(info.index, {info.param.script});
    });

struct WaitCase {
    std::string script;
    float timeScale;
    std::uint64_t frames;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.script << " at time scale " << c.timeScale;
}

class ScriptWaits : public ScriptRunnerTest, public testing::WithParamInterface<WaitCase> {};

// Waits follow game time, and real frame time while the game is paused, so they never hang.
TEST_P(ScriptWaits, LastTheRightNumberOfFrames) {
    // The scale has to be set before Play, as the waits are measured from the frames it runs.
    engine.SetTimeScale(GetParam().timeScale);
    // Only the length is compared. The until rows end by running out of time, so their status
    // would not be 0.
    EXPECT_EQ(Play(GetParam().script).frames, GetParam().frames);
}

// At scale 1, half a second is 0.5 * 60 = 30 frames. At scale 0.5 each step moves the game by
// 1/120 s, which makes it 60. At scale 0 game time stands still and the real step of 1/60 s
// counts, so it is 30 again, and the limits of until commands work the same way.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptWaits,
    testing::Values(WaitCase{"wait 0.5", 1, 30}, WaitCase{"wait 0.5", 0.5f, 60},
                    WaitCase{"wait 0.5", 0, 30}, WaitCase{"wait 0", 1, 0},
                    WaitCase{"frames 10", 0, 10}, WaitCase{"until-scene Other 0.5", 0, 30},
                    WaitCase{"until-log never logged 1", 0, 60}),
    [](const testing::TestParamInfo<WaitCase>& info) {
        // The script "wait 0.5" stands in three rows, so the time scale goes into the name as
        // well.
        return CaseName(info.index, {info.param.script, std::to_string(info.param.timeScale)});
    });

TEST_F(ScriptRunnerTest, HoldsAndReleasesNumberKeys) {
    Play("hold-key 3\nhold-key 6\nrelease-key 6");
    // Key 3 is never released by the script, so it must still be down after the runner has gone.
    EXPECT_TRUE(engine.GetInput().IsKeyHeld(Key::Digit3));
    EXPECT_FALSE(engine.GetInput().IsKeyHeld(Key::Digit6));
}

TEST_F(ScriptRunnerTest, LogPositionWritesThePixelAFingerWouldTouch) {
    Object* button = engine.FindByName("Button", false);
    button->localPosition = {120, -200, 0};
    Object* pawn = engine.FindByName("Pawn", false);
    pawn->localPosition = {1.5f, 2, 0};
    std::vector<std::string> lines;
    // The listener keeps only position lines and writes to a local vector by reference, so it has
    // to be removed before this test returns.
    const int id = Log::AddListener([&](Log::Level, std::string_view line) {
        if (line.starts_with("Position of ")) {
            lines.emplace_back(line);
        }
    });
    EXPECT_EQ(Play("log-position Button\nlog-position Pawn").status, 0);
    Log::RemoveListener(id);
    // A widget is placed in canvas units and a pawn in world units, so the expected pixels come
    // from two different conversions, each then rounded to whole pixels.
    const Vec2 buttonPixel = engine.GetCanvas().CanvasToScreen({120, -200});
    const Vec2 pawnPixel = engine.MainCamera().WorldToScreen({1.5f, 2, 0});
    auto line = [](const std::string& name, Vec2 p) {
        return "Position of " + name + ": " + std::to_string(std::lround(p.x)) + " " +
               std::to_string(std::lround(p.y));
    };
    EXPECT_EQ(lines,
              (std::vector<std::string>{line("Button", buttonPixel), line("Pawn", pawnPixel)}));
    // Were the two pixels alike, the comparison above could not tell one conversion from the
    // other.
    EXPECT_NE(buttonPixel.x, pawnPixel.x);
}

TEST_F(ScriptRunnerTest, QuitAsksTheEngineToStop) {
    Play("quit");
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(ScriptRunnerTest, AWindowKeepsRunningAfterTheLastCommand) {
    std::string error;
    // The second argument is what keeps the runner going: with true, AfterFrame still asks for
    // more frames after "frames 1" is over, and the runner does not report itself finished.
    ScriptRunner runner(*Script::Parse("frames 1", "f.txt", &error), true);
    for (int i = 0; i < 5; ++i) {
        engine.Step(1.0f / 60);
        EXPECT_TRUE(runner.AfterFrame(engine));
    }
    EXPECT_FALSE(runner.Finished());
}

TEST_F(ScriptRunnerTest, RejectsWaitingForASceneThatDoesNotExist) {
    std::string error;
    ScriptRunner runner(*Script::Parse("frames 1\nuntil-scene Nowhere 2", "f.txt", &error), false);
    EXPECT_FALSE(runner.CheckScenes(engine, &error));
    EXPECT_EQ(error, "f.txt:2: until-scene Nowhere 2: there is no scene named \"Nowhere\"");
}

}  // namespace
