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
#include <filesystem>
#include <string_view>
#include <vector>

#include "import/triangle_wire.h"
#include "import/valid_utf8.h"

extern char** environ;

namespace vedrik::io {

namespace {

bool executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// The monotonic clock keeps a change of the system's date from moving the deadline.
double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The last bytes the helper wrote to stderr, where the parser's own words on
// a crash go ("free(): invalid pointer", a failed assertion); older bytes are
// dropped as newer ones come, so a flood costs nothing but what is kept.
struct StderrTail {
    static constexpr size_t Kept = 4096;
    std::string bytes;
    bool dropped = false;  // older bytes were let go: the first line is cut

    void add(const char* data, size_t n) {
        bytes.append(data, n);
        if (bytes.size() > 2 * Kept) {
            bytes.erase(0, bytes.size() - Kept);
            dropped = true;
        }
    }
};

// The read ends of the helper's stdout (its answer) and stderr, with one
// deadline. read() gives the answer's bytes, taking in whatever stderr holds
// meanwhile, so that neither pipe ever fills and blocks the helper; a read
// that would pass the deadline gives nothing, as at the end of the stream,
// and marks the timeout.
struct TimedPipe {
    int fd;
    int errFd;
    double deadline;
    StderrTail tail;
    bool timedOut = false;
    bool failed = false;

    // Reads what stderr holds, if anything; false at its end.
    bool takeStderr() {
        char buffer[4096];
        const ssize_t got = ::read(errFd, buffer, sizeof buffer);
        if (got > 0) tail.add(buffer, size_t(got));
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        return got > 0;
    }

    size_t read(uint8_t* into, size_t n) {
        for (;;) {
            const double left = deadline - now();
            if (left <= 0) {
                timedOut = true;
                return 0;
            }
            pollfd p[2] = {{fd, POLLIN, 0}, {errFd, POLLIN, 0}};
            const int ready = poll(p, errFd >= 0 ? 2 : 1, int(left * 1000) + 1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) {
                failed = true;
                return 0;
            }
            if (ready == 0) continue;  // the deadline is checked above
            if (errFd >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)) && !takeStderr()) {
                close(errFd);
                errFd = -1;
            }
            if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = ::read(fd, into, n);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got < 0) {
                failed = true;
                return 0;
            }
            return size_t(got);
        }
    }

    // After the answer: stderr to its end (the helper's exit closes it), up
    // to the deadline. False, and timed out, when the deadline came first.
    bool drainStderr() {
        while (errFd >= 0) {
            const double left = deadline - now();
            if (left <= 0) {
                close(errFd);
                errFd = -1;
                timedOut = true;
                return false;
            }
            pollfd p{errFd, POLLIN, 0};
            const int ready = poll(&p, 1, int(left * 1000) + 1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) break;
            if (ready > 0 && !takeStderr()) break;
        }
        if (errFd >= 0) close(errFd);
        errFd = -1;
        return true;
    }
};

}  // namespace

std::string importerWords(const std::string& bytes, bool firstLineCut) {
    // Whole lines only, control characters (tabs, escapes, bytes of a broken
    // terminal sequence) as blanks, runs of blanks as one.
    std::string_view rest(bytes);
    if (firstLineCut) {
        const size_t newline = rest.find('\n');
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    }
    std::string words;
    size_t start = 0;
    // The lines from the last backwards, as many as fit.
    std::vector<std::string> lines;
    while (start <= rest.size()) {
        size_t end = rest.find('\n', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string line;
        for (char c : rest.substr(start, end - start)) {
            const unsigned char u = static_cast<unsigned char>(c);
            const char keep = (u < 0x20 || u == 0x7F) ? ' ' : c;
            if (keep == ' ' && (line.empty() || line.back() == ' ')) continue;
            line += keep;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    for (size_t i = lines.size(); i-- > 0;) {
        const std::string& line = lines[i];
        const size_t joined = words.empty() ? line.size() : line.size() + 2 + words.size();
        if (joined > ImporterWordsLimit) {
            // A single line longer than the limit keeps its end.
            if (words.empty()) words = "..." + line.substr(line.size() - (ImporterWordsLimit - 3));
            break;
        }
        words = words.empty() ? line : line + "; " + words;
    }
    return words;
}

std::string importerFor(const std::string& program, const std::string& buildTree, const std::string& buildHelper) {
    const size_t slash = program.find_last_of('/');
    if (slash == std::string::npos) return {};
    const std::string dir = program.substr(0, slash + 1);
    if (executable(dir + ImporterName)) return dir + ImporterName;
    // The program's folder holds no symbolic link (it comes from
    // /proc/self/exe), so dropping "bin/.." by the letters is exact.
    const std::string installed = std::filesystem::path(dir + ImporterInstalledFolder + ImporterName).lexically_normal();
    if (executable(installed)) return installed;
    // Only a program of the build tree falls back on the tree's helper: an
    // installed one missing its own helper says so rather than running a
    // helper of some other build that happens to be on this machine.
    const bool inTree = !buildTree.empty() && program.compare(0, buildTree.size() + 1, buildTree + "/") == 0;
    if (inTree && executable(buildHelper)) return buildHelper;
    return {};
}

std::string importerPath() {
    if (const char* named = std::getenv(ImporterVariable); named && *named) return named;
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    std::string buildTree, buildHelper;
#if defined(VEDRIK_IMPORTER_BUILD_PATH) && defined(VEDRIK_BUILD_TREE)
    // /proc/self/exe is free of symbolic links; the tree's path is made so too.
    char tree[PATH_MAX];
    if (realpath(VEDRIK_BUILD_TREE, tree)) buildTree = tree;
    buildHelper = VEDRIK_IMPORTER_BUILD_PATH;
#endif
    return importerFor(std::string(self, size_t(n)), buildTree, buildHelper);
}

ImportResult importForeignModel(const std::string& path, const ImportOptions& options) {
    ImportResult result;
    const std::string importer = options.importerPath.empty() ? importerPath() : options.importerPath;
    if (!executable(importer)) {
        result.reason = std::string("the importer ") + ImporterName + " is not installed beside the program or in " +
                        ImporterInstalledFolder + " from its folder";
        return result;
    }

    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        result.reason = std::string("cannot start the importer: ") + std::strerror(errno);
        return result;
    }
    if (pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0) {
        result.reason = std::string("cannot start the importer: ") + std::strerror(errno);
        close(out[0]);
        close(out[1]);
        return result;
    }
    // The helper's stderr blocks as a pipe normally does; only this side
    // reads it without waiting.
    fcntl(err[1], F_SETFL, fcntl(err[1], F_GETFL) & ~O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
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
    close(err[1]);
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        result.reason = "cannot start the importer " + importer + ": " + std::strerror(spawned);
        return result;
    }

    const int wallSeconds = importerWallSeconds(seconds);
    TimedPipe pipe{out[0], err[0], now() + wallSeconds, {}};
    WireResult answer = readWire([&pipe](uint8_t* into, size_t n) { return pipe.read(into, n); });
    close(out[0]);
    // A helper past its time, or one that sends what is no answer, is
    // stopped; one whose answer ends early has most likely ended itself.
    const bool stopped = pipe.timedOut || (answer.broken && !answer.truncated);
    if (stopped) kill(child, SIGKILL);
    // A helper still running at the deadline with its stderr open is
    // stopped too.
    if (!pipe.drainStderr() && !stopped) kill(child, SIGKILL);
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
        const std::string words = importerWords(pipe.tail.bytes, pipe.tail.dropped);
        const std::string signal = "signal " + std::to_string(WTERMSIG(status));
        result.reason = words.empty() ? "the importer stopped (" + signal + ")"
                                      : "the import library failed on this file: " + words + " (" + signal + ")";
    } else if (answer.truncated && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        const std::string words = importerWords(pipe.tail.bytes, pipe.tail.dropped);
        const std::string code = "exit code " + std::to_string(WEXITSTATUS(status));
        result.reason = words.empty() ? "the importer failed (" + code + ")"
                                      : "the import library failed on this file: " + words + " (" + code + ")";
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
    // The library's words may quote bytes of the file.
    result.reason = validUtf8(result.reason);
    return result;
}

}  // namespace vedrik::io
