#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"

class Engine;
class Object;

// Plays a script against the running game, as a person would, one command after another.
// The driver calls AfterFrame after every frame; waits count game time (real frame time
// while the game is paused, so a script never hangs). A failed check prints
// "file:line: command: reason" on stderr and ends the run with status 1.
class ScriptRunner {
public:
    // Start listening to the log; `keepRunningAtEnd` leaves the game running once the last
    // command is done (a window), otherwise the run ends there with status 0.
    ScriptRunner(Script script, bool keepRunningAtEnd);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Check that every scene the script waits for is registered; the reason if one is not.
    bool CheckScenes(const Engine& engine, std::string* error) const;
    // Run commands until one has to wait for later frames; false ends the run.
    bool AfterFrame(Engine& engine);
    // Whether the script has ended the run (quit, the last command in a headless run, or a
    // failure).
    bool Finished() const { return finished; }
    // The program's exit status once Finished: 0, or 1 after a failure.
    int ExitStatus() const { return exitStatus; }

private:
    struct LogLines;
    enum class Progress { Done, Waiting, Failed, Quit };

    Progress Run(const ScriptCommand& command, Engine& engine);
    Progress Tap(const ScriptCommand& command, Engine& engine);
    Progress ExpectVisible(const ScriptCommand& command, Engine& engine);
    Progress LogPosition(const ScriptCommand& command, Engine& engine);
    Progress UntilTimeout(const ScriptCommand& command, const std::string& reason);
    Progress Fail(const ScriptCommand& command, const std::string& reason);
    bool TakeLogMatch(const std::string& text);
    void StopListening();

    Script script;
    bool keepRunningAtEnd;
    std::size_t next = 0;
    bool commandStarted = false;
    // Time counted by the current command: game seconds, or real ones while paused.
    double elapsed = 0;
    long framesLeft = 0;
    bool finished = false;
    int exitStatus = 0;
    std::shared_ptr<LogLines> logLines;
    int listenerId = 0;
};
