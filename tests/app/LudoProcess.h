#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A temporary folder removed with everything in it at the end of the test.
struct TempDir {
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ludo-app-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

// What a finished run of the `ludo` program left behind.
struct LudoRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A started run of the `ludo` program, its output going to files in its folder.
struct LudoChild {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

// Start a copy of the program (`binary`) as StartLudo does, with `addEnv` ("NAME=value") added
// to its environment.
inline LudoChild StartLudoBinary(const std::string& binary, const TempDir& folder,
                                 std::vector<std::string> args,
                                 std::initializer_list<const char*> unsetEnv = {},
                                 const std::vector<std::string>& addEnv = {}) {
    args.insert(args.begin(), {binary, "--data-dir", folder / "data", "--network", "offline"});
    const std::string outPath = folder / "stdout.txt";
    const std::string errPath = folder / "stderr.txt";
    // Everything the child needs is made before the fork: it only calls system functions.
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view line(*entry);
        const std::string_view name = line.substr(0, line.find('='));
        bool keep = name != "SDL_AUDIODRIVER";
        for (const char* unset : unsetEnv) {
            keep = keep && name != unset;
        }
        if (keep) {
            env.emplace_back(line);
        }
    }
    env.insert(env.end(), addEnv.begin(), addEnv.end());
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path.c_str()) != 0) {
            _exit(127);
        }
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return {child, outPath, errPath};
}

// Start the built program with these arguments in `folder`, with its own data folder and the
// network off; `unsetEnv` names variables the child must not see.
inline LudoChild StartLudo(const TempDir& folder, std::vector<std::string> args,
                           std::initializer_list<const char*> unsetEnv = {}) {
    return StartLudoBinary(LUDO_BINARY, folder, std::move(args), unsetEnv);
}

// Wait for a started run to end: its status (128 plus the signal's number if one killed it)
// and its output.
inline LudoRun FinishLudo(const LudoChild& child) {
    LudoRun run;
    int raw = 0;
    if (child.pid > 0 && waitpid(child.pid, &raw, 0) == child.pid) {
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    run.out = ReadWhole(child.outPath);
    run.err = ReadWhole(child.errPath);
    return run;
}

// Run the built program to its end (see StartLudo).
inline LudoRun RunLudo(const TempDir& folder, std::vector<std::string> args,
                       std::initializer_list<const char*> unsetEnv = {}) {
    return FinishLudo(StartLudo(folder, std::move(args), unsetEnv));
}
