#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/storage/ScratchFolder.h"

extern char** environ;

namespace Bellhop::Testing {

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

// This process's environment with `variables` ("NAME=value") added, each
// replacing a variable of the same name; null-terminated, pointing into
// `variables` (which may grow) and environ.
// A test waits for no click: the game's message box stays shut unless a test
// asks for it by name.
inline std::vector<char*> MergedEnvironment(std::vector<std::string>& variables) {
    if (std::none_of(variables.begin(), variables.end(),
                     [](const std::string& v) { return v.starts_with("BELLHOP_MESSAGE_BOX="); }))
        variables.insert(variables.begin(), "BELLHOP_MESSAGE_BOX=off");
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& v : variables) {
            replaced = replaced || entry.starts_with(v.substr(0, v.find('=') + 1));
        }
        if (!replaced)
            envp.push_back(*e);
    }
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    return envp;
}

// Runs `argv` (argv[0] looked up on PATH) with, added to this process's
// environment, `environment` ("NAME=value", replacing a variable of the same
// name). stdout and stderr go to files so that neither pipe can fill up and
// stall the child. A program that cannot be started gives status -1.
inline ProcessResult RunProcess(std::vector<std::string> argv,
                                const std::vector<std::string>& environment = {}) {
    ScratchFolder capture;
    const std::string outPath = (capture / "out").string();
    const std::string errPath = (capture / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp = MergedEnvironment(variables);
    ProcessResult result;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ScratchFolder::Read(outPath);
    result.err = ScratchFolder::Read(errPath);
    return result;
}

// Runs the built game binary with `args`; see RunProcess.
inline ProcessResult RunBellhopProcess(const std::vector<std::string>& args,
                                       const std::vector<std::string>& environment = {}) {
    std::vector<std::string> argv{BELLHOP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult result = RunProcess(std::move(argv), environment);
    if (result.status == -1 && result.err.empty())
        ADD_FAILURE() << "cannot start " << BELLHOP_BINARY;
    return result;
}

// The built game started with `args` and left running (its output dropped)
// until Kill() or the end of this object.
class RunningBellhop {
public:
    explicit RunningBellhop(const std::vector<std::string>& args) {
        std::vector<std::string> argv{BELLHOP_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& arg : argv)
            raw.push_back(arg.data());
        raw.push_back(nullptr);
        std::vector<std::string> variables{"ASAN_OPTIONS=detect_leaks=0"};
        std::vector<char*> envp = MergedEnvironment(variables);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
        if (posix_spawn(&_pid, raw[0], &actions, nullptr, raw.data(), envp.data()) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningBellhop() { Kill(); }
    RunningBellhop(const RunningBellhop&) = delete;
    RunningBellhop& operator=(const RunningBellhop&) = delete;

    bool Started() const { return _pid > 0; }
    // Whether it is still running (not yet exited).
    bool Running() {
        int status = 0;
        if (_pid > 0 && waitpid(_pid, &status, WNOHANG) == _pid)
            _pid = -1;  // reaped: never signal that number again
        return _pid > 0;
    }
    // Ends it at once, as a crash or a power cut would, and waits for it.
    void Kill() {
        if (_pid <= 0)
            return;
        kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
};

}  // namespace Bellhop::Testing
