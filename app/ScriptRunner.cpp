/*
 * Plays a parsed script against the running engine, one step per call of AfterFrame. Each call
 * first charges the frame just finished to the command in progress, then runs commands in order
 * until one has to wait, one fails or the list ends. Run carries out a single command and answers
 * with a Progress; AfterFrame alone turns that into the move to the next command, the exit status
 * and the end of the run. Meanwhile a log listener collects lines, possibly from other threads,
 * for the until-log commands to search and use up.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "app/PrintableText.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/ui/Widget.h"

// Log lines since the script started (or since the last until-log match); the log may call
// in from other threads.
struct ScriptRunner::LogLines {
    // Guards lines: hold it for each read or change of the list.
    std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The %g format drops needless zeros, so a limit of 5 reads "5 s" and one of 2.5 reads "2.5 s".
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// Active objects of that name in the active and the persistent scene.
std::vector<Object*> ActiveNamed(Engine& engine, const std::string& name) {
    std::vector<Object*> found;
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& object : scene->Objects()) {
            if (object->name == name && !object->IsDestroyed() && object->ActiveInHierarchy()) {
                found.push_back(object.get());
            }
        }
    }
    return found;
}

// Tells two failures apart for the message: an object that the wider lookup finds but that is not
// active, and a name that finds nothing. Call it after ActiveNamed has come back empty.
std::string Missing(Engine& engine, const std::string& name) {
    if (engine.FindByName(name, true)) {
        return Quoted(name) + " is not active";
    }
    return "no active object named " + Quoted(name);
}

// Whether an area overlaps a view centred at `center` of the given full size.
bool Overlaps(const Rect& area, Vec2 center, Vec2 viewSize) {
    return area.Right() > center.x - viewSize.x / 2 && area.Left() < center.x + viewSize.x / 2 &&
           area.Top() > center.y - viewSize.y / 2 && area.Bottom() < center.y + viewSize.y / 2;
}

// Why an active object cannot be seen, or nothing if it can (objects that draw nothing
// themselves count as seen).
std::optional<std::string> WhyHidden(Engine& engine, const Object& object) {
    const std::string name = Quoted(object.name);
    if (const auto* widget = object.GetComponent<Widget>()) {
        if (!widget->enabled) {
            return name + " is switched off";
        }
        // The two alphas multiply, so either one at zero hides the widget.
        if (widget->color.a * widget->displayAlpha <= 0) {
            return name + " is fully transparent";
        }
        const Rect area = widget->CanvasRect();
        if (area.size.x <= 0 || area.size.y <= 0) {
            return name + " has no area";
        }
        if (!Overlaps(area, {0, 0}, engine.GetCanvas().VisibleSize())) {
            return name + " is off screen";
        }
        return std::nullopt;
    }
    if (const auto* renderer = object.GetComponent<SpriteRenderer>()) {
        if (!renderer->enabled) {
            return name + " is switched off";
        }
        if (!renderer->sprite) {
            return name + " has no picture";
        }
        if (renderer->color.a <= 0) {
            return name + " is fully transparent";
        }
        const Camera& camera = engine.MainCamera();
        // orthographicSize is half the height of the view: a size of 5 gives a height of 10 and,
        // at an aspect of 1.6, a width of 16.
        const float height = 2 * camera.orthographicSize;
        if (!Overlaps(renderer->WorldBounds(), {camera.position.x, camera.position.y},
                      {height * camera.Aspect(), height})) {
            return name + " is off screen";
        }
    }
    return std::nullopt;
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, bool keepRunningAtEnd)
    : script(std::move(script)),
      keepRunningAtEnd(keepRunningAtEnd),
      logLines(std::make_shared<LogLines>()) {
    // Listening starts here, not at the first until-log, so that command can also match a line
    // logged earlier. The lambda holds its own shared pointer to the lines instead of this, which
    // keeps them alive for as long as the listener exists, whatever becomes of the runner.
    listenerId = Log::AddListener([lines = logLines](Log::Level, std::string_view line) {
        std::lock_guard lock(lines->mutex);
        lines->lines.emplace_back(line);
    });
}

ScriptRunner::~ScriptRunner() {
    StopListening();
}

// May be called repeatedly: an id of 0 means that nothing is registered. AfterFrame calls it at
// the end of the script and the destructor calls it again.
void ScriptRunner::StopListening() {
    if (listenerId != 0) {
        Log::RemoveListener(listenerId);
        listenerId = 0;
    }
}

// Finds a misspelt scene before it costs an until-scene its whole time limit. The first unknown
// name ends the check; names of objects are not looked at here.
bool ScriptRunner::CheckScenes(const Engine& engine, std::string* error) const {
    for (const ScriptCommand& command : script.Commands()) {
        if (command.kind == ScriptCommand::Kind::UntilScene && !engine.HasScene(command.argument)) {
            *error =
                script.Where(command) + ": there is no scene named " + Quoted(command.argument);
            return false;
        }
    }
    return true;
}

// Call it once after each frame, since every call counts as one frame for the command in progress.
// It returns true while the run should go on and false once the script has ended it; after that,
// further calls change nothing.
bool ScriptRunner::AfterFrame(Engine& engine) {
    if (finished) {
        return false;
    }
    const auto& commands = script.Commands();
    if (commandStarted) {
        const Time& time = engine.GetTime();
        // With the time scale at zero deltaTime would not advance, so unscaled time is counted
        // instead. Otherwise a wait or a time limit would hang in a paused game.
        elapsed += time.timeScale > 0 ? time.deltaTime : time.unscaledDeltaTime;
        --framesLeft;
    }
    // Commands that finish at once follow each other within the same frame. "frames 2" starts with
    // framesLeft at 2, waits, is lowered to 1 and then to 0 by the next two calls, and lets the
    // following command run in that second call.
    while (next < commands.size()) {
        if (!commandStarted) {
            commandStarted = true;
            elapsed = 0;
            framesLeft = commands[next].count;
        }
        switch (Run(commands[next], engine)) {
            case Progress::Waiting:
                return true;
            case Progress::Done:
                commandStarted = false;
                ++next;
                // Leaves the switch, not the loop, so the next command starts straight away with
                // fresh counters.
                break;
            case Progress::Failed:
                // A failure sets the exit status and ends the script but does not call
                // engine.Quit; the caller learns of it from the false returned.
                finished = true;
                exitStatus = 1;
                StopListening();
                return false;
            case Progress::Quit:
                finished = true;
                StopListening();
                engine.Quit();
                return false;
        }
    }
    // Reached when no commands are left. With keepRunningAtEnd the game goes on and each later
    // frame comes through here again, which StopListening allows.
    StopListening();
    if (keepRunningAtEnd) {
        return true;
    }
    finished = true;
    return false;
}

ScriptRunner::Progress ScriptRunner::Run(const ScriptCommand& command, Engine& engine) {
    using Kind = ScriptCommand::Kind;
    // Time checks allow a hair of rounding so that 60 frames of 1/60 s make a second.
    const bool timeUp = elapsed + 1e-6 >= command.seconds;
    switch (command.kind) {
        case Kind::Tap:
            return Tap(command, engine);
        case Kind::Wait:
            return timeUp ? Progress::Done : Progress::Waiting;
        case Kind::Frames:
            return framesLeft <= 0 ? Progress::Done : Progress::Waiting;
        case Kind::UntilScene:
            // The condition is tested before the time limit, here and in the other until-
            // commands. A scene that arrives in the last frame still counts, and a limit of 0
            // means one look.
            if (engine.ActiveScene().Name() == command.argument) {
                return Progress::Done;
            }
            return timeUp ? UntilTimeout(command, "still in " + Quoted(engine.ActiveScene().Name()))
                          : Progress::Waiting;
        case Kind::UntilLog:
            if (TakeLogMatch(command.argument)) {
                return Progress::Done;
            }
            return timeUp
                       ? UntilTimeout(command, "no log line containing " + Quoted(command.argument))
                       : Progress::Waiting;
        case Kind::UntilVisible:
            // One visible object among several of the same name is enough. WhyHidden returns the
            // reason for not being seen, so an empty result is the good case.
            for (Object* object : ActiveNamed(engine, command.argument)) {
                if (!WhyHidden(engine, *object)) {
                    return Progress::Done;
                }
            }
            return timeUp ? UntilTimeout(command, Quoted(command.argument) + " is not visible")
                          : Progress::Waiting;
        case Kind::HoldKey:
        case Kind::ReleaseKey:
            // Script keys count from 1 and Key values from 0, so "hold-key 1" becomes value 0. The
            // runner does not let go of a held key by itself; that takes a release-key with the
            // same number.
            engine.GetInput().SetKeyHeld(static_cast<Key>(command.count - 1),
                                         command.kind == Kind::HoldKey);
            return Progress::Done;
        case Kind::Back:
            // A press and release of the back key, as a person gives it; the next command
            // comes after the frame that felt it.
            if (framesLeft < command.count) {
                return Progress::Done;
            }
            engine.GetInput().SetKeyHeld(Key::Back, true);
            engine.GetInput().SetKeyHeld(Key::Back, false);
            return Progress::Waiting;
        case Kind::ExpectVisible:
            return ExpectVisible(command, engine);
        case Kind::LogPosition:
            return LogPosition(command, engine);
        case Kind::Screenshot: {
            // The picture is written in place: never into a device, a pipe or through a link.
            std::string refused;
            if (!DataFolder::CanReplace(command.argument, &refused)) {
                return Fail(command, "cannot save the picture: " + refused);
            }
            if (!engine.TakeScreenshot(command.argument)) {
                return Fail(command, "cannot save the picture " + Quoted(command.argument));
            }
            return Progress::Done;
        }
        case Kind::Quit:
            return Progress::Quit;
    }
    return Progress::Done;
}

// Acts at once or fails; it does not wait for the object to appear. A script that expects a delay
// puts an until-visible first. A name shared by several active objects is refused, since there
// would be no telling which one was meant.
ScriptRunner::Progress ScriptRunner::Tap(const ScriptCommand& command, Engine& engine) {
    const auto named = ActiveNamed(engine, command.argument);
    if (named.empty()) {
        return Fail(command, Missing(engine, command.argument));
    }
    if (named.size() > 1) {
        return Fail(command, std::to_string(named.size()) + " active objects are named " +
                                 Quoted(command.argument));
    }
    if (!engine.GetInput().TapObject(*named.front())) {
        return Fail(command, Quoted(command.argument) + " cannot take a tap now");
    }
    return Progress::Done;
}

ScriptRunner::Progress ScriptRunner::ExpectVisible(const ScriptCommand& command, Engine& engine) {
    const auto named = ActiveNamed(engine, command.argument);
    if (named.empty()) {
        return Fail(command, Missing(engine, command.argument));
    }
    std::optional<std::string> reason;
    for (Object* object : named) {
        reason = WhyHidden(engine, *object);
        if (!reason) {
            return Progress::Done;
        }
    }
    // The list was not empty and no object was visible, so reason is set; it is the one for the
    // last object looked at.
    return Fail(command, *reason);
}

ScriptRunner::Progress ScriptRunner::LogPosition(const ScriptCommand& command, Engine& engine) {
    const auto named = ActiveNamed(engine, command.argument);
    // The name must stand for exactly one active object, as one line can give only one position.
    if (named.size() != 1) {
        return Fail(command, named.empty()
                                 ? Missing(engine, command.argument)
                                 : std::to_string(named.size()) + " active objects are named " +
                                       Quoted(command.argument));
    }
    // Where a finger would tap it: a widget's centre, or the centre of the object's collider.
    const Object& object = *named.front();
    Vec2 pixel;
    if (const auto* widget = object.GetComponent<Widget>()) {
        pixel = engine.GetCanvas().CanvasToScreen(widget->CanvasRect().center);
    } else if (const auto* collider = object.GetComponent<BoxCollider2D>()) {
        const Vec2 center = collider->WorldRect().center;
        pixel = engine.MainCamera().WorldToScreen({center.x, center.y, 0});
    } else {
        // With neither a widget nor a box collider, the object's own position stands in for the
        // centre.
        pixel = engine.MainCamera().WorldToScreen(object.Position());
    }
    Log::Info("Position of " + command.argument + ": " + std::to_string(std::lround(pixel.x)) +
              " " + std::to_string(std::lround(pixel.y)));
    return Progress::Done;
}

// Adds the limit to the reason, giving a message such as: play.txt:3: until-scene Board 5: still
// in "Menu" after 5 s.
ScriptRunner::Progress ScriptRunner::UntilTimeout(const ScriptCommand& command,
                                                  const std::string& reason) {
    return Fail(command, reason + " after " + SecondsText(command.seconds));
}

ScriptRunner::Progress ScriptRunner::Fail(const ScriptCommand& command, const std::string& reason) {
    // The text passes through PrintableText because names and script lines may hold control bytes.
    // The newline is added afterwards, or it would be written out as \x0a.
    std::fputs((PrintableText(script.Where(command) + ": " + reason) + "\n").c_str(), stderr);
    return Progress::Failed;
}

// Removes the matching line and all lines before it, so successive until-log commands match in the
// order of the log. With lines A, B and C, a match on B leaves C. Without a match the list stays
// whole for the next frame. Do not log while the mutex is held here: the listener locks the same
// one.
bool ScriptRunner::TakeLogMatch(const std::string& text) {
    std::lock_guard lock(logLines->mutex);
    auto& lines = logLines->lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) {
            lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return true;
        }
    }
    return false;
}
