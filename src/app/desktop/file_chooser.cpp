#include "app/desktop/file_chooser.h"

#include "app/desktop/ending_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vedrik::platform {

namespace {

// The 3ds filter lists every case of the extension: real files are often
// named .3DS, and the choosers match patterns case-sensitively.
constexpr const char* Patterns3ds = "*.3ds *.3dS *.3Ds *.3DS";

// Every extension the importer's model library reads, 3ds among them, as
// `assimp listext` (assimp-utils) of Debian 12's Assimp 5.2.5 prints them.
// Written out here so that the chooser needs nothing of that library.
constexpr const char* ModelExtensions[] = {
    "3d", "3ds", "3mf", "ac", "ac3d", "acc", "amf", "ase", "ask", "assbin", "b3d", "blend", "bsp", "bvh",
    "cob", "csm", "dae", "dxf", "enff", "fbx", "glb", "gltf", "hmp", "ifc", "ifczip", "iqm", "irr", "irrmesh",
    "lwo", "lws", "lxo", "md2", "md3", "md5anim", "md5camera", "md5mesh", "mdc", "mdl", "mesh", "mesh.xml",
    "mot", "ms3d", "ndo", "nff", "obj", "off", "ogex", "pk3", "ply", "pmx", "prj", "q3o", "q3s", "raw", "scn",
    "sib", "smd", "step", "stl", "stp", "ter", "uc", "vta", "x", "x3d", "x3db", "xgl", "xml", "zae", "zgl",
};

// The "All models" patterns: each extension in lower and in upper case
// (the choosers match case-sensitively; mixed cases are left out).
std::string modelPatterns() {
    std::string patterns;
    for (const char* extension : ModelExtensions) {
        std::string upper = extension;
        for (char& c : upper) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        patterns += (patterns.empty() ? "*." : " *.") + std::string(extension);
        if (upper != extension) patterns += " *." + upper;
    }
    return patterns;
}

struct ChildRun {
    bool started = false;
    int exitStatus = -1;  // -1 when the child did not exit normally
    std::string output;
};

// Starts argv[0] from PATH with its output on a pipe and its error output
// discarded, collects the output until the child ends. The child dies with
// this program, even when it is killed by SIGKILL.
ChildRun runChild(const std::vector<std::string>& arguments, const std::function<void()>& whileWaiting) {
    ChildRun run;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
    // A status pipe closed by the exec: a byte on it means the exec failed.
    int statusEnds[2];
    if (pipe2(statusEnds, O_CLOEXEC) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return run;
    }

    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const int parent = int(getpid());
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        dieWithParent(parent);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        dup2(devNull, STDIN_FILENO);
        execvp(argv[0], argv.data());
        const char failed = 1;
        ssize_t ignored = write(statusEnds[1], &failed, 1);
        (void)ignored;
        _exit(127);
    }
    close(pipeEnds[1]);
    close(statusEnds[1]);
    char failed = 0;
    const bool execFailed = pid < 0 || read(statusEnds[0], &failed, 1) == 1;
    close(statusEnds[0]);
    if (execFailed) {
        close(pipeEnds[0]);
        if (pid > 0)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        return run;
    }
    run.started = true;

    char chunk[4096];
    for (;;) {
        pollfd p{pipeEnds[0], POLLIN, 0};
        int ready = poll(&p, 1, 20);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
            if (n > 0) {
                run.output.append(chunk, size_t(n));
                continue;
            }
            if (n == 0 || errno != EINTR) break;  // end of output
        }
        if (whileWaiting) whileWaiting();
    }
    close(pipeEnds[0]);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    return run;
}

}  // namespace

std::vector<std::string> chooserArguments(Chooser chooser, const std::string& title) {
    if (chooser == Chooser::Zenity)
        return {"zenity", "--file-selection", "--title=" + title,
                std::string("--file-filter=3ds objects (*.3ds) | ") + Patterns3ds,
                "--file-filter=All models | " + modelPatterns(),
                "--file-filter=All files (*.*) | *"};
    return {"kdialog", "--title", title, "--getopenfilename", ".",
            std::string(Patterns3ds) + "|3ds objects (*.3ds)\n" + modelPatterns() + "|All models\n*|All files (*.*)"};
}

ChooseResult chooseFile(const std::string& title, const std::function<void()>& whileWaiting) {
    for (Chooser chooser : {Chooser::Zenity, Chooser::Kdialog}) {
        ChildRun run = runChild(chooserArguments(chooser, title), whileWaiting);
        if (!run.started) continue;
        ChooseResult result;
        // The path is the output less its line end; a path may itself hold
        // blanks, quotes or even a trailing blank, so nothing else is trimmed.
        std::string path = run.output;
        if (!path.empty() && path.back() == '\n') path.pop_back();
        if (run.exitStatus == 0 && !path.empty()) {
            result.status = ChooseStatus::Chosen;
            result.path = path;
        }
        return result;
    }
    return ChooseResult{ChooseStatus::NoChooser, {}, NoChooserMessage};
}

}  // namespace vedrik::platform
