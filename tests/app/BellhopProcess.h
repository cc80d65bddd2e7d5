#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace Bellhop::Testing
