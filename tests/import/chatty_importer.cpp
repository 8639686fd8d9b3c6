// The import helper's own program with a stand-in for the library call that
// prints to stdout as a library may: by stdio (left in its buffer until the
// exit flushes it), by a C++ stream, by write(1), from a thread of its own
// all the while the answer goes out, and from an exit handler after it. The
// mesh it reads is large enough (a few megabytes) to take many writes to the
// pipe, so the thread's words fall between them.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "import/import_helper.h"

namespace {

void sayOnStdout(const char* text) {
    const ssize_t ignored = write(1, text, __builtin_strlen(text));
    (void)ignored;
}

vedrik::io::AssimpImport chattyRead(const std::string&) {
    std::printf("\nSkeleton is not a valid root: .\n");  // buffered: flushed at exit
    std::cout << "a C++ stream's words" << std::endl;
    sayOnStdout("written to descriptor 1\n");
    std::atexit([] {
        std::printf("an exit handler's words\n");
        std::cout << "and its stream's" << std::endl;
    });
    std::thread([] {
        for (;;) {
            sayOnStdout("a thread's words\n");
            std::printf("a thread's buffered words\n");
            usleep(200);
        }
    }).detach();
    usleep(2000);  // the thread is talking before the answer starts

    vedrik::io::AssimpImport result;
    vedrik::io::TriangleMesh& m = result.mesh;
    // A strip of ChattyFaces triangles over a row of vertices two apart.
    for (uint32_t i = 0; i < VEDRIK_CHATTY_FACES + 2; ++i) {
        m.positions.insert(m.positions.end(), {float(i / 2), float(i % 2), float(i % 3)});
        if (i >= 2) m.indices.insert(m.indices.end(), {i - 2, i - 1, i});
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) { return vedrik::io::runImportHelper(argc, argv, chattyRead); }
