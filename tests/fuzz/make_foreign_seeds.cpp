// Writes seed answers of the import helper for the foreign-path fuzzer: a
// triangle, a cube, an error message, and a mesh at the store's edge.
//   vedrik-fuzz-foreign-seeds <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "import/triangle_wire.h"

using namespace vedrik::io;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vedrik-fuzz-foreign-seeds <folder>\n");
        return 2;
    }
    TriangleMesh triangle;
    // Three corners as x, y, z in turn; all nine values differ, so a swapped coordinate would
    // show.
    triangle.positions = {1, 2, 3, 4, 5, 6, 7, 9, 8};
    triangle.indices = {0, 1, 2};
    TriangleMesh cube;
    cube.positions = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1};
    // Twelve triangles, two per side, wound counter-clockwise seen from outside: 4, 5, 6 on the z
    // = 1 side gives a normal along +z.
    cube.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                    2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    struct Seed {
        const char* name;
        Bytes bytes;
    };
    // The two error answers differ in kind, so the fuzzer starts from both forms of refusal as
    // well as from accepted meshes.
    const Seed seeds[] = {
        {"triangle.wire", wireMesh(triangle)},
        {"cube.wire", wireMesh(cube)},
        {"error.wire", wireError(WireErrorKind, "OBJ: vertex index out of range")},
        {"no-reader.wire", wireError(WireNoReaderKind, "no reader")},
    };
    for (const Seed& s : seeds) {
        std::ofstream out(std::string(argv[1]) + "/" + s.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(s.bytes.data()), std::streamsize(s.bytes.size()));
        // A failed open, for instance because the folder does not exist, also leaves the stream in
        // a failed state, so this one test covers opening as well as writing.
        if (!out) {
            std::fprintf(stderr, "vedrik-fuzz-foreign-seeds: cannot write %s/%s\n", argv[1], s.name);
            return 1;
        }
    }
    return 0;
}
