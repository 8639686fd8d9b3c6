// libFuzzer entry point: arbitrary bytes through the whole-mesh 3DS reader
// and, where it finds a mesh, the simplifier with a small limit, so that
// collapses, the vertex-bound search and the grid fallback all run. The
// results must hold together and come out the same twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "simplify/simplify_mesh.h"
#include "simplify/whole_3ds_mesh.h"

using namespace vedrik;
using namespace vedrik::simplify;

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (uint32_t(1) << 22)) return 0;
    // A block of exactly the input's size: a read past it shows.
    std::unique_ptr<uint8_t[]> block(new uint8_t[size + !size]);
    if (size) std::memcpy(block.get(), data, size);
    const Whole3dsMesh whole = readWhole3dsMesh(block.get(), uint32_t(size), 100000);
    if (!whole.ok()) {
        check(!whole.message.empty());
        return 0;
    }
    const io::TriangleMesh& mesh = whole.mesh;
    check(mesh.vertexCount() > 0 && mesh.faceCount() > 0);
    for (uint32_t index : mesh.indices) check(index < mesh.vertexCount());

    // The last byte picks the limit, 4 to 259.
    const size_t limit = 4 + data[size - 1];
    const SimplifyResult first = simplifyToFit(mesh, limit);
    if (!first.ok()) return 0;
    const io::TriangleMesh& out = first.mesh;
    check(out.vertexCount() <= limit && out.faceCount() <= limit);
    check(first.facesAfter == out.faceCount() && first.verticesAfter == out.vertexCount());
    // Bit for bit: a model that fits may hold coordinates that are not numbers.
    auto samePositions = [](const io::TriangleMesh& a, const io::TriangleMesh& b) {
        return a.positions.size() == b.positions.size() && !a.positions.empty() &&
               std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(float)) == 0;
    };
    if (!first.simplified) {
        check(samePositions(out, mesh) && out.indices == mesh.indices);
        return 0;
    }
    std::vector<bool> named(out.vertexCount(), false);
    for (uint32_t index : out.indices) {
        check(index < out.vertexCount());
        named[index] = true;
    }
    for (bool n : named) check(n);
    const SimplifyResult second = simplifyToFit(mesh, limit);
    check(second.mesh.indices == out.indices && samePositions(second.mesh, out));
    return 0;
}
