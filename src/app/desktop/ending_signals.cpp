#include "app/desktop/ending_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace vedrik::platform {

namespace {

int programPid = 0;
// Where the kernel lists the children of the main thread, which starts them all.
char childrenPath[64] = "";

// Only calls that are safe in a signal handler.
void endBySignal(int signal) {
    const int fd = open(childrenPath, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char list[1024];
        const ssize_t n = read(fd, list, sizeof list);
        close(fd);
        pid_t child = 0;
        for (ssize_t i = 0; i <= n; ++i) {
            if (i < n && list[i] >= '0' && list[i] <= '9') {
                child = child * 10 + (list[i] - '0');
                continue;
            }
            if (child > 0) kill(child, SIGKILL);
            child = 0;
        }
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// In every child forked (a message box's process among them).
void childAfterFork() { dieWithParent(programPid); }

}  // namespace

void dieWithParent(int parentPid) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the call.
    if (getppid() != parentPid) _exit(127);
}

void endOnSignals() {
    programPid = int(getpid());
    std::snprintf(childrenPath, sizeof childrenPath, "/proc/%d/task/%d/children", programPid, programPid);
    pthread_atfork(nullptr, nullptr, childAfterFork);
    struct sigaction ending {};
    ending.sa_handler = endBySignal;
    sigemptyset(&ending.sa_mask);
    sigaddset(&ending.sa_mask, SIGINT);
    sigaddset(&ending.sa_mask, SIGTERM);
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) sigaction(signal, &ending, nullptr);
    }
}

}  // namespace vedrik::platform
