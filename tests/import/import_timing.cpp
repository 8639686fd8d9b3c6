// vedrik-import-timing FOLDER: writes a model of 100 000 faces (a sphere of
// 50 000 quads, each split in two) in each format and times its import
// through the helper, child process and pipe included. Prints one line per
// format: name, file size, vertices, faces, the best of three wall times.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>

#include "import/import_foreign.h"
#include "model_writers.h"

using namespace vedrik;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vedrik-import-timing FOLDER\n", stderr);
        return 2;
    }
    const int rings = 250, segments = 200;  // 250 x 200 quads = 100 000 triangles
    io::TriangleMesh m;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const double theta = std::numbers::pi * (r + 0.5) / (rings + 1), phi = 2 * std::numbers::pi * s / segments;
            m.positions.push_back(float(std::sin(theta) * std::cos(phi)));
            m.positions.push_back(float(std::sin(theta) * std::sin(phi)));
            m.positions.push_back(float(std::cos(theta)));
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = uint32_t(r * segments + s), b = uint32_t(r * segments + (s + 1) % segments);
            const uint32_t c = a + segments, d = b + segments;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    for (const test::FormatInfo& f : test::allFormats()) {
        const std::string path = std::string(argv[1]) + "/sphere." + f.extension;
        const test::Bytes bytes = test::writeModel(f.format, m);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        double best = 1e9;
        io::ImportResult r;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            r = io::importForeignModel(path);
            best = std::fmin(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        if (!r.ok()) {
            std::printf("%-11s failed: %s\n", f.name, r.reason.c_str());
            continue;
        }
        std::printf("%-11s %9zu bytes  %6zu vertices  %6zu faces  %7.3f s\n", f.name, bytes.size(), r.mesh.vertexCount(),
                    r.mesh.faceCount(), best);
    }
    return 0;
}
