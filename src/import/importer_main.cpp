// vedrik-import: the import helper. Reads one model file with the model
// library and writes its triangles to stdout in the stream of
// triangle_wire.h, for the program that started it. It limits itself first:
// address space, processor time, no core file.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "import/assimp_import.h"
#include "import/import_foreign.h"
#include "import/mesh_refusal.h"
#include "import/triangle_wire.h"

using namespace vedrik::io;

#if defined(__SANITIZE_ADDRESS__)
#define VEDRIK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEDRIK_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VEDRIK_ADDRESS_SANITIZER
#define VEDRIK_ADDRESS_SANITIZER 0
#endif

namespace {

// Built before anything is read, so that the handler of a failed allocation
// sends it without allocating.
Bytes outOfMemory;

bool writeAll(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        const ssize_t done = write(1, p, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        p += done;
        n -= size_t(done);
    }
    return true;
}

[[noreturn]] void ranOutOfMemory() {
    writeAll(outOfMemory.data(), outOfMemory.size());
    _exit(0);
}

void limitSelf(int cpuSeconds) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds + 5)};
    setrlimit(RLIMIT_CPU, &cpu);
#if !VEDRIK_ADDRESS_SANITIZER
    // The sanitizer's shadow memory needs terabytes of address space; its
    // builds go without this one limit. It never rises above a limit the
    // parent already had.
    rlimit memory{};
    if (getrlimit(RLIMIT_AS, &memory) == 0) {
        if (memory.rlim_max == RLIM_INFINITY || memory.rlim_max > ImporterMemoryLimit) memory.rlim_max = ImporterMemoryLimit;
        if (memory.rlim_cur == RLIM_INFINITY || memory.rlim_cur > memory.rlim_max) memory.rlim_cur = memory.rlim_max;
        setrlimit(RLIMIT_AS, &memory);
    }
#endif
}

int answer(const Bytes& bytes) { return writeAll(bytes.data(), bytes.size()) ? 0 : 1; }

}  // namespace

int main(int argc, char** argv) {
    int first = 1, seconds = ImporterCpuSeconds;
    if (first + 1 < argc && std::strcmp(argv[first], "--seconds") == 0) {
        const int v = std::atoi(argv[first + 1]);
        if (v >= 1 && v <= 600) seconds = v;
        first += 2;
    }
    limitSelf(seconds);
    // The limit in force, which may be below ours when the parent had one.
    rlimit memory{};
    const bool limited = getrlimit(RLIMIT_AS, &memory) == 0 && memory.rlim_cur != RLIM_INFINITY;
    outOfMemory = wireError(WireErrorKind,
                            limited ? "the importer ran out of memory (its limit is " +
                                          std::to_string(uint64_t(memory.rlim_cur) >> 20) + " MiB)"
                                    : std::string("the importer ran out of memory"));
    std::set_new_handler(ranOutOfMemory);

    // An option before the model that is not one of ours (--help, say) is
    // answered with the usage; after "--" a name may begin with '-'.
    const bool option = first < argc && argv[first][0] == '-' && std::strcmp(argv[first], "--") != 0;
    if (first < argc && std::strcmp(argv[first], "--") == 0) ++first;
    if (option || argc - first != 1) {
        std::fputs("usage: vedrik-import [--seconds N] [--] MODEL\n"
                   "  Reads MODEL and writes its triangles to stdout for the program, within\n"
                   "  N s of processor time (default 30) and 2 GiB of address space.\n",
                   stderr);
        return 2;
    }
    // The answer is binary, for a pipe; a terminal gets a line in words.
    if (isatty(1)) {
        std::fputs("vedrik-import: the answer is binary and goes to a pipe or a file, not to a terminal\n", stderr);
        return 2;
    }
    const std::string path = argv[first];
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return answer(wireError(WireErrorKind, std::strerror(errno)));
    if (!S_ISREG(info.st_mode)) return answer(wireError(WireErrorKind, "not a regular file"));
    if (uint64_t(info.st_size) > ImportByteCeiling)
        return answer(wireError(WireErrorKind, std::string("larger than the importer's limit of ") +
                                                   ImportByteCeilingText + " (" +
                                                   std::to_string(uint64_t(info.st_size)) + " bytes)"));

    AssimpImport imported = importWithAssimp(path);
    if (!imported.error.empty()) {
        if (imported.error.find("bad_alloc") != std::string::npos) ranOutOfMemory();
        return answer(wireError(imported.unknownFormat ? WireNoReaderKind : WireErrorKind, imported.error));
    }
    const TriangleMesh& mesh = imported.mesh;
    if (const std::string refusal = meshRefusal(mesh); !refusal.empty())
        return answer(wireError(WireErrorKind, refusal));
    // The arrays go out as they are, without a copy of the whole.
    const Bytes header = wireMeshHeader(mesh);
    const bool sent = writeAll(header.data(), header.size()) &&
                      writeAll(mesh.positions.data(), mesh.positions.size() * sizeof(float)) &&
                      writeAll(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
    return sent ? 0 : 1;
}
