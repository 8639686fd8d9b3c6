// vedrik-3ds-writer: writes 3DS model files made by the writer library.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "writer3ds.h"

namespace {

void usage(FILE* to) {
    std::fputs(
        "usage: vedrik-3ds-writer --torus-knot OUT [--segments N] [--sides M]\n"
        "       vedrik-3ds-writer --fixture cube|split-square|small-knot OUT\n"
        "  Writes a 3DS file holding one torus knot: N x M vertices (default\n"
        "  200 x 20 = 4000) and twice as many faces, with a version chunk, a\n"
        "  material, smoothing groups and a keyframer chunk around the mesh.\n"
        "  N x M must stay within 8333 vertices and 2 N M within 8333 faces\n"
        "  for the program to show it.\n"
        "  --fixture writes one of the small models the stored frame hashes are\n"
        "  taken on: the cube from (-1, -1, -1) to (1, 1, 1), a square cut into two\n"
        "  halves whose spans meet at the row ends when zoomed in, or a torus knot\n"
        "  of 24 x 8 vertices. Exit code 2 on bad arguments.\n",
        to);
}

// Accepts 3 to 10000 and writes out only on success, so a default stays in place when the text is
// bad. Overflow needs no errno test: strtol then returns the largest or smallest long, which the
// range refuses.
bool parseCount(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || v < 3 || v > 10000) return false;
    out = int(v);
    return true;
}

}  // namespace

// The fixture of that name, or false.
bool fixture(const std::string& name, vedrik::writer3ds::MeshData& mesh) {
    using namespace vedrik::writer3ds;
    // An unknown name leaves mesh as it was. The small knot has 24 x 8 = 192 vertices and 384
    // faces.
    if (name == "cube") mesh = cube();
    else if (name == "split-square") mesh = splitSquare();
    else if (name == "small-knot") mesh = torusKnot(24, 8);
    else return false;
    return true;
}

// Has two separate forms: --fixture, recognised only as the first argument and with exactly a name
// and a path after it, and the torus knot options, which may come in any order. Failures return 2,
// a file that cannot be written included.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--fixture") == 0) {
        vedrik::writer3ds::MeshData mesh;
        if (argc != 4 || !fixture(argv[2], mesh)) {
            usage(stderr);
            return 2;
        }
        if (!vedrik::writer3ds::writeFile(argv[3], vedrik::writer3ds::modelBytes({mesh}))) {
            std::fprintf(stderr, "vedrik-3ds-writer: cannot write '%s'\n", argv[3]);
            return 2;
        }
        return 0;
    }
    std::string out;
    int segments = 200, sides = 20;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--help") == 0) {
            usage(stdout);
            return 0;
        } else if (std::strcmp(arg, "--torus-knot") == 0 && hasValue) {
            out = argv[++i];
        } else if (std::strcmp(arg, "--segments") == 0 && hasValue && parseCount(argv[i + 1], segments)) {
            ++i;
        } else if (std::strcmp(arg, "--sides") == 0 && hasValue && parseCount(argv[i + 1], sides)) {
            ++i;
        } else {
            std::fprintf(stderr, "vedrik-3ds-writer: bad argument '%s' (try --help)\n", arg);
            return 2;
        }
    }
    if (out.empty()) {
        usage(stderr);
        return 2;
    }
    // Vertex and face counts are 16-bit in the file. The default 200 x 20 gives 4000 vertices and
    // 8000 faces; 256 x 128 gives 32768 vertices but 65536 faces and is refused. The lower limit
    // of 8333 in the usage text is not enforced here.
    if (long(segments) * sides > 65535 || 2L * segments * sides > 65535) {
        std::fprintf(stderr, "vedrik-3ds-writer: %d x %d is more than a 3DS mesh can hold\n", segments, sides);
        return 2;
    }
    using namespace vedrik::writer3ds;
    MeshData knot = torusKnot(segments, sides);
    knot.smoothingGroups = true;
    knot.materialGroup = true;
    FileOptions options;
    options.version = true;
    options.meshVersion = true;
    options.materials = true;
    options.keyframer = true;
    if (!writeFile(out, modelBytes({knot}, options))) {
        std::fprintf(stderr, "vedrik-3ds-writer: cannot write '%s'\n", out.c_str());
        return 2;
    }
    return 0;
}
