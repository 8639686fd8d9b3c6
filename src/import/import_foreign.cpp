#include "import/import_foreign.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "import/triangle_wire.h"

extern char** environ;

namespace vedrik::io {

namespace {

bool executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The read end of the helper's stdout, with a deadline: a read that would
// pass it gives nothing, as at the end of the stream, and marks the timeout.
struct TimedPipe {
    int fd;
    double deadline;
    bool timedOut = false;
    bool failed = false;

    size_t read(uint8_t* into, size_t n) {
        for (;;) {
            const double left = deadline - now();
            if (left <= 0) {
                timedOut = true;
                return 0;
            }
            pollfd p{fd, POLLIN, 0};
            const int ready = poll(&p, 1, int(left * 1000) + 1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) {
                failed = true;
                return 0;
            }
            if (ready == 0) continue;  // the deadline is checked above
            const ssize_t got = ::read(fd, into, n);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got < 0) {
                failed = true;
                return 0;
            }
            return size_t(got);
        }
    }
};

}  // namespace

std::string importerPath() {
    if (const char* named = std::getenv(ImporterVariable); named && *named) return named;
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, size_t(n));
        dir.erase(dir.find_last_of('/') + 1);
        if (executable(dir + ImporterName)) return dir + ImporterName;
    }
#ifdef VEDRIK_IMPORTER_BUILD_PATH
    if (executable(VEDRIK_IMPORTER_BUILD_PATH)) return VEDRIK_IMPORTER_BUILD_PATH;
#endif
    return {};
}

ImportResult importForeignModel(const std::string& path, const ImportOptions& options) {
    ImportResult result;
    const std::string importer = options.importerPath.empty() ? importerPath() : options.importerPath;
    if (!executable(importer)) {
        result.reason = std::string("the importer ") + ImporterName + " is not installed beside the program";
        return result;
    }

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        result.reason = std::string("cannot start the importer: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Nothing else of ours reaches the parser: not the display connection,
    // not a file some library left open without close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The helper starts with every signal at its default and none blocked,
    // whatever this process ignores or blocks (a broken pipe must end it).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    int seconds = options.cpuSeconds;
    if (seconds <= 0) {
        seconds = ImporterCpuSeconds;
        if (const char* set = std::getenv(ImporterSecondsVariable)) {
            char* end = nullptr;
            const long v = std::strtol(set, &end, 10);
            if (end != set && *end == 0 && v >= 1 && v <= 600) seconds = int(v);
        }
    }
    // No shell: the model's path is one argument, after "--", whatever it holds.
    std::string argv0 = importer, secondsOption = "--seconds", secondsValue = std::to_string(seconds),
                separator = "--", file = path;
    char* argv[] = {argv0.data(), secondsOption.data(), secondsValue.data(), separator.data(), file.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, importer.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        result.reason = "cannot start the importer " + importer + ": " + std::strerror(spawned);
        return result;
    }

    const int wallSeconds = importerWallSeconds(seconds);
    TimedPipe pipe{out[0], now() + wallSeconds};
    WireResult answer = readWire([&pipe](uint8_t* into, size_t n) { return pipe.read(into, n); });
    close(out[0]);
    // A helper past its time, or one that sends what is no answer, is
    // stopped; one whose answer ends early has most likely ended itself.
    const bool stopped = pipe.timedOut || (answer.broken && !answer.truncated);
    if (stopped) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    // What ended the helper comes first: a stream cut short by a crash is
    // the crash's doing.
    if (pipe.timedOut) {
        result.reason = "the importer took longer than " + std::to_string(wallSeconds) + " s and was stopped";
    } else if (stopped) {
        result.reason = answer.error;
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
        result.reason = "the importer used up its " + std::to_string(seconds) + " s of processor time";
    } else if (WIFSIGNALED(status)) {
        result.reason = "the importer stopped (signal " + std::to_string(WTERMSIG(status)) + ")";
    } else if (answer.truncated && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        result.reason = "the importer failed (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
    } else if (!answer.ok()) {
        result.reason = answer.error;
        result.unknownFormat = !answer.broken && answer.kind == WireNoReaderKind;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.reason = "the importer failed (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
    } else if (pipe.failed) {
        result.reason = "cannot read the importer's answer";
    } else {
        result.mesh = std::move(answer.mesh);
    }
    return result;
}

}  // namespace vedrik::io
