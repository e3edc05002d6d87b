#pragma once

#include <string>

// One line of a script that drives the game, checked and ready to run.
struct ScriptCommand {
    // What the line asks for.
    enum class Kind {
        Tap,
        Wait,
        Frames,
        UntilScene,
        UntilLog,
        UntilVisible,
        HoldKey,
        ReleaseKey,
        Back,
        ExpectVisible,
        LogPosition,
        Screenshot,
        Quit,
    };

    // What the line asks for.
    Kind kind = Kind::Quit;
    // The object, scene, log text or file the command names.
    std::string argument;
    // Seconds to wait, or the time limit of an `until-` command.
    double seconds = 0;
    // Frames to wait, or the key (1..6) to hold or release; 1 for the back key's frame.
    long count = 0;
    // Line number in the script, from 1.
    int line = 0;
    // The line as written, without surrounding blanks.
    std::string source;
};
