#pragma once
// A second party in a forked process: it runs fn and reports through its
// exit code (0 = passed), with no test framework in the child.
#include <sys/wait.h>
#include <unistd.h>

template <typename F>
int iInChild(F fn) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(fn());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}
