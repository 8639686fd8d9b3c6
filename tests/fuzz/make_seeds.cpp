// Writes the fuzzer's seed files with the 3DS writer: small, well-formed files
// that between them hold every chunk the extraction looks at and the usual
// ones it skips, so mutations start from real structure.
//   vedrik-fuzz-seeds <folder>
#include <cstdio>
#include <string>
#include <vector>

#include "writer3ds.h"

using namespace vedrik::writer3ds;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vedrik-fuzz-seeds <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];

    MeshData triangle;
    triangle.name = "tri";
    triangle.vertices = {{1, 2, 3}, {4, 5, 6}, {7, 9, 8}};
    triangle.faces = {{0, 1, 2}};

    const MeshData cube = vedrik::writer3ds::cube();
    MeshData dressedCube = cube;
    dressedCube.mappingCoords = dressedCube.localAxis = true;
    dressedCube.materialGroup = dressedCube.smoothingGroups = true;

    FileOptions everything;
    everything.version = everything.meshVersion = everything.materials = everything.keyframer = true;
    FileOptions cameraBetween;
    cameraBetween.cameraBefore = 1;

    struct Seed {
        const char* name;
        Bytes bytes;
    };
    const Seed seeds[] = {
        {"triangle.3ds", modelBytes({triangle})},
        {"cube-with-extras.3ds", modelBytes({dressedCube}, everything)},
        {"two-objects-camera-between.3ds", modelBytes({triangle, cube}, cameraBetween)},
        {"knot.3ds", modelBytes({torusKnot(16, 6)})},
        {"empty-editor.3ds", chunkBytes(id::Main, concat({chunkBytes(id::Version, {3, 0, 0, 0}),
                                                          chunkBytes(id::Editor, {})}))},
    };
    for (const Seed& s : seeds) {
        if (!writeFile(dir + "/" + s.name, s.bytes)) {
            std::fprintf(stderr, "vedrik-fuzz-seeds: cannot write %s/%s\n", dir.c_str(), s.name);
            return 1;
        }
    }
    return 0;
}
