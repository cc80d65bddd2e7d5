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

// Runs the built game binary with `args` and, added to this process's
// environment, `environment` ("NAME=value"). stdout and stderr go to files so
// that neither pipe can fill up and stall the child.
inline ProcessResult RunBellhopProcess(const std::vector<std::string>& args,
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
    std::string binary = BELLHOP_BINARY;
    std::vector<std::string> copies = args;
    std::vector<char*> argv{binary.data()};
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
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
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << binary;
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ScratchFolder::Read(outPath);
    result.err = ScratchFolder::Read(errPath);
    return result;
}

}  // namespace Bellhop::Testing
